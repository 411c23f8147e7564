#pragma once

#include "engine/graph/GraphNode.h"
#include "engine/graph/render/RenderOp.h"

namespace GraphRender
{
/** Runs one node's processor on the slots chosen for it, with the node's input and output
    gains and level meters around it.
*/
class ProcessBufferOp : public RenderOp
{
public:
    /** An output channel of a node that runs earlier in the same op list. */
    struct Source
    {
        const GraphNode* node = nullptr;
        int channel = -1;
    };

    /** audioSlots holds one slot per channel (inputs by channel number, then the outputs
        beyond the inputs); it is padded with slot 0 up to numChannels (at least 1).

        inputSources may name, per input channel, an earlier node's output channel whose
        samples (after its gain) reach this input unchanged: while the input gain stays at 1.0
        the input level is then that output's level, already measured this block.
    */
    ProcessBufferOp (const GraphNode::Ptr& node, const juce::Array<int>& audioSlots, int numChannels, int midiSlot,
                     const juce::Array<Source>& inputSources = {});

    void perform (juce::AudioBuffer<float>& sharedBuffer,
                  const juce::OwnedArray<juce::MidiBuffer>& sharedMidiBuffers,
                  int numSamples) override;

    /** Makes room, ahead of playing, for the blocks of a node with more channels than a
        framework buffer can refer to without allocating (see perform).
    */
    void attachTo (const juce::AudioBuffer<float>& sharedBuffer);

    const GraphNode::Ptr node;
    juce::AudioPluginInstance* const processor;
    const juce::Array<int> audioSlots;
    const int numChannels, numInputs, numOutputs, midiSlot;
    const bool isAudioOutputNode, isSubgraph;
    const juce::Array<Source> inputSources;

private:
    juce::HeapBlock<float*> channels;
    juce::AudioBuffer<float> view, wideBuffer;

    // What the audio thread found last block: every gain of the node at 1.0 and applied, with
    // the node's gain counter at steadyChanges. Until the counter moves, there is no gain to
    // look at, only levels to measure.
    juce::uint32 steadyChanges = 0;
    bool steadyAtUnity = false;

    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples);
};
} // namespace GraphRender
