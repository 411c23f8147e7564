#pragma once

#include "app/WindowManager.h"

class GlobalSnapshotsComponent;
class SnapshotsController;

/** The global snapshots in a small window of their own, opened by the show-global-snapshots
    command. It follows the current project whenever it is stabilized, and its size follows the
    component's (which widens while the options show).
*/
class GlobalSnapshotsWindow : public WindowManager::Window,
                              private juce::ComponentListener
{
public:
    explicit GlobalSnapshotsWindow (SnapshotsController& controller);
    ~GlobalSnapshotsWindow() override;

    GlobalSnapshotsComponent& getSnapshots() const noexcept { return *snapshots; }
    SnapshotsController& getSnapshotsController() const noexcept { return controller; }

private:
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    SnapshotsController& controller;
    GlobalSnapshotsComponent* snapshots = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalSnapshotsWindow)
};
