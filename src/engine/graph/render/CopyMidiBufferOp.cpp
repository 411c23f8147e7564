#include "engine/graph/render/CopyMidiBufferOp.h"

namespace GraphRender
{
CopyMidiBufferOp::CopyMidiBufferOp (int sourceSlotIndex, int destSlotIndex) noexcept
    : sourceSlot (sourceSlotIndex)
    , destSlot (destSlotIndex)
{
}

void CopyMidiBufferOp::perform (juce::AudioBuffer<float>&,
                                const juce::OwnedArray<juce::MidiBuffer>& sharedMidiBuffers,
                                int)
{
    // Clear and add rather than assign: assignment would allocate on the audio thread.
    auto& dest = *sharedMidiBuffers.getUnchecked (destSlot);
    dest.clear();
    dest.addEvents (*sharedMidiBuffers.getUnchecked (sourceSlot), 0, -1, 0);
}
} // namespace GraphRender
