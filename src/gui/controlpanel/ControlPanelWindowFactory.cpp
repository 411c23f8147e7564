/*
 * Supplies the control-panel program's look and windows to the application controller. It makes
 * the main window, the rack window for the plug-in host window type, and the cue list, graph
 * editor, global snapshots and preferences for their commands. attach installs the plug-in window
 * hooks and two controller callbacks that reach a rack window, and detach clears them in reverse
 * order. Any window type or command not handled here gives null.
 */
#include "gui/controlpanel/ControlPanelWindowFactory.h"

#include "app/Commands.h"
#include "gui/controlpanel/MainWindow.h"
#include "gui/host/CueListWindow.h"
#include "gui/host/GlobalSnapshotsWindow.h"
#include "gui/host/GraphEditorWindow.h"
#include "gui/host/PluginWindow.h"
#include "gui/host/RackWindow.h"
#include "gui/host/SettingsComponent.h"
#include "gui/look/LookAndFeel.h"
#include "gui/look/Resources.h"

ControlPanelWindowFactory::ControlPanelWindowFactory() = default;
ControlPanelWindowFactory::~ControlPanelWindowFactory() = default;

std::unique_ptr<juce::LookAndFeel> ControlPanelWindowFactory::createLookAndFeel()
{
    // Fonts are initialized before the look-and-feel is made, so they exist before any window
    // using it draws.
    Resources::initializeFonts();
    return std::make_unique<Quenwave::LookAndFeel>();
}

std::unique_ptr<WindowManager::Window> ControlPanelWindowFactory::createMainWindow (ApplicationController& controller)
{
    return std::make_unique<MainWindow> (controller);
}

std::unique_ptr<WindowManager::Window> ControlPanelWindowFactory::createWindow (int windowType, ApplicationController& controller)
{
    switch (windowType)
    {
        case WindowManager::pluginHostWindow:
            return std::make_unique<RackWindow> (controller);

        default:
            return nullptr;
    }
}

std::unique_ptr<WindowManager::Window> ControlPanelWindowFactory::createWindowForCommand (juce::CommandID command,
                                                                                          ApplicationController& controller)
{
    switch (command)
    {
        case Commands::showCueList:
            return std::make_unique<CueListWindow> (controller);

        case Commands::showGraphEditor:
            return std::make_unique<GraphEditorWindow> (controller);

        case Commands::showGlobalSnapshots:
            // Without a snapshots controller, no window is made for this command.
            if (auto* snapshots = controller.getSnapshotsController())
                return std::make_unique<GlobalSnapshotsWindow> (*snapshots);

            return nullptr;

        default:
            return nullptr;
    }
}

std::unique_ptr<juce::Component> ControlPanelWindowFactory::createDialogForCommand (juce::CommandID command,
                                                                                    ApplicationController& controller)
{
    if (command == Commands::showPreferences)
        return std::make_unique<SettingsComponent> (controller.getWorld());

    return nullptr;
}

void ControlPanelWindowFactory::attach (ApplicationController& controller)
{
    PluginWindow::installHooks (controller);

    // Both callbacks act only when the window they are given is a RackWindow; any other window is
    // passed over.
    controller.resetPluginHostWindow = [] (WindowManager::Window& window)
    {
        if (auto* host = dynamic_cast<RackWindow*> (&window))
            host->reset();
    };

    controller.showPluginHostPatches = [] (WindowManager::Window& window, juce::CommandID command)
    {
        auto* host = dynamic_cast<RackWindow*> (&window);

        if (host == nullptr)
            return;

        // Any command other than these three patch views does nothing.
        if (command == Commands::showHostInputPatches)
            host->showInputPatches();
        else if (command == Commands::showHostOutputPatches)
            host->showOutputPatches();
        else if (command == Commands::showHostUnitPatches)
            host->showUnitPatches();
    };
}

void ControlPanelWindowFactory::detach (ApplicationController& controller)
{
    // The callbacks are cleared before the hooks are removed, the reverse of the order in attach.
    controller.resetPluginHostWindow = nullptr;
    controller.showPluginHostPatches = nullptr;
    PluginWindow::removeHooks (controller);
}
