/*
 * Builds the patch bay's audio grid on the patches base, passing it false. A click toggles the
 * clicked cell unless the right button is down.
 */
#include "gui/host/PluginAudioPatches.h"

PluginAudioPatches::PluginAudioPatches()
    : PluginPatchesBase (false)
{
}

PluginAudioPatches::~PluginAudioPatches() = default;

void PluginAudioPatches::matrixCellClicked (int row, int column, const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;

    toggleCell (row, column);
}
