#pragma once

#include "engine/graph/render/RenderOp.h"

namespace GraphRender
{
/** Mixes one audio slot into another (gain 1.0). */
class AddChannelOp : public RenderOp
{
public:
    AddChannelOp (int sourceSlotIndex, int destSlotIndex) noexcept;

    void perform (juce::AudioBuffer<float>& sharedBuffer,
                  const juce::OwnedArray<juce::MidiBuffer>& sharedMidiBuffers,
                  int numSamples) override;

    const int sourceSlot, destSlot;
};
} // namespace GraphRender
