#pragma once

#include "gui/host/PatchBayChannels.h"

/** The patch bay's rows: one per output channel of the source nodes, beside the grid's rows. */
class SourcesListBox : public juce::ListBox,
                       public PatchBayChannels
{
public:
    SourcesListBox();
    ~SourcesListBox() override;

    void paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void listWasScrolled() override;

private:
    void channelsChanged() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourcesListBox)
};
