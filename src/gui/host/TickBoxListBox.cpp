/*
 * Draws a list whose rows have a tick box ending at getTickX and then text. The rows come from
 * getNumRows, getItemText and isItemEnabled. A click left of the tick x, a double click or Return
 * calls flipEnablement on the row. An empty list shows its message in the upper half.
 */
#include "gui/host/TickBoxListBox.h"

#include "gui/look/Resources.h"

TickBoxListBox::TickBoxListBox (const juce::String& noItemsText)
    : juce::ListBox ({}, nullptr)
    , noItemsMessage (noItemsText)
{
    setOutlineThickness (1);
}

TickBoxListBox::~TickBoxListBox() = default;

void TickBoxListBox::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    // The list box can ask for rows past the last one, which stay blank.
    if (! juce::isPositiveAndBelow (row, getNumRows()))
        return;

    paintRowBackground (g, rowIsSelected);

    const bool enabled = isItemEnabled (row);
    const auto x = getTickX();
    // For a 20-pixel row, the box is 15 pixels square, drawn from x - 15 at y 2.5.
    const auto tickW = (float) height * 0.75f;

    getLookAndFeel().drawTickBox (g, *this, (float) x - tickW, ((float) height - tickW) * 0.5f, tickW, tickW, enabled, true, true, false);

    // The program's list text size rather than one that grows with the row.
    g.setColour (findColour (juce::ListBox::textColourId, true).withMultipliedAlpha (enabled ? 1.0f : 0.6f));
    g.setFont (Resources::normalFontSize);
    g.drawText (getItemText (row), x + 5, 0, width - x - 5, height, juce::Justification::centredLeft, false);
}

void TickBoxListBox::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    selectRow (row);

    // Clicking the text only selects; only a click left of the tick x flips the row.
    if (e.x < getTickX())
        flipEnablement (row);
}

void TickBoxListBox::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    flipEnablement (row);
}

void TickBoxListBox::returnKeyPressed (int row)
{
    flipEnablement (row);
}

void TickBoxListBox::paint (juce::Graphics& g)
{
    juce::ListBox::paint (g);

    if (getNumRows() == 0)
    {
        g.setColour (juce::Colours::grey);
        // The message's font is half the row height, and the message is centred in the top half of
        // the list.
        g.setFont (0.5f * (float) getRowHeight());
        g.drawText (noItemsMessage, 0, 0, getWidth(), getHeight() / 2, juce::Justification::centred, true);
    }
}
