#pragma once

#include "engine/graph/AtomicValue.h"
#include "engine/graph/Processor.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

class GraphProcessor;

namespace GraphRender
{
class ProcessBufferOp;
}

/** One processor in a GraphProcessor, with the per-channel gains, mutes and levels that the
    rendering applies around it.

    Shared by counted reference between the graph, the rendering ops and the user interface:
    a node taken out of the graph lives on until the op list that still plays it is replaced.
    Gains and mutes are written on the message thread and read by the audio thread; levels the
    other way round. Everything else belongs to the message thread.
*/
class GraphNode : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<GraphNode>;

    /** Takes ownership of the processor. */
    GraphNode (juce::uint32 nodeId, Vornel::Processor* processor);
    ~GraphNode() override;

    /** Unique within its graph, never 0 once added. */
    const juce::uint32 nodeId;

    /** Free-form per-node values (the graph editor keeps the node position here as "x" and "y"). */
    juce::NamedValueSet properties;

    Vornel::Processor* getProcessor() const noexcept { return processor.get(); }

    /** The processor that does the audio work; channel counts, gains and rendering use it.
        Null when the node holds nothing that can render.
    */
    juce::AudioPluginInstance* getAudioPluginInstance() const noexcept;

    int getNumAudioInputs() const;
    int getNumAudioOutputs() const;

    GraphProcessor* getParentGraph() const noexcept { return parent; }
    void setParentGraph (GraphProcessor* graph);

    bool isAudioIONode() const;
    bool isMidiIONode() const;
    bool isSubgraph() const;

    /** The first MIDI input / output port of the processor, -1 when it has none. */
    int getMidiInputPort() const;
    int getMidiOutputPort() const;

    /** Connects output channel c of this node to input channel c of the other, for every
        channel both have.
    */
    void connectAudioTo (const GraphNode* other);

    //==============================================================================
    /** Gains are linear; 1.0 for a channel that does not exist. */
    float getInputGain (int channel) const noexcept { return gainAt (cells->inputGains, cells->numInputs, channel); }
    float getGain (int channel) const noexcept { return gainAt (cells->gains, cells->numOutputs, channel); }
    float getLastInputGain (int channel) const noexcept { return gainAt (cells->lastInputGains, cells->numInputs, channel); }
    float getLastGain (int channel) const noexcept { return gainAt (cells->lastGains, cells->numOutputs, channel); }

    void setInputGain (int channel, float gain) noexcept;
    void setInputGain (float gain) noexcept;
    void setGain (float gain) noexcept;

    /** Makes the target gains the applied ones; the rendering calls it after every block. */
    void updateGain() noexcept
    {
        commit (cells->lastGains, cells->gains, cells->numOutputs);
        commit (cells->lastInputGains, cells->inputGains, cells->numInputs);
    }

    /** Mute of an input channel (used by the graph's audio output node); false out of range. */
    bool isInputMuted (int channel) const noexcept;
    void setInputMuted (int channel, bool muted) noexcept;

    /** Levels (linear RMS of the last block); 0 for a channel that does not exist. */
    float getInputRMS (int channel) const noexcept
    {
        return juce::isPositiveAndBelow (channel, cells->numInputLevels) ? cells->inputRMS[(size_t) channel].get() : 0.0f;
    }

    float getOutpputRMS (int channel) const noexcept
    {
        return juce::isPositiveAndBelow (channel, cells->numOutputLevels) ? cells->outputRMS[(size_t) channel].get() : 0.0f;
    }

    void setInputRMS (int channel, float level) noexcept
    {
        if (juce::isPositiveAndBelow (channel, cells->numInputLevels))
            cells->inputRMS[(size_t) channel].set (level);
    }

    void setOutputRMS (int channel, float level) noexcept
    {
        if (juce::isPositiveAndBelow (channel, cells->numOutputLevels))
            cells->outputRMS[(size_t) channel].set (level);
    }

    //==============================================================================
    /** Property tree of type "metadata", free for the graph's users. */
    juce::ValueTree getMetadata() const { return metadata; }
    void setMetadata (const juce::ValueTree& tree, bool copy);

    //==============================================================================
    /** Prepares the processor to play and gives the node one gain, mute and level cell per
        channel (new channels: gains 1.0, mutes open; levels 0). A node prepared before for the
        same sample rate and block size is left alone; for other settings the processor is
        prepared again. The gains and mutes of the channels it keeps survive, also when the node
        was released in between (a device restart).

        The processor itself is prepared only once the settings are real (above 0): a graph that
        has not been played yet prepares its nodes without waking plug-ins up at 0 Hz.
    */
    void prepare (double sampleRate, int blockSize, GraphProcessor* parentGraph);
    void unprepare();
    bool isPrepared() const noexcept { return prepared; }

private:
    // The rendering reads and writes the cells of a whole block in one go.
    friend class GraphRender::ProcessBufferOp;

    /** The per-channel cells, replaced as a whole when the channel counts change. */
    struct Cells
    {
        Cells (int ins, int outs);

        /** Carries over the gains and mutes of the channels both have. */
        void copySettingsFrom (const Cells& other) noexcept;

        const int numInputs, numOutputs;
        int numInputLevels, numOutputLevels;
        std::atomic<float>* inputGains;
        std::atomic<float>* lastInputGains;
        std::atomic<float>* gains;
        std::atomic<float>* lastGains;
        std::atomic<int>* inputMutes;
        Vornel::AtomicValue* inputRMS;
        Vornel::AtomicValue* outputRMS;

    private:
        // All the cells side by side in one block: the audio thread touches them all every
        // block, for every node, and scattered they would cost a cache miss each.
        juce::HeapBlock<char> storage;
    };

    static float gainAt (const std::atomic<float>* cells, int count, int channel) noexcept
    {
        return juce::isPositiveAndBelow (channel, count) ? cells[(size_t) channel].load (std::memory_order_relaxed) : 1.0f;
    }

    static void commit (std::atomic<float>& last, float target) noexcept
    {
        // Not "!=": a NaN on either side must be replaced too.
        if (! (last.load (std::memory_order_relaxed) == target))
            last.store (target, std::memory_order_relaxed);
    }

    static void commit (std::atomic<float>* last, const std::atomic<float>* target, int count) noexcept
    {
        for (int i = 0; i < count; ++i)
            commit (last[i], target[i].load (std::memory_order_relaxed));
    }

    std::unique_ptr<Vornel::Processor> processor;
    juce::ValueTree metadata;

    // Moves on after every change to a gain and to the cells themselves, so that the rendering
    // can tell from one load that a node's gains have stayed where they were last block.
    std::atomic<juce::uint32> gainChanges{ 0 };

    // After the change it counts: a reader that sees the new count sees the new gains too.
    void countGainChange() noexcept { gainChanges.fetch_add (1, std::memory_order_release); }

    GraphProcessor* parent = nullptr;
    std::unique_ptr<Cells> cells;
    bool prepared = false;
    double preparedSampleRate = 0.0;
    int preparedBlockSize = 0;

    void swapCells (std::unique_ptr<Cells>& other);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphNode)
};
