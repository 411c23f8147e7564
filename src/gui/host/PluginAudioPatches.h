#pragma once

#include "gui/host/PluginPatchesBase.h"

/** The patch bay's grid of audio channels: a click connects or disconnects two channels. */
class PluginAudioPatches : public PluginPatchesBase
{
public:
    PluginAudioPatches();
    ~PluginAudioPatches() override;

    /** Any click but one with the right button toggles the cell. */
    void matrixCellClicked (int row, int column, const juce::MouseEvent& event) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginAudioPatches)
};
