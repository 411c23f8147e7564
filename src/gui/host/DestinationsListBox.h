#pragma once

#include "gui/host/PatchBayChannels.h"
#include "gui/look/HorizontalListBox.h"

/** The patch bay's columns: one per input channel of the destination nodes, below the grid's
    columns, their names written downwards.
*/
class DestinationsListBox : public HorizontalListBox,
                            public PatchBayChannels
{
public:
    DestinationsListBox();
    ~DestinationsListBox() override;

    void paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void listWasScrolled() override;

private:
    void channelsChanged() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DestinationsListBox)
};
