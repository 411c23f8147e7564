#pragma once

#include "gui/look/LookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The buttons of the plug-in host's toolbar, beside its menus. Every item is a text button four
    toolbar thicknesses wide, drawn on the medium button's pictures by the factory's own look.
    Items tell the listener given to the factory when they are clicked.
*/
class PluginHostToolbarItemFactory : public juce::ToolbarItemFactory
{
public:
    enum ItemIds
    {
        pluginsItem = 1,
        captureItem,
        cuesItem,
        snapshotsItem,
        rackItem,
        scanPluginsItem,
        addPluginItem,
        closeAllPluginsItem
    };

    explicit PluginHostToolbarItemFactory (juce::Button::Listener& listener);
    ~PluginHostToolbarItemFactory() override;

    /** The look the toolbar holding these items should use. */
    juce::LookAndFeel& getLookAndFeel() noexcept { return look; }

    void getAllToolbarItemIds (juce::Array<int>& ids) override;
    void getDefaultItemSet (juce::Array<int>& ids) override;
    juce::ToolbarItemComponent* createItem (int itemId) override;

private:
    class Item;

    class Look : public Quenwave::LookAndFeel
    {
    public:
        void paintToolbarButtonBackground (juce::Graphics&, int width, int height, bool isMouseOver, bool isMouseDown,
                                           juce::ToolbarItemComponent&) override;
    };

    juce::Button::Listener& listener;
    Look look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginHostToolbarItemFactory)
};
