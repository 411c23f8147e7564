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
    /** audioSlots holds one slot per channel (inputs by channel number, then the outputs
        beyond the inputs); it is padded with slot 0 up to numChannels (at least 1).
    */
    ProcessBufferOp (const GraphNode::Ptr& node, const juce::Array<int>& audioSlots, int numChannels, int midiSlot);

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

private:
    juce::HeapBlock<float*> channels;
    juce::AudioBuffer<float> wideBuffer;

    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples);
};
} // namespace GraphRender
