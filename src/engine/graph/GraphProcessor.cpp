/*
 * Holds a set of nodes and a sorted list of port-to-port connections, and compiles them into an op
 * list that the audio callback runs. Edits on the message thread are checked against node ports
 * and trigger an async rebuild. buildRenderingSequence prepares the nodes, orders them through the
 * connection table and has the builder emit ops and count slots. It then allocates slot memory
 * unlocked and swaps buffers and ops in under the callback lock. prepareToPlay and
 * releaseResources size or drop the shared buffers, and processBlock splits host blocks into
 * pieces no longer than the render block size.
 */
#include "engine/graph/GraphProcessor.h"

#include "engine/graph/ArcSorter.h"
#include "engine/graph/ArcTable.h"
#include "engine/graph/AudioGraphIOProcessor.h"
#include "engine/graph/render/ProcessBufferOp.h"
#include "engine/graph/render/ProcessorGraphBuilder.h"

namespace
{
// Render pieces are never shorter than this, so small host blocks still get 1024-sample slots.
constexpr int minimumRenderingBlockSize = 1024;
// Added to the builder's audio slot count on every rebuild.
constexpr int spareAudioSlots = 10;

// Slots lie one after the other in one allocation, each starting on a cache line (vector loads
// then never straddle two). Whole pages apart (1024 floats), every slot would begin in the same
// few sets of the processor's first-level cache and they would evict each other; one cache line
// more per slot spreads them out.
constexpr int floatsPerCacheLine = 16;
constexpr size_t midiBytesPerSlot = 4096; // room for a few hundred events without reallocating

// The rendering builder marks slots with these owner values; no node may use them as its id.
bool isReservedNodeId (juce::uint32 id) noexcept
{
    // Refuses ids at or above the builder's AnonymousSlot, including ones auto-numbering would
    // reach.
    return id >= GraphRender::ProcessorGraphBuilder::AnonymousSlot;
}

std::unique_ptr<juce::MidiBuffer> makeMidiSlot()
{
    auto buffer = std::make_unique<juce::MidiBuffer>();
    buffer->ensureSize (midiBytesPerSlot);
    return buffer;
}
} // namespace

GraphProcessor::GraphProcessor()
{
    // Pre-sized like the MIDI slots, so collecting output events rarely has to grow it.
    graphOutputMidi.ensureSize (midiBytesPerSlot);
}

GraphProcessor::~GraphProcessor()
{
    // Cancelled first so no queued rebuild runs while the members below are torn down.
    cancelPendingUpdate();
    // The op list goes under the lock, so the callback stops reaching the nodes before they lose
    // their parent.
    clearRenderingSequence();

    for (auto* node : nodes)
    {
        node->getProcessor()->removeListener (this);
        node->setParentGraph (nullptr);
    }

    nodes.clear();
    connections.clear();
    audioInNode = nullptr;
    audioOutNode = nullptr;
    // Rebuilt from the now empty sets, so the op list swapped in has no ops.
    buildRenderingSequence();
}

//==============================================================================
GraphNode* GraphProcessor::getNodeForId (juce::uint32 nodeId) const
{
    // Searches from the back; ids are unique because addNode replaces any node with the same id.
    for (int i = nodes.size(); --i >= 0;)
        if (nodes.getUnchecked (i)->nodeId == nodeId)
            return nodes.getUnchecked (i).get();

    return nullptr;
}

GraphNode::Ptr GraphProcessor::createNode (juce::uint32 nodeId, Vornel::Processor* processor)
{
    GraphNode::Ptr node (new GraphNode (nodeId, processor));

    // IO processors learn their hosting node before it joins the graph.
    if (auto* io = dynamic_cast<AudioGraphIOProcessor*> (processor))
        io->setHostingNode (node.get());

    return node;
}

