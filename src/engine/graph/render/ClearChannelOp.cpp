#include "engine/graph/render/ClearChannelOp.h"

namespace GraphRender
{
ClearChannelOp::ClearChannelOp (int slotIndex) noexcept
    : slot (slotIndex)
{
}

void ClearChannelOp::perform (juce::AudioBuffer<float>& sharedBuffer,
                              const juce::OwnedArray<juce::MidiBuffer>&,
                              int numSamples)
{
    // Nothing to do while the whole shared buffer is still silent.
    sharedBuffer.clear (slot, 0, numSamples);
}
} // namespace GraphRender
