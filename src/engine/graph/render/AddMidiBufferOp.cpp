/*
 * Render op that merges one shared MIDI slot into another.
 */
#include "engine/graph/render/AddMidiBufferOp.h"

namespace GraphRender
{
AddMidiBufferOp::AddMidiBufferOp (int sourceSlotIndex, int destSlotIndex) noexcept
    : sourceSlot (sourceSlotIndex)
    , destSlot (destSlotIndex)
{
}

void AddMidiBufferOp::perform (juce::AudioBuffer<float>&,
                               const juce::OwnedArray<juce::MidiBuffer>& sharedMidiBuffers,
                               int numSamples)
{
    // Copies the source events at sample positions 0 to numSamples - 1 without shifting them, and
    // leaves the source's events in place.
    sharedMidiBuffers.getUnchecked (destSlot)->addEvents (*sharedMidiBuffers.getUnchecked (sourceSlot), 0, numSamples, 0);
}
} // namespace GraphRender
