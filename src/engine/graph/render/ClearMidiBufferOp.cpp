/*
 * Empties the shared MIDI buffer at one fixed slot each time it performs; the audio buffer and the
 * sample count go unused.
 */
#include "engine/graph/render/ClearMidiBufferOp.h"

namespace GraphRender
{
ClearMidiBufferOp::ClearMidiBufferOp (int slotIndex) noexcept
    : slot (slotIndex)
{
}

void ClearMidiBufferOp::perform (juce::AudioBuffer<float>&,
                                 const juce::OwnedArray<juce::MidiBuffer>& sharedMidiBuffers,
                                 int)
{
    sharedMidiBuffers.getUnchecked (slot)->clear();
}
} // namespace GraphRender
