#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <vector>

namespace GraphRender
{
/** One step of a compiled graph, run on the audio thread for every block.

    Ops work on slots: channels of one shared audio buffer and entries of one shared list of
    MIDI buffers, both owned by the graph and sized by the compilation that made the ops.
*/
class RenderOp
{
public:
    virtual ~RenderOp();

    virtual void perform (juce::AudioBuffer<float>& sharedBuffer,
                          const juce::OwnedArray<juce::MidiBuffer>& sharedMidiBuffers,
                          int numSamples) = 0;
};

using RenderOpList = std::vector<std::unique_ptr<RenderOp>>;
} // namespace GraphRender