GraphNode* GraphProcessor::addNode (Vornel::Processor* processor, juce::uint32 nodeId)
{
    // Refuses null, the graph itself and reserved ids. No node is created then, so the processor
    // is not taken over.
    if (processor == nullptr || processor == this || isReservedNodeId (nodeId))
        return nullptr;

    // A processor already held by a node is refused, since that node owns it.
    for (auto* node : nodes)
        if (node->getProcessor() == processor)
            return nullptr;

    if (nodeId != 0)
    {
        // An explicit id replaces any node that has it, and lastNodeId moves up past it. Example:
        // adding id 7 while lastNodeId is 3 sets it to 7, so the next automatic id is 8.
        removeNode (nodeId);
        lastNodeId = juce::jmax (lastNodeId, nodeId);
    }
    else
    {
        // Auto-numbering stops short of the reserved range instead of entering it.
        if (isReservedNodeId (lastNodeId + 1))
            return nullptr;

        nodeId = ++lastNodeId;
    }

    processor->setPlayHead (getPlayHead());

    auto node = createNode (nodeId, processor);

    if (node == nullptr)
        return nullptr;

    // Only one audio input and one audio output node are remembered; a later one of the same type
    // replaces the pointer.
    if (auto* io = dynamic_cast<AudioGraphIOProcessor*> (processor))
    {
        if (io->getType() == AudioGraphIOProcessor::AudioInput)
            audioInNode = node;
        else if (io->getType() == AudioGraphIOProcessor::AudioOutput)
            audioOutNode = node;
    }

    // Prepared with the graph's current settings before joining nodes. Before the first
    // prepareToPlay the rate is 0, so the processor itself is not woken yet.
    node->prepare (getSampleRate(), getBlockSize(), this);
    nodes.add (node);
    // Listening lets a latency change trigger a rebuild.
    processor->addListener (this);
    triggerAsyncUpdate();
    return node.get();
}

bool GraphProcessor::removeNode (juce::uint32 nodeId)
{
    // Connections go first, and each removal triggers a rebuild.
    disconnectNode (nodeId);

    for (int i = nodes.size(); --i >= 0;)
    {
        if (nodes.getUnchecked (i)->nodeId == nodeId)
        {
            // Not unprepared: the op list playing now still holds it, until the rebuild.
            nodes.getUnchecked (i)->getProcessor()->removeListener (this);
            // With the parent cleared, later cell swaps on this node no longer take the graph's
            // lock.
            nodes.getUnchecked (i)->setParentGraph (nullptr);
            nodes.remove (i);
            triggerAsyncUpdate();
            return true;
        }
    }

    return false;
}

bool GraphProcessor::disconnectNode (juce::uint32 nodeId)
{
    bool removed = false;

    // Walks backwards so that removing at i leaves the unvisited lower indices in place.
    for (int i = connections.size(); --i >= 0;)
    {
        const auto* c = connections.getUnchecked (i);

        if (c->sourceNode == nodeId || c->destNode == nodeId)
        {
            removeConnection (i);
            removed = true;
        }
    }

    return removed;
}

//==============================================================================
int GraphProcessor::findInsertionIndex (const Vornel::Arc& arc) const noexcept
{
    // Lower-bound binary search: returns the first index whose arc does not sort before arc, so an
    // equal arc sits exactly there. Example: an empty list gives 0, and an arc above all others
    // gives the size.
    int low = 0, high = connections.size();

    while (low < high)
    {
        const auto mid = (low + high) / 2;

        if (Vornel::ArcSorter::compareElements (connections.getUnchecked (mid), &arc) < 0)
            low = mid + 1;
        else
            high = mid;
    }

    return low;
}

int GraphProcessor::findConnection (const Vornel::Arc& arc) const noexcept
{
    const auto index = findInsertionIndex (arc);
    // Only an equal arc at the insertion point counts as found.
    return index < connections.size() && *connections.getUnchecked (index) == arc ? index : -1;
}

const GraphProcessor::Connection* GraphProcessor::getConnectionBetween (juce::uint32 sourceNode, juce::uint32 sourcePort,
                                                                        juce::uint32 destNode, juce::uint32 destPort) const
{
    const auto index = findConnection (Vornel::Arc (sourceNode, sourcePort, destNode, destPort));
    return index >= 0 ? connections.getUnchecked (index) : nullptr;
}

