#pragma once

#include "engine/graph/render/RenderOp.h"

namespace GraphRender
{
/** Makes one MIDI slot a copy of another. */
class CopyMidiBufferOp : public RenderOp
{
public:
    CopyMidiBufferOp (int sourceSlotIndex, int destSlotIndex) noexcept;

    void perform (juce::AudioBuffer<float>& sharedBuffer,
                  const juce::OwnedArray<juce::MidiBuffer>& sharedMidiBuffers,
                  int numSamples) override;

    const int sourceSlot, destSlot;
};
} // namespace GraphRender
