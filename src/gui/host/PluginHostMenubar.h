#pragma once

#include "gui/host/PluginHostMenu.h"
#include "gui/host/PluginHostToolbarItemFactory.h"

/** The strip under the plug-in host's title: its menus on the left, at most 240 pixels wide, and
    its toolbar filling the rest.
*/
class PluginHostMenubar : public juce::Component,
                          public juce::Button::Listener
{
public:
    static constexpr int maximumMenuWidth = 240;

    PluginHostMenubar (RackWindow& window, ApplicationController& controller);
    ~PluginHostMenubar() override;

    PluginHostMenu& getMenu() noexcept { return menu; }
    juce::MenuBarComponent& getMenuBar() noexcept { return menuBar; }
    juce::Toolbar& getToolbar() noexcept { return toolbar; }

    void buttonClicked (juce::Button* button) override;
    void resized() override;

private:
    PluginHostMenu menu;
    PluginHostToolbarItemFactory factory;
    juce::MenuBarComponent menuBar;
    juce::Toolbar toolbar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginHostMenubar)
};
