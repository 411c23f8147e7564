/*
 * Lays out the host's menu bar and toolbar side by side and routes toolbar clicks to the menu's
 * dedicated actions. The factory takes this component as the listener of every item it makes.
 * buttonClicked therefore receives the toolbar's clicks and maps the three default items to
 * scanPlugins, openPluginManager and closeAllPlugins.
 */
#include "gui/host/PluginHostMenubar.h"

PluginHostMenubar::PluginHostMenubar (RackWindow& window, ApplicationController& controller)
    : menu (window, controller)
    , factory (*this)
    , menuBar (&menu)
{
    setName ("pluginHostMenubar");
    addAndMakeVisible (menuBar);
    // The toolbar draws with the factory's look, and the destructor clears the look again before
    // the members are destroyed.
    toolbar.setLookAndFeel (&factory.getLookAndFeel());
    toolbar.addDefaultItems (factory);
    addAndMakeVisible (toolbar);
}

PluginHostMenubar::~PluginHostMenubar()
{
    toolbar.setLookAndFeel (nullptr);
    menuBar.setModel (nullptr);
}

void PluginHostMenubar::buttonClicked (juce::Button* button)
{
    // Clicks from anything other than a toolbar item are ignored.
    auto* item = dynamic_cast<juce::ToolbarItemComponent*> (button);

    if (item == nullptr)
        return;

    switch (item->getItemId())
    {
        case PluginHostToolbarItemFactory::scanPluginsItem:
            menu.dedicatedItemSelected (PluginHostMenu::scanPlugins);
            break;
        case PluginHostToolbarItemFactory::addPluginItem:
            menu.dedicatedItemSelected (PluginHostMenu::openPluginManager);
            break;
        case PluginHostToolbarItemFactory::closeAllPluginsItem:
            menu.dedicatedItemSelected (PluginHostMenu::closeAllPlugins);
            break;
        default:
            break;
    }
}

void PluginHostMenubar::resized()
{
    auto area = getLocalBounds();
    // The menus take the left part, up to 240 pixels. On a 1000 pixel strip the toolbar gets the
    // other 760; on a strip narrower than 240 the menus take all of it.
    menuBar.setBounds (area.removeFromLeft (juce::jmin (getWidth(), maximumMenuWidth)));
    toolbar.setBounds (area);
}
