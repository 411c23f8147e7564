/*
 * Acts as a horizontal list box that is its own model. It draws each channel name as vertical
 * text, scrolls the patch bay grid along with it, and refreshes its rows when the channels change.
 */
#include "gui/host/DestinationsListBox.h"

#include "gui/look/ViewHelpers.h"

DestinationsListBox::DestinationsListBox()
    : HorizontalListBox ("DestinationsListBox", nullptr)
    , PatchBayChannels (true)
{
    setModel (this);
}

DestinationsListBox::~DestinationsListBox()
{
    // Detaches itself as model before the object is torn down.
    setModel (nullptr);
}

void DestinationsListBox::channelsChanged()
{
    updateContent();
    repaint();
}

void DestinationsListBox::paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    ViewHelpers::drawVerticalTextRow (getRowName (rowNumber), g, width, height, rowIsSelected);
}

void DestinationsListBox::listWasScrolled()
{
    scrollGrid (*this, getHorizontalScrollBar().getCurrentRangeStart());
}
