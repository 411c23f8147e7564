#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ApplicationController;
class RackWindow;

/** The plug-in host's menus: the project commands, the widgets to show or hide, and options. */
class PluginHostMenu : public juce::MenuBarModel
{
public:
    enum ItemIds
    {
        hideProjectItem = 5,
        exitItem = 6,
        pluginManagerItem = 7,
        effectsRackItem = 8,
        globalSnapshotsItem = 9,
        patchBayItem = 10,
        deviceManagerItem = 11,
        resetWindowItem = 12,
        closeAllPluginsItem = 13,
        gettingStartedItem = 102,
        scanPluginsItem = 103,
        addPluginItem = 104,

        /** Items from here on are handed to dedicatedItemSelected, less this offset. */
        dedicatedItemsOffset = 100
    };

    /** What the dedicated items do; 5 has no menu item of its own. */
    enum DedicatedItem
    {
        scanPlugins = 3,
        openPluginManager = 4,
        closeAllPlugins = 5
    };

    static constexpr const char* guideFileName = "GettingStarted.pdf";
    static constexpr const char* guideAddress = "https://www.orvisk.com/support/downloads/Quenwave-GettingStarted.pdf";

    PluginHostMenu (RackWindow& window, ApplicationController& controller);
    ~PluginHostMenu() override;

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int menuItemID, int topLevelMenuIndex) override;

    void dedicatedItemSelected (int item);

    /** The guide beside the program, else its copy on the web. */
    static void openGettingStartedGuide();

private:
    RackWindow& window;
    ApplicationController& controller;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginHostMenu)
};
