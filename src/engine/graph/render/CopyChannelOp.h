/*
 * Declares an op that overwrites one channel of the shared audio buffer with another, using two
 * slot indices fixed when it is built.
 */
#pragma once

#include "engine/graph/render/RenderOp.h"

namespace GraphRender
{
/** Copies one audio slot into another. */
class CopyChannelOp : public RenderOp
{
public:
    CopyChannelOp (int sourceSlotIndex, int destSlotIndex) noexcept;

    void perform (juce::AudioBuffer<float>& sharedBuffer,
                  const juce::OwnedArray<juce::MidiBuffer>& sharedMidiBuffers,
                  int numSamples) override;

    const int sourceSlot, destSlot;
};
} // namespace GraphRender