bool GraphProcessor::isTypeRuleMet (Vornel::PortType source, Vornel::PortType dest) const noexcept
{
    using Vornel::PortType;

    // Unknown ports connect to nothing.
    if (source == PortType::Unknown || dest == PortType::Unknown)
        return false;

    // Equal types always connect, and a CV input also accepts Control and Audio sources but not
    // the reverse. Example: Audio to CV passes, while CV to Audio fails.
    return source == dest || (dest == PortType::CV && (source == PortType::Control || source == PortType::Audio));
}

bool GraphProcessor::canConnect (juce::uint32 sourceNode, juce::uint32 sourcePort,
                                 juce::uint32 destNode, juce::uint32 destPort) const
{
    // A node cannot connect to itself.
    if (sourceNode == destNode)
        return false;

    auto* source = getNodeForId (sourceNode);

    if (source == nullptr)
        return false;

    auto& sourceProcessor = *source->getProcessor();

    // The source must be an existing output port and the destination an existing input port.
    if (sourcePort >= sourceProcessor.getNumPorts() || sourceProcessor.isPortInput (sourcePort))
        return false;

    auto* dest = getNodeForId (destNode);

    if (dest == nullptr)
        return false;

    auto& destProcessor = *dest->getProcessor();

    if (destPort >= destProcessor.getNumPorts() || ! destProcessor.isPortInput (destPort))
        return false;

    if (! isTypeRuleMet (sourceProcessor.getPortType (sourcePort), destProcessor.getPortType (destPort)))
        return false;

    // An existing identical connection is refused.
    return getConnectionBetween (sourceNode, sourcePort, destNode, destPort) == nullptr;
}

bool GraphProcessor::addConnection (juce::uint32 sourceNode, juce::uint32 sourcePort,
                                    juce::uint32 destNode, juce::uint32 destPort)
{
    if (! canConnect (sourceNode, sourcePort, destNode, destPort))
        return false;

    auto connection = std::make_unique<Connection> (sourceNode, sourcePort, destNode, destPort);
    // Inserted at its sorted place to keep the list ordered for the binary searches.
    const auto index = findInsertionIndex (*connection);
    connections.insert (index, connection.release());
    triggerAsyncUpdate();
    return true;
}

void GraphProcessor::removeConnection (int index)
{
    // Bad indices are ignored and trigger no rebuild.
    if (! juce::isPositiveAndBelow (index, connections.size()))
        return;

    connections.remove (index);
    triggerAsyncUpdate();
}

bool GraphProcessor::removeConnection (juce::uint32 sourceNode, juce::uint32 sourcePort,
                                       juce::uint32 destNode, juce::uint32 destPort)
{
    const Vornel::Arc arc (sourceNode, sourcePort, destNode, destPort);
    bool removed = false;

    // Searches again after each removal until no equal arc remains.
    for (auto index = findConnection (arc); index >= 0; index = findConnection (arc))
    {
        removeConnection (index);
        removed = true;
    }

    return removed;
}

bool GraphProcessor::isConnectionLegal (const Connection* c) const
{
    if (c == nullptr)
        return false;

    auto* source = getNodeForId (c->sourceNode);
    auto* dest = getNodeForId (c->destNode);

    if (source == nullptr || dest == nullptr)
        return false;

    auto& sourceProcessor = *source->getProcessor();
    auto& destProcessor = *dest->getProcessor();

    // Kept when both nodes exist, the port types meet the rule, and both port indices are within
    // the nodes' current port counts.
    return isTypeRuleMet (sourceProcessor.getPortType (c->sourcePort), destProcessor.getPortType (c->destPort)) && c->sourcePort < sourceProcessor.getNumPorts() && c->destPort < destProcessor.getNumPorts();
}

