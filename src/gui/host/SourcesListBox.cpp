/*
 * Lists the patch bay's source channel rows with the list as its own model. It refreshes when the
 * channels change, and passes each vertical scroll position on to scrollGrid, so the grid's rows
 * stay in line with the list.
 */
#include "gui/host/SourcesListBox.h"

#include "gui/look/ViewHelpers.h"

SourcesListBox::SourcesListBox()
    : juce::ListBox ("SourcesListBox", nullptr)
    , PatchBayChannels (false)
{
    setModel (this);
}

SourcesListBox::~SourcesListBox()
{
    setModel (nullptr);
}

void SourcesListBox::channelsChanged()
{
    updateContent();
    repaint();
}

void SourcesListBox::paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    ViewHelpers::drawBasicTextRow (getRowName (rowNumber), g, width, height, rowIsSelected, 10);
}

void SourcesListBox::listWasScrolled()
{
    scrollGrid (*this, getVerticalScrollBar().getCurrentRangeStart());
}
