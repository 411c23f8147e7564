/*
 * Supplies the cue list toolbar with its single "+" item. The full item set and the default set
 * are the same one id, and each item made wraps a text button whose clicks go to the listener
 * given at construction.
 */
#include "gui/host/CueListToolbarItemFactory.h"

CueListToolbarItemFactory::CueListToolbarItemFactory (juce::Button::Listener& l)
    : listener (l)
{
}

CueListToolbarItemFactory::~CueListToolbarItemFactory() = default;

void CueListToolbarItemFactory::getAllToolbarItemIds (juce::Array<int>& ids)
{
    ids.add (AddCueItem);
}

void CueListToolbarItemFactory::getDefaultItemSet (juce::Array<int>& ids)
{
    getAllToolbarItemIds (ids);
}

juce::ToolbarItemComponent* CueListToolbarItemFactory::createItem (int itemId)
{
    // Any other id yields no item.
    if (itemId != AddCueItem)
        return nullptr;

    // The item stays in a unique_ptr until the listener is attached, and only then is released to
    // the toolbar.
    auto item = std::make_unique<TextButtonItem> (itemId, "+");
    item->getButton().addListener (&listener);
    return item.release();
}

//==============================================================================
CueListToolbarItemFactory::TextButtonItem::TextButtonItem (int itemId, const juce::String& text)
    : juce::ToolbarItemComponent (itemId, text, false)
    , button (text)
{
    addAndMakeVisible (button);
}

CueListToolbarItemFactory::TextButtonItem::~TextButtonItem() = default;

bool CueListToolbarItemFactory::TextButtonItem::getToolbarItemSizes (int toolbarThickness, bool, int& preferredSize, int& minSize, int& maxSize)
{
    // Square and fixed: in the cue list's 24-pixel toolbar the item is 24 by 24.
    preferredSize = minSize = maxSize = toolbarThickness;
    return true;
}

void CueListToolbarItemFactory::TextButtonItem::contentAreaChanged (const juce::Rectangle<int>& newArea)
{
    button.setBounds (newArea);
}
