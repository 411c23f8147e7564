#pragma once

#include "engine/graph/Arc.h"
#include "engine/graph/GraphNode.h"
#include "engine/graph/Processor.h"
#include "engine/graph/render/RenderOp.h"

#include <juce_events/juce_events.h>

/** A directed graph of processors that is itself a processor.

    Nodes and connections are edited on the message thread; every structural edit schedules one
    asynchronous rebuild of the rendering sequence (several edits in one message-loop turn cost
    one rebuild). The audio thread never looks at nodes or connections: processBlock, called
    with the callback lock held, only executes the current op list, which a rebuild swaps in
    under that lock.
*/
class GraphProcessor : public Vornel::Processor,
                       public juce::AsyncUpdater,
                       private juce::AudioProcessorListener
{
public:
    class AudioGraphIOProcessor;

    /** A connection from an output port of one node to an input port of another. */
    class Connection : public Vornel::Arc
    {
    public:
        using Vornel::Arc::Arc;
    };

    GraphProcessor();
    ~GraphProcessor() override;

    //==============================================================================
    int getNumNodes() const noexcept { return nodes.size(); }
    GraphNode* getNode (int index) const noexcept { return nodes[index].get(); }
    GraphNode* getNodeForId (juce::uint32 nodeId) const;

    /** Adds a processor as a node and takes ownership of it on success. With id 0 the node gets
        the next free id; with another id an existing node of that id is replaced.
        Null (and no ownership taken) when the processor is null, is this graph, already belongs
        to a node of this graph, or the id is one of the few reserved for internal use.
    */
    GraphNode* addNode (Vornel::Processor* processor, juce::uint32 nodeId = 0);

    /** Nodes added with id 0 from now on get ids above this one, as if a node had held it. */
    void takeNodeIdsUpTo (juce::uint32 nodeId) noexcept { lastNodeId = juce::jmax (lastNodeId, nodeId); }

    bool removeNode (juce::uint32 nodeId);
    bool disconnectNode (juce::uint32 nodeId);

    /** The nodes of the graph's own audio input and output processors (null until added). */
    GraphNode* getAudioInputNode() const noexcept { return audioInNode.get(); }

    /** True from prepareToPlay until releaseResources: whoever prepared it plays it and owns its
        channel layout meanwhile.
    */
    bool isPreparedToPlay() const noexcept { return isPlayable; }
    GraphNode* getAudioOutputNode() const noexcept { return audioOutNode.get(); }

    //==============================================================================
    int getNumConnections() const noexcept { return connections.size(); }
    const Connection* getConnection (int index) const noexcept { return connections[index]; }
    const juce::OwnedArray<Connection>& getConnections() const noexcept { return connections; }

    const Connection* getConnectionBetween (juce::uint32 sourceNode, juce::uint32 sourcePort,
                                            juce::uint32 destNode, juce::uint32 destPort) const;
    bool canConnect (juce::uint32 sourceNode, juce::uint32 sourcePort,
                     juce::uint32 destNode, juce::uint32 destPort) const;
    bool addConnection (juce::uint32 sourceNode, juce::uint32 sourcePort,
                        juce::uint32 destNode, juce::uint32 destPort);
    void removeConnection (int index);
    bool removeConnection (juce::uint32 sourceNode, juce::uint32 sourcePort,
                           juce::uint32 destNode, juce::uint32 destPort);

    /** Checks what can change after nodes change their channel counts: both nodes exist, the
        ports exist and their types may be connected.
    */
    bool isConnectionLegal (const Connection* connection) const;
    bool removeIllegalConnections();

    /** Appends the nodes in processing order. */
    void getOrderedNodes (juce::ReferenceCountedArray<GraphNode>& orderedNodes) const;

    /** Removes every node and connection and rebuilds at once. */
    void clear();

    //==============================================================================
    /** Compiles the graph into a new op list and swaps it in. */
    void buildRenderingSequence();

    /** Takes the op list out (under the callback lock) and deletes it. */
    void clearRenderingSequence();

    /** Samples each rendering channel holds: at least 1024, or the block size the graph was
        prepared for when that is longer. Longer blocks are rendered in pieces of this size.
    */
    int getRenderingBlockSize() const noexcept { return renderBlockSize; }

    //==============================================================================
    void handleAsyncUpdate() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int estimatedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    void reset() override;

    const juce::String getInputChannelName (int channelIndex) const override;
    const juce::String getOutputChannelName (int channelIndex) const override;
    bool isInputChannelStereoPair (int index) const override;
    bool isOutputChannelStereoPair (int index) const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool silenceInProducesSilenceOut() const override;
    double getTailLengthSeconds() const override;

    bool hasEditor() const override;
    juce::AudioProcessorEditor* createEditor() override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    void fillInPluginDescription (juce::PluginDescription& description) const override;

    //==============================================================================
    /** Makes the node for a processor (taking ownership of it); subclasses may make their own kind. */
    virtual GraphNode::Ptr createNode (juce::uint32 nodeId, Vornel::Processor* processor);

    /** Called before and after the ops of every block, on the audio thread. */
    virtual void preRenderNodes();
    virtual void postRenderNodes();

private:
    juce::ReferenceCountedArray<GraphNode> nodes;
    juce::OwnedArray<Connection> connections;
    juce::uint32 lastNodeId = 0;
    GraphNode::Ptr audioInNode, audioOutNode;

    // Rendering state: the op list and the shared slots are the audio thread's while it holds
    // the callback lock.
    GraphRender::RenderOpList renderOps;
    juce::AudioBuffer<float> renderBuffers; // refers to the slots in renderMemory
    juce::HeapBlock<float> renderMemory;
    juce::OwnedArray<juce::MidiBuffer> renderMidiBuffers;
    int numAudioSlots = 0, numMidiSlots = 0;
    int renderBlockSize = 1024;
    bool isPlayable = false; // prepared to play and not released since

    // The block being played: the graph's IO processors move data between these and the slots.
    const juce::AudioBuffer<float>* graphInputAudio = nullptr;
    juce::AudioBuffer<float> graphOutputAudio;
    const juce::MidiBuffer* graphInputMidi = nullptr;
    juce::MidiBuffer graphOutputMidi;
    int blockOffset = 0; // of the piece being rendered, within graphInputAudio and graphInputMidi

    // A node's processor that changes its latency needs the delays around it compiled again.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const juce::AudioProcessorListener::ChangeDetails& details) override;

    int findConnection (const Vornel::Arc& arc) const noexcept;
    int findInsertionIndex (const Vornel::Arc& arc) const noexcept;
    bool isTypeRuleMet (Vornel::PortType source, Vornel::PortType dest) const noexcept;
    void renderPiece (int numSamples);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphProcessor)
};
