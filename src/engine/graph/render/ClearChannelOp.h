/*
 * Declares an op that zeroes the first numSamples of one channel of the shared audio buffer, at a
 * slot index fixed when it is built.
 */
#pragma once

#include "engine/graph/render/RenderOp.h"

namespace GraphRender
{
/** Silences one audio slot. */
class ClearChannelOp : public RenderOp
{
public:
    explicit ClearChannelOp (int slotIndex) noexcept;

    void perform (juce::AudioBuffer<float>& sharedBuffer,
                  const juce::OwnedArray<juce::MidiBuffer>& sharedMidiBuffers,
                  int numSamples) override;

    const int slot;
};
} // namespace GraphRender