bool GraphProcessor::removeIllegalConnections()
{
    bool removed = false;

    for (int i = connections.size(); --i >= 0;)
    {
        if (! isConnectionLegal (connections.getUnchecked (i)))
        {
            removeConnection (i);
            removed = true;
        }
    }

    return removed;
}

void GraphProcessor::getOrderedNodes (juce::ReferenceCountedArray<GraphNode>& orderedNodes) const
{
    // Ids follow the order of nodes, so the indices getProcessingOrder returns map straight back
    // through nodes.getUnchecked.
    juce::Array<juce::uint32> ids;
    ids.ensureStorageAllocated (nodes.size());

    for (auto* node : nodes)
        ids.add (node->nodeId);

    const Vornel::ArcTable table (connections);
    orderedNodes.ensureStorageAllocated (orderedNodes.size() + nodes.size());

    for (const auto index : table.getProcessingOrder (ids))
        orderedNodes.add (nodes.getUnchecked (index));
}

void GraphProcessor::clear()
{
    // Cleared up front so that each removeNode finds nothing to disconnect.
    connections.clear();

    for (int i = nodes.size(); --i >= 0;)
        removeNode (nodes.getUnchecked (i)->nodeId);

    // The queued rebuild is dropped and one runs now, so the empty op list takes effect at once.
    cancelPendingUpdate();
    buildRenderingSequence();
}

//==============================================================================
void GraphProcessor::buildRenderingSequence()
{
    GraphRender::RenderOpList newOps;
    int audioSlots = 0, midiSlots = 0;

    {
        // Edits happen on the message thread; hold it off while compiling from another thread.
        const juce::MessageManagerLock mml;

        // Nodes already prepared at these settings return at once; new ones get their cells here.
        for (auto* node : nodes)
            node->prepare (getSampleRate(), getBlockSize(), this);

        juce::ReferenceCountedArray<GraphNode> orderedNodes;
        getOrderedNodes (orderedNodes);

        // The builder fills newOps and reports how many audio and MIDI slots its ops use.
        const GraphRender::ProcessorGraphBuilder builder (*this, orderedNodes, newOps);
        audioSlots = builder.getNumAudioSlots();
        midiSlots = builder.getNumMidiSlots();
    }

    // Everything that allocates happens here, outside the callback lock.
    const auto numSlots = audioSlots + spareAudioSlots;
    // Rounds the block size up to whole cache lines and adds one more. Example: 1024 gives 1024 +
    // 16 = 1040 floats, and 1000 gives 1008 + 16 = 1024.
    const auto stride = (size_t) ((renderBlockSize + floatsPerCacheLine - 1) / floatsPerCacheLine * floatsPerCacheLine + floatsPerCacheLine);
    // One extra cache line lets the first slot snap forward to alignment without running past the
    // end.
    juce::HeapBlock<float> newMemory (stride * (size_t) numSlots + floatsPerCacheLine);
    auto* firstSlot = juce::snapPointerToAlignment (newMemory.get(), (size_t) floatsPerCacheLine * sizeof (float));
    std::vector<float*> slots;

    for (int i = 0; i < numSlots; ++i)
        slots.push_back (firstSlot + (size_t) i * stride);

    // The buffer points into newMemory without owning it, so the two are swapped together and must
    // stay paired.
    juce::AudioBuffer<float> newBuffers (slots.data(), numSlots, renderBlockSize);
    newBuffers.clear();

    // Buffer ops are bound to the new slots before the swap, while the callback still plays on the
    // old ones.
    for (auto& op : newOps)
        if (auto* process = dynamic_cast<GraphRender::ProcessBufferOp*> (op.get()))
            process->attachTo (newBuffers);

    juce::OwnedArray<juce::MidiBuffer> extraMidiBuffers;

    // MIDI slots only grow: existing buffers are reused and just enough new ones are made.
    for (int i = renderMidiBuffers.size(); i < midiSlots; ++i)
        extraMidiBuffers.add (makeMidiSlot().release());

    {
        const juce::ScopedLock sl (getCallbackLock());

        numAudioSlots = audioSlots;
        numMidiSlots = midiSlots;
        std::swap (renderBuffers, newBuffers);
        std::swap (renderMemory, newMemory);

        // Cleared so the new ops start from empty MIDI slots.
        for (auto* buffer : renderMidiBuffers)
            buffer->clear();

        while (! extraMidiBuffers.isEmpty())
            renderMidiBuffers.add (extraMidiBuffers.removeAndReturn (0));

        // After this swap newOps holds the old list, which is destroyed when the function returns.
        std::swap (renderOps, newOps);
    }

    // The old ops (and with them any node that was removed meanwhile) go here, unlocked.
}

