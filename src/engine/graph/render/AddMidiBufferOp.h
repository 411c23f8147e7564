#pragma once

#include "engine/graph/render/RenderOp.h"

namespace GraphRender
{
/** Adds the events of one MIDI slot to another. */
class AddMidiBufferOp : public RenderOp
{
public:
    AddMidiBufferOp (int sourceSlotIndex, int destSlotIndex) noexcept;

    void perform (juce::AudioBuffer<float>& sharedBuffer,
                  const juce::OwnedArray<juce::MidiBuffer>& sharedMidiBuffers,
                  int numSamples) override;

    const int sourceSlot, destSlot;
};
} // namespace GraphRender
