/*
 * Delays one shared audio channel in place through a zeroed ring of delay + 1 samples; negative
 * delays become 0, and the ring's contents carry over from block to block.
 */
#include "engine/graph/render/DelayChannelOp.h"

namespace GraphRender
{
DelayChannelOp::DelayChannelOp (int slotIndex, int delaySamples)
    : slot (slotIndex)
    , delay (juce::jmax (0, delaySamples))
    , ring ((size_t) delay + 1, true)
    , writeIndex (delay)
{
}

void DelayChannelOp::perform (juce::AudioBuffer<float>& sharedBuffer,
                              const juce::OwnedArray<juce::MidiBuffer>&,
                              int numSamples)
{
    auto* data = sharedBuffer.getWritePointer (slot);
    const auto ringSize = delay + 1;

    for (int i = 0; i < numSamples; ++i)
    {
        // Writing before reading is what sets the delay: with delay 2, write starts at 2 and read
        // at 0, so input sample 0 comes out at sample 2; with delay 0, each sample reads back
        // itself.
        ring[writeIndex] = data[i];
        data[i] = ring[readIndex];

        if (++readIndex == ringSize)
            readIndex = 0;

        if (++writeIndex == ringSize)
            writeIndex = 0;
    }
}
} // namespace GraphRender
