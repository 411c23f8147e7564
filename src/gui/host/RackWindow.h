#pragma once

#include "app/WindowManager.h"

class ApplicationController;
class EffectsRackWidget;

/** The plug-in host's window. It shows the effects rack, which catches up with effects added
    or removed elsewhere (a recall, a project) whenever the window is stabilized, and it keeps the
    rack's workspace in its "rackWindow" state, so that the window state, global snapshots and
    projects carry the rack's groups and names. Opening the host turns effects processing on;
    closing it saves the engine's settings and turns it off.
*/
class RackWindow : public WindowManager::Window
{
public:
    explicit RackWindow (ApplicationController& controller);
    ~RackWindow() override;

    EffectsRackWidget& getRack() const noexcept { return *rack; }

    bool canRestoreState (const juce::ValueTree& state) override;
    juce::ValueTree getState() override;
    void setState (const juce::ValueTree& state) override;

    /** Back to the engine's own order, without groups. */
    void resetLayout();

    void closeButtonPressed() override;

private:
    ApplicationController& controller;
    EffectsRackWidget* rack = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RackWindow)
};
