/*
 * Declares an op that empties one shared MIDI buffer, chosen by a slot index fixed when it is
 * built, each time it performs.
 */
#pragma once

#include "engine/graph/render/RenderOp.h"

namespace GraphRender
{
/** Empties one MIDI slot. */
class ClearMidiBufferOp : public RenderOp
{
public:
    explicit ClearMidiBufferOp (int slotIndex) noexcept;

    void perform (juce::AudioBuffer<float>& sharedBuffer,
                  const juce::OwnedArray<juce::MidiBuffer>& sharedMidiBuffers,
                  int numSamples) override;

    const int slot;
};
} // namespace GraphRender
