#pragma once

#include "engine/graph/render/RenderOp.h"

namespace GraphRender
{
/** Delays one audio slot in place by a fixed number of samples, so that inputs arriving
    over paths of different latency line up.
*/
class DelayChannelOp : public RenderOp
{
public:
    DelayChannelOp (int slotIndex, int delaySamples);

    void perform (juce::AudioBuffer<float>& sharedBuffer,
                  const juce::OwnedArray<juce::MidiBuffer>& sharedMidiBuffers,
                  int numSamples) override;

    const int slot, delay;

private:
    juce::HeapBlock<float> ring; // delay + 1 samples
    int readIndex = 0, writeIndex;
};
} // namespace GraphRender
