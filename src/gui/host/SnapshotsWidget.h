/*
 * Declares the global snapshots panel widget. It owns its snapshots component as a member and
 * keeps the controller to look up the current project.
 */
#pragma once

#include "gui/host/GlobalSnapshotsComponent.h"
#include "gui/host/MDIPanel.h"

class ApplicationController;

/** The global snapshots in the host's panel, with the options and filter toggles kept in the
    layout.
*/
class SnapshotsWidget : public MDIPanel::Widget,
                        private juce::ComponentListener
{
public:
    /* Layout property telling whether the snapshot options show; a state without it restores them
       hidden. */
    static inline const juce::Identifier optionsVisibleProperty{ "optionsVisible" };

    explicit SnapshotsWidget (ApplicationController& controller);
    ~SnapshotsWidget() override;

    juce::Identifier getType() const override;
    void getState (juce::ValueTree& state) override;
    void setState (const juce::ValueTree& state) override;
    void stabilizeComponents() override;
    void configureWindow (MDIPanel::Window& window) override;
    void resized() override;

    GlobalSnapshotsComponent& getComponent() noexcept { return snapshots; }

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    ApplicationController& controller;
    GlobalSnapshotsComponent snapshots;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapshotsWidget)
};
