/*
 * Builds the host window's three menus and acts on their items. Command items are added only when
 * the controller has a command manager. Fixed items are handled in menuItemSelected, and most of
 * them toggle a panel on the rack window. Ids in the dedicated range go first to
 * dedicatedItemSelected, which the toolbar also calls.
 */
#include "gui/host/PluginHostMenu.h"

#include "app/ApplicationController.h"
#include "app/CommandManager.h"
#include "app/Commands.h"
#include "gui/host/PluginWindow.h"
#include "gui/host/RackWindow.h"

PluginHostMenu::PluginHostMenu (RackWindow& w, ApplicationController& c)
    : window (w)
    , controller (c)
{
}

PluginHostMenu::~PluginHostMenu() = default;

juce::StringArray PluginHostMenu::getMenuBarNames()
{
    return { "Project", "View", "Options" };
}

juce::PopupMenu PluginHostMenu::getMenuForIndex (int topLevelMenuIndex, const juce::String&)
{
    juce::PopupMenu menu;

    switch (topLevelMenuIndex)
    {
        case 0:
            // Without a command manager the Project menu shows only Hide Project and Exit.
            if (auto* commands = controller.getCommandManager())
                for (auto command : { Commands::newProject, Commands::openProject, Commands::saveProject, Commands::saveProjectAs })
                    menu.addCommandItem (commands, command);

            menu.addItem (hideProjectItem, "Hide Project");
            menu.addSeparator();
            menu.addItem (exitItem, "Exit");
            break;

        case 1:
            menu.addItem (pluginManagerItem, "Plugin Manager");
            menu.addItem (effectsRackItem, "Effects Rack");
            menu.addItem (globalSnapshotsItem, "Global Snapshots");
            menu.addItem (patchBayItem, "Patch Bay");
            menu.addItem (deviceManagerItem, "Device Manager");

            // The cue list and the graph editor have no other way in from the screen.
            if (auto* commands = controller.getCommandManager())
            {
                menu.addSeparator();
                menu.addCommandItem (commands, Commands::showCueList);
                menu.addCommandItem (commands, Commands::showGraphEditor);
            }

            break;

        case 2:
            menu.addItem (resetWindowItem, "Reset Window");
            menu.addItem (closeAllPluginsItem, "Close All Plugins");
            menu.addSeparator();
            menu.addItem (scanPluginsItem, "Scan Plugins");
            // Add VST's id, 104, maps to openPluginManager in dedicatedItemSelected, so it opens
            // the manager rather than toggling it.
            menu.addItem (addPluginItem, "Add VST");
            menu.addSeparator();

            // Nor has the settings dialog.
            if (auto* commands = controller.getCommandManager())
                menu.addCommandItem (commands, Commands::showPreferences);

            menu.addItem (gettingStartedItem, "Getting started guide");
            break;

        default:
            break;
    }

    return menu;
}

void PluginHostMenu::menuItemSelected (int menuItemID, int)
{
    // The range runs from 103 to 105. Scan Plugins (103) becomes scanPlugins and Add VST (104)
    // becomes openPluginManager. Getting started (102) lies below the range and reaches the
    // switch.
    if (menuItemID >= dedicatedItemsOffset + scanPlugins && menuItemID <= dedicatedItemsOffset + closeAllPlugins)
    {
        dedicatedItemSelected (menuItemID - dedicatedItemsOffset);
        return;
    }

    switch (menuItemID)
    {
        case hideProjectItem:
            // Hiding the project minimises the rack window.
            window.setMinimised (true);
            break;
        case exitItem:
            // Asks the running application to quit; if there is no application instance, nothing
            // happens.
            if (auto* app = juce::JUCEApplication::getInstance())
                app->systemRequestedQuit();
            break;
        case pluginManagerItem:
            window.togglePluginManager();
            break;
        case effectsRackItem:
            window.toggleEffectsRack();
            break;
        case globalSnapshotsItem:
            window.toggleGlobalSnapshots();
            break;
        case patchBayItem:
            window.togglePatchBay();
            break;
        case deviceManagerItem:
            window.toggleDeviceManager();
            break;
        case resetWindowItem:
            window.resetMDILayout();
            break;
        case closeAllPluginsItem:
            // This is the same action as the toolbar's close-all button, reached here through the
            // menu's own id 13.
            PluginWindow::closeAllCurrentlyOpenWindows();
            break;
        case gettingStartedItem:
            openGettingStartedGuide();
            break;
        default:
            break;
    }
}

void PluginHostMenu::dedicatedItemSelected (int item)
{
    switch (item)
    {
        case scanPlugins:
            window.scanForPlugins();
            break;
        case openPluginManager:
            // The manager is only ever opened here: if it is already open, a toggle would close
            // it, so it is left alone.
            if (! window.isPluginManagerOpen())
                window.togglePluginManager();
            break;
        case closeAllPlugins:
            PluginWindow::closeAllCurrentlyOpenWindows();
            break;
        default:
            break;
    }
}

void PluginHostMenu::openGettingStartedGuide()
{
    // The guide is looked for beside the application file, under guideFileName.
    const auto guide = juce::File::getSpecialLocation (juce::File::currentApplicationFile).getSiblingFile (guideFileName);

    if (! guide.existsAsFile())
    {
        // With no local copy, the web copy opens in the default browser instead.
        juce::URL (guideAddress).launchInDefaultBrowser();
        return;
    }

    // A guide that exists but will not launch raises a warning that does not block.
    if (! guide.startAsProcess())
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Getting started guide",
                                                "Could not open the getting started guide");
}
