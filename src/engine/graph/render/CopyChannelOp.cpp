/*
 * Overwrites the first numSamples of destSlot with those of sourceSlot. Both are channels of the
 * same shared buffer, and the source is left as it was.
 */
#include "engine/graph/render/CopyChannelOp.h"

namespace GraphRender
{
CopyChannelOp::CopyChannelOp (int sourceSlotIndex, int destSlotIndex) noexcept
    : sourceSlot (sourceSlotIndex)
    , destSlot (destSlotIndex)
{
}

void CopyChannelOp::perform (juce::AudioBuffer<float>& sharedBuffer,
                             const juce::OwnedArray<juce::MidiBuffer>&,
                             int numSamples)
{
    sharedBuffer.copyFrom (destSlot, 0, sharedBuffer, sourceSlot, 0, numSamples);
}
} // namespace GraphRender