void GraphProcessor::clearRenderingSequence()
{
    GraphRender::RenderOpList oldOps;

    {
        const juce::ScopedLock sl (getCallbackLock());
        // The old list is destroyed outside the lock when oldOps goes out of scope.
        std::swap (renderOps, oldOps);
    }
}

void GraphProcessor::handleAsyncUpdate()
{
    buildRenderingSequence();
}

void GraphProcessor::audioProcessorChanged (juce::AudioProcessor*, const juce::AudioProcessorListener::ChangeDetails& details)
{
    // Only latency changes lead to a rebuild.
    if (details.latencyChanged)
        triggerAsyncUpdate();
}

//==============================================================================
void GraphProcessor::prepareToPlay (double sampleRate, int estimatedSamplesPerBlock)
{
    setRateAndBufferSizeDetails (sampleRate, estimatedSamplesPerBlock);

    // Slots hold a whole prepared block; longer blocks than that are rendered in pieces.
    const auto newRenderBlockSize = juce::jmax (minimumRenderingBlockSize, estimatedSamplesPerBlock);
    // Sized through setSize, whose sums the audio thread's later setSize calls repeat: a buffer
    // sized by its constructor counts its memory slightly differently and would reallocate.
    juce::AudioBuffer<float> output;
    // At least one channel, as wide as the wider of the graph's input and output counts. Example:
    // an estimate of 256 samples still gives 1024-sample pieces.
    output.setSize (juce::jmax (1, getTotalNumInputChannels(), getTotalNumOutputChannels()), newRenderBlockSize);
    output.clear();

    {
        const juce::ScopedLock sl (getCallbackLock());
        // The host buffer pointers are dropped; processBlock sets them again on each call.
        graphInputAudio = nullptr;
        graphInputMidi = nullptr;
        graphOutputMidi.clear();
        std::swap (graphOutputAudio, output);
        renderBlockSize = newRenderBlockSize;
        // Playable before the rebuild; processBlock's slot checks cover the time until the new
        // buffers arrive.
        isPlayable = true;
    }

    // The callback has no ops to run while the nodes are prepared again.
    clearRenderingSequence();

    for (auto* node : nodes)
        node->prepare (sampleRate, estimatedSamplesPerBlock, this);

    buildRenderingSequence();
}

void GraphProcessor::releaseResources()
{
    {
        // The op list stays, but has nothing to play on until the next preparation.
        const juce::ScopedLock sl (getCallbackLock());
        // The op list stays, and processBlock outputs silence until the next prepareToPlay.
        isPlayable = false;
        renderBuffers.setSize (1, 1);
        renderMemory.free();
        renderMidiBuffers.clear();
        graphInputAudio = nullptr;
        graphOutputAudio.setSize (1, 1);
        graphInputMidi = nullptr;
        graphOutputMidi.clear();
    }

    // Each node keeps its gains and mutes through unprepare, so the next prepare restores them.
    for (auto* node : nodes)
        node->unprepare();
}

void GraphProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    const auto numSamples = buffer.getNumSamples();

    // Not prepared, or released since, or the new op list not built yet: nothing to play on.
    if (! isPlayable || renderBuffers.getNumChannels() < numAudioSlots || renderMidiBuffers.size() < numMidiSlots || renderBuffers.getNumSamples() < renderBlockSize)
    {
        // Any mismatch between slot counts and buffers gives silence, and the incoming MIDI is
        // dropped.
        buffer.clear();
        midiMessages.clear();
        return;
    }

    // The host's buffers are reachable through these pointers for this call.
    graphInputAudio = &buffer;
    graphInputMidi = &midiMessages;
    graphOutputMidi.clear();

    // Example: 2500 samples with a render block size of 1024 render as 1024, 1024 and 452, each
    // written back at its blockOffset.
    for (blockOffset = 0; blockOffset < numSamples; blockOffset += renderBlockSize)
    {
        const auto pieceLength = juce::jmin (renderBlockSize, numSamples - blockOffset);
        renderPiece (pieceLength);

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.copyFrom (ch, blockOffset, graphOutputAudio, ch, 0, pieceLength);
    }

    blockOffset = 0;
    midiMessages.clear();
    // The graph's MIDI output replaces the input events in the host buffer.
    midiMessages.addEvents (graphOutputMidi, 0, numSamples, 0);
}

void GraphProcessor::renderPiece (int numSamples)
{
    // Resized within its prepared allocation (avoidReallocating is true) to the host's channel
    // count and this piece's length, then cleared.
    graphOutputAudio.setSize (juce::jmax (1, graphInputAudio->getNumChannels()), numSamples, false, false, true);
    graphOutputAudio.clear();

    preRenderNodes();

    for (auto& op : renderOps)
        op->perform (renderBuffers, renderMidiBuffers, numSamples);

    postRenderNodes();
}

void GraphProcessor::reset()
{
    // Under the lock, so no processor resets while the callback renders it.
    const juce::ScopedLock sl (getCallbackLock());

    for (auto* node : nodes)
        node->getProcessor()->reset();
}

// Empty hooks run around every piece.
void GraphProcessor::preRenderNodes() {}
void GraphProcessor::postRenderNodes() {}

//==============================================================================
const juce::String GraphProcessor::getName() const { return "Processing Graph"; }
const juce::String GraphProcessor::getInputChannelName (int channelIndex) const { return "Input " + juce::String (channelIndex + 1); }
const juce::String GraphProcessor::getOutputChannelName (int channelIndex) const { return "Output " + juce::String (channelIndex + 1); }
bool GraphProcessor::isInputChannelStereoPair (int) const { return true; }
bool GraphProcessor::isOutputChannelStereoPair (int) const { return true; }
bool GraphProcessor::acceptsMidi() const { return true; }
bool GraphProcessor::producesMidi() const { return true; }
bool GraphProcessor::silenceInProducesSilenceOut() const { return false; }
double GraphProcessor::getTailLengthSeconds() const { return 0.0; }

bool GraphProcessor::hasEditor() const { return false; }
juce::AudioProcessorEditor* GraphProcessor::createEditor() { return nullptr; }

int GraphProcessor::getNumPrograms() { return 0; }
int GraphProcessor::getCurrentProgram() { return 0; }
void GraphProcessor::setCurrentProgram (int) {}
const juce::String GraphProcessor::getProgramName (int) { return {}; }
void GraphProcessor::changeProgramName (int, const juce::String&) {}

void GraphProcessor::getStateInformation (juce::MemoryBlock&) {}
void GraphProcessor::setStateInformation (const void*, int) {}

void GraphProcessor::fillInPluginDescription (juce::PluginDescription& d) const
{
    d.name = getName();
    // The ids come from the name's hash, so every graph reports the same one.
    d.uniqueId = d.deprecatedUid = d.name.hashCode();
    d.category = "Graphs";
    d.pluginFormatName = "Internal";
    d.manufacturerName = "Brenlow, LLC";
    d.version = "1.0";
    // Reported as an instrument because it accepts MIDI.
    d.isInstrument = acceptsMidi();
    d.numInputChannels = getTotalNumInputChannels();
    d.numOutputChannels = getTotalNumOutputChannels();
}
