#pragma once

#include "app/WindowManager.h"

class ApplicationController;
class PluginHostView;

/** The plug-in host's window: menus and a toolbar over the host view. Its state, of type
    "rackWindow", carries the view's layout, so that the window state, global snapshots and
    projects bring the widgets back where they were. Opening the host turns effects processing
    on; closing it saves the engine's settings and turns it off.
*/
class RackWindow : public WindowManager::Window,
                   public juce::DragAndDropContainer
{
public:
    static constexpr const char* title = "Orvisk Quenwave - Plugin Host";

    explicit RackWindow (ApplicationController& controller);
    ~RackWindow() override;

    PluginHostView& getView() const noexcept { return *view; }

    bool canRestoreState (const juce::ValueTree& state) override;
    juce::ValueTree getState() override;
    void setState (const juce::ValueTree& state) override;

    void togglePluginManager();
    void toggleEffectsRack();
    void toggleGlobalSnapshots();
    void togglePatchBay();
    void toggleDeviceManager();
    bool isWidgetVisible (const juce::Identifier& type) const;
    bool isPluginManagerOpen() const;

    /** Starts the plug-in manager's scan of every format, whether the manager is open or folded. */
    void scanForPlugins();

    void showInputPatches();
    void showOutputPatches();
    void showUnitPatches();

    /** The widgets back at their first places, the plug-in manager open, the window re-centred. */
    void resetMDILayout();

    /** A fresh view with the first opening's layout, as a new project wants. */
    void reset();

    void closeButtonPressed() override;
    void moved() override;
    void activeWindowStatusChanged() override;

private:
    void setView (std::unique_ptr<PluginHostView> newView);

    ApplicationController& controller;
    std::unique_ptr<PluginHostView> view;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RackWindow)
};
