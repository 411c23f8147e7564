/*
 * Makes the host toolbar's text-button items and the look that draws their background. The toolbar
 * asks the factory for its ids and default set, then calls createItem for each id. Every item
 * created reports clicks to the listener given at construction. Each Item paints its own label and
 * on-state strip, while Look paints the pressed or released button picture beneath.
 */
#include "gui/host/PluginHostToolbarItemFactory.h"

#include "gui/look/Resources.h"

/** A text button as a toolbar item: a translucent strip in its toggle colour while on, and its
    label centred over the look's background.
*/
class PluginHostToolbarItemFactory::Item : public juce::ToolbarItemComponent
{
public:
    // Passing true makes the item behave as a clickable button.
    Item (int itemId, const juce::String& label)
        : juce::ToolbarItemComponent (itemId, label, true)
    {
    }

    bool getToolbarItemSizes (int toolbarThickness, bool, int& preferredSize, int& minSize, int& maxSize) override
    {
        // Items have a fixed width: on a 30 pixel toolbar every item is 120 wide and cannot
        // stretch or shrink.
        preferredSize = minSize = maxSize = 4 * toolbarThickness;
        return true;
    }

    void paintButtonArea (juce::Graphics& g, int width, int height, bool, bool isMouseDown) override
    {
        if (getToggleState())
        {
            g.setColour (findColour (juce::TextButton::buttonOnColourId).withMultipliedAlpha (0.2f));
            // The on-state strip is inset 3 pixels at the top and bottom.
            g.fillRect (0, 3, width, height - 6);
        }

        // The label dims to 90 percent opacity while the mouse is down.
        g.setColour (Quenwave::LookAndFeel::textColor.withMultipliedAlpha (isMouseDown ? 0.9f : 1.0f));
        g.setFont (Resources::getNormalFont());
        g.drawText (getButtonText(), 0, 0, width, height, juce::Justification::centred, true);
    }

    // Items show only text, so there is no content to move.
    void contentAreaChanged (const juce::Rectangle<int>&) override {}
};

//==============================================================================
void PluginHostToolbarItemFactory::Look::paintToolbarButtonBackground (juce::Graphics& g, int width, int height, bool,
                                                                       bool isMouseDown, juce::ToolbarItemComponent&)
{
    // The picture is stretched over the item, one pixel narrower and shorter, starting one pixel
    // down.
    const auto picture = Resources::getImage (isMouseDown ? "button_med_in" : "button_med_out");
    g.drawImage (picture, 0, 1, width - 1, height - 1, 0, 0, picture.getWidth(), picture.getHeight());
}

//==============================================================================
PluginHostToolbarItemFactory::PluginHostToolbarItemFactory (juce::Button::Listener& l)
    : listener (l)
{
}

PluginHostToolbarItemFactory::~PluginHostToolbarItemFactory() = default;

void PluginHostToolbarItemFactory::getAllToolbarItemIds (juce::Array<int>& ids)
{
    // Ids run from 1 to 8 with no gaps.
    for (int id = pluginsItem; id <= closeAllPluginsItem; ++id)
        ids.add (id);
}

void PluginHostToolbarItemFactory::getDefaultItemSet (juce::Array<int>& ids)
{
    ids.addArray ({ scanPluginsItem, addPluginItem, closeAllPluginsItem });
}

juce::ToolbarItemComponent* PluginHostToolbarItemFactory::createItem (int itemId)
{
    static const char* const labels[] = { "Plugins", "capture", "cues", "Snapshots", "Rack",
                                          "Scan Plugs", "Add Plugin", "Close All Plugs" };

    // Ids outside 1 to 8 give no item.
    if (itemId < pluginsItem || itemId > closeAllPluginsItem)
        return nullptr;

    // Ids start at 1, so id n takes labels[n - 1]: addPluginItem, which is 7, reads "Add Plugin".
    auto item = std::make_unique<Item> (itemId, labels[itemId - 1]);
    item->addListener (&listener);
    // The toolbar takes ownership of the released item.
    return item.release();
}
