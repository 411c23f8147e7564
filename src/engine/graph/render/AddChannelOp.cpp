#include "engine/graph/render/AddChannelOp.h"

#include "engine/graph/render/ChannelGain.h"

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
    // Mixing runs once for every extra source of every input: the framework's own add works on
    // four lanes at a time, this one on eight where the processor has them.
    ChannelGain::add (sharedBuffer.getWritePointer (destSlot), sharedBuffer.getReadPointer (sourceSlot), numSamples);
}
} // namespace GraphRender
