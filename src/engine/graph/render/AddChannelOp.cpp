#include "engine/graph/render/AddChannelOp.h"

namespace GraphRender
{
AddChannelOp::AddChannelOp (int sourceSlotIndex, int destSlotIndex) noexcept
    : sourceSlot (sourceSlotIndex)
    , destSlot (destSlotIndex)
{
}

void AddChannelOp::perform (juce::AudioBuffer<float>& sharedBuffer,
                            const juce::OwnedArray<juce::MidiBuffer>&,
                            int numSamples)
{
    sharedBuffer.addFrom (destSlot, 0, sharedBuffer, sourceSlot, 0, numSamples);
}
} // namespace GraphRender
