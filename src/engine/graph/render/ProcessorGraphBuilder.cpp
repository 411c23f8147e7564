/*
 * Turns the nodes, in the given order, into a flat list of render ops on shared audio and MIDI
 * slots. The constructor first indexes every connection by destination and by source, then visits
 * each node in step order. Its input ports get slots that are cleared, copied, delayed or mixed as
 * needed, its extra outputs get free slots, and a ProcessBufferOp for it goes after those
 * preparing ops. After each step, slots whose last reader has run return to the free set for later
 * nodes. Each node's summed latency sets the delays that line up its inputs and the graph's
 * latency.
 */
#include "engine/graph/render/ProcessorGraphBuilder.h"

#include "engine/graph/AudioGraphIOProcessor.h"
#include "engine/graph/GraphProcessor.h"
#include "engine/graph/render/AddChannelOp.h"
#include "engine/graph/render/AddMidiBufferOp.h"
#include "engine/graph/render/ClearChannelOp.h"
#include "engine/graph/render/ClearMidiBufferOp.h"
#include "engine/graph/render/CopyChannelOp.h"
#include "engine/graph/render/CopyMidiBufferOp.h"
#include "engine/graph/render/DelayChannelOp.h"
#include "engine/graph/render/ProcessBufferOp.h"

#include <limits>

namespace GraphRender
{
using Vornel::PortType;

/** The ports of one node's processor, read once: type, direction and channel of each. */
struct ProcessorGraphBuilder::NodePorts
{
    // Numbers the ports of each type separately for inputs and for outputs, in port order, so a
    // port's channel is its rank among ports of the same type and direction.
    explicit NodePorts (GraphNode& n)
        : node (n)
    {
        auto& processor = *n.getProcessor();
        const auto numPorts = processor.getNumPorts();
        ports.reserve (numPorts);

        for (juce::uint32 p = 0; p < numPorts; ++p)
        {
            const auto type = (int) processor.getPortType (p);
            const auto isInput = processor.isPortInput (p);
            auto channel = -1;

            // A port type outside the slot tables gets channel -1 and is not counted.
            if (juce::isPositiveAndBelow (type, Vornel::numPortTypeSlots))
            {
                if (isInput)
                {
                    channel = ins[(size_t) type]++;
                }
                else
                {
                    channel = outs[(size_t) type]++;
                    // outputPorts[type][c] is the port index of output channel c, which lets an
                    // input of channel c name the output computed into its slot.
                    outputPorts[(size_t) type].push_back (p);
                }
            }

            ports.push_back ({ (PortType) type, isInput, channel });
        }

        const auto* io = dynamic_cast<const GraphProcessor::AudioGraphIOProcessor*> (&processor);
        isAudioOutputNode = io != nullptr && io->getType() == GraphProcessor::AudioGraphIOProcessor::AudioOutput;
    }

    int getIns (PortType t) const noexcept { return ins[(size_t) t]; }
    int getOuts (PortType t) const noexcept { return outs[(size_t) t]; }

    struct Port
    {
        PortType type;
        bool isInput;
        int channel;
    };

    GraphNode& node;
    std::vector<Port> ports;
    std::array<int, Vornel::numPortTypeSlots> ins{}, outs{};
    std::array<std::vector<juce::uint32>, Vornel::numPortTypeSlots> outputPorts;
    bool isAudioOutputNode = false;
};

//==============================================================================
ProcessorGraphBuilder::ProcessorGraphBuilder (GraphProcessor& g,
                                              const juce::ReferenceCountedArray<GraphNode>& ordered,
                                              RenderOpList& opList)
    : graph (g)
    , orderedNodes (ordered)
    , ops (opList)
{
    // Slot 0 of every type is permanent silence.
    for (auto& table : tables)
        table.slots.push_back ({ ZeroSlot, 0xFFFFFFFF, std::numeric_limits<int>::max() });

    // This must run first: every slot choice and release step below reads the connection indexes
    // it fills.
    indexConnections();

    for (int step = 0; step < orderedNodes.size(); ++step)
    {
        createOpsForNode (*orderedNodes.getObjectPointerUnchecked (step), step);
        // Frees the slots whose release step has come, so the next node's getFreeBuffer can reuse
        // them.
        markUnusedBuffersFree (step);
    }

    // totalLatency is what the last node with no output channels set in createOpsForNode, if any
    // such node was visited.
    graph.setLatencySamples (totalLatency);
}

ProcessorGraphBuilder::~ProcessorGraphBuilder() = default;

int ProcessorGraphBuilder::getNumAudioSlots() const noexcept { return (int) tables[(size_t) PortType::Audio].slots.size(); }
int ProcessorGraphBuilder::getNumMidiSlots() const noexcept { return (int) tables[(size_t) PortType::Midi].slots.size(); }

void ProcessorGraphBuilder::indexConnections()
{
    const auto numNodes = (size_t) orderedNodes.size();
    const auto numConnections = (size_t) graph.getNumConnections();
    // stepOf maps a node id to its place in the order; numPortsAt holds each node's port count at
    // that same place.
    std::unordered_map<juce::uint32, int> stepOf;
    std::vector<juce::uint32> numPortsAt;
    stepOf.reserve (numNodes);
    nodesById.reserve (numNodes);
    numPortsAt.reserve (numNodes);
    sourceNodesOf.reserve (numNodes);
    nodeDelays.reserve (numNodes);
    sourcesOf.reserve (numConnections);
    consumersOf.reserve (numConnections);

    for (int step = 0; step < orderedNodes.size(); ++step)
    {
        auto* node = orderedNodes.getObjectPointerUnchecked (step);
        stepOf.emplace (node->nodeId, step);
        nodesById.emplace (node->nodeId, node);
        numPortsAt.push_back (node->getProcessor()->getNumPorts());
    }

    // From the last connection to the first: the sources of a port come highest node first,
    // and for one node highest port first.
    const auto& connections = graph.getConnections();

    for (int i = connections.size(); --i >= 0;)
    {
        const auto& c = *connections.getUnchecked (i);
        sourcesOf[keyOf (c.destNode, c.destPort)].push_back ({ c.sourceNode, c.sourcePort });
        // A source wired to several ports of one node is listed here once per connection.
        sourceNodesOf[c.destNode].push_back (c.sourceNode);

        // Only a connection into a port that its node still has counts as a reader.
        const auto reader = stepOf.find (c.destNode);

        // Readers are kept with their step and port so isBufferNeededLater can tell which are
        // still ahead of a given step.
        if (reader != stepOf.end() && c.destPort < numPortsAt[(size_t) reader->second])
            consumersOf[keyOf (c.sourceNode, c.sourcePort)].push_back ({ reader->second, c.destPort });
    }
}

//==============================================================================
void ProcessorGraphBuilder::createOpsForNode (GraphNode& node, int step)
{
    // A node with nothing that can render gets no op: whoever reads its outputs hears silence.
    auto* instance = node.getAudioPluginInstance();

    if (instance == nullptr)
        return;

    const NodePorts ports (node);
    const auto* audioIn = graph.getAudioInputNode();
    const auto* audioOut = graph.getAudioOutputNode();

    // The graph's audio input node with no audio outputs, or its audio output node with no audio
    // inputs, has no audio to move, so it also gets no op.
    if ((audioIn != nullptr && audioIn->getProcessor() == node.getProcessor() && ports.getOuts (PortType::Audio) == 0) || (audioOut != nullptr && audioOut->getProcessor() == node.getProcessor() && ports.getIns (PortType::Audio) == 0))
        return;

    int maxInputLatency = 0;

    // A source with no recorded delay yet counts as 0.
    if (const auto sources = sourceNodesOf.find (node.nodeId); sources != sourceNodesOf.end())
        for (const auto source : sources->second)
            maxInputLatency = juce::jmax (maxInputLatency, getNodeDelay (source));

    std::array<juce::Array<int>, Vornel::numPortTypeSlots> channelsToUse;
    juce::Array<ProcessBufferOp::Source> inputSources;

    // Only audio and MIDI ports take slots; ports of any other type are skipped.
    for (juce::uint32 p = 0; p < (juce::uint32) ports.ports.size(); ++p)
    {
        const auto& port = ports.ports[p];

        if (port.type != PortType::Audio && port.type != PortType::Midi)
            continue;

        const auto t = port.type;
        const auto c = port.channel;

        if (port.isInput)
        {
            ProcessBufferOp::Source unchangedFrom;
            const auto slot = findSlotForInput (ports, p, step, maxInputLatency, unchangedFrom);
            channelsToUse[(size_t) t].add (slot);

            if (t == PortType::Audio)
                inputSources.add (unchangedFrom);

            // The output of the same channel number is computed in place.
            if (c < ports.getOuts (t))
                markSlot (t, slot, node.nodeId, ports.outputPorts[(size_t) t][(size_t) c], step);
        }
        else if (c >= ports.getIns (t))
        {
            // Outputs beyond the input count have no input slot to work in. Example: with 2 audio
            // inputs and 4 audio outputs, outputs 0 and 1 reuse the input slots, outputs 2 and 3
            // get new ones, and the op gets 4 channels.
            const auto slot = getFreeBuffer (t);
            channelsToUse[(size_t) t].add (slot);
            markSlot (t, slot, node.nodeId, p, step);

            // A slot is handed on with whatever its last user left in it. Audio outputs get
            // written by their processor, but a MIDI producer adds to what it is given.
            if (t == PortType::Midi)
                addClear (t, slot);
        }
    }

    // The node's own latency on top of its latest input: 64 samples of latency behind inputs at
    // most 128 late gives 192, which later readers line up against.
    setNodeDelay (node.nodeId, node.getProcessor()->getLatencySamples() + maxInputLatency);

    // When several nodes have no output channels, the last in the order sets the graph latency.
    if (node.getProcessor()->getTotalNumOutputChannels() == 0)
        totalLatency = maxInputLatency;

    const auto& midiSlots = channelsToUse[(size_t) PortType::Midi];

    // With no MIDI port, the op reads slot 0, the permanent silence.
    ops.push_back (std::make_unique<ProcessBufferOp> (&node,
                                                      channelsToUse[(size_t) PortType::Audio],
                                                      juce::jmax (ports.getIns (PortType::Audio), ports.getOuts (PortType::Audio)),
                                                      midiSlots.isEmpty() ? 0 : midiSlots.getFirst(),
                                                      inputSources));
}

// Picks the slot that one input port reads and appends the ops that prepare it; unchangedFrom is
// set only when that slot ends up holding a producer's output with no delay.
int ProcessorGraphBuilder::findSlotForInput (const NodePorts& ports, juce::uint32 port, int step, int maxInputLatency,
                                             ProcessBufferOp::Source& unchangedFrom)
{
    const auto& info = ports.ports[port];
    const auto t = info.type;
    const auto isAlsoOutput = info.channel < ports.getOuts (t);

    // Slot 0 is never worked in place: a channel that is also an output gets a slot of its own.
    const auto silence = [&]
    {
        // A fresh slot is claimed by the caller straight after, as this node's output of the same
        // channel.
        const auto slot = isAlsoOutput ? getFreeBuffer (t) : 0;
        addClear (t, slot);
        return slot;
    };

    const auto found = sourcesOf.find (keyOf (ports.node.nodeId, port));

    if (found == sourcesOf.end())
        return silence();

    const auto& sources = found->second;

    if (sources.size() > 1)
        return findSlotForMixedInput (ports, port, step, maxInputLatency, sources);

    const auto source = sources.front();
    auto slot = getBufferContaining (t, source.node, source.port);

    // Not computed yet: the source comes later in the order (a feedback loop).
    if (slot < 0)
        return silence();

    const auto sourceDelay = getNodeDelay (source.node);
    // Only audio is lined up: a source at delay 0 with maxInputLatency 128 needs 128 samples,
    // while MIDI keeps its timing.
    const auto needsDelay = t == PortType::Audio && sourceDelay < maxInputLatency;

    // The reader at this same port does not count. When neither branch below applies, the audio
    // output node reads the producer's slot as it is, since its op scales no inputs.
    if (isBufferNeededLater (step, (int) port, source.node, source.port))
    {
        // Left unmarked here because the caller marks it right away as this node's output of the
        // same channel.
        if (isAlsoOutput)
        {
            const auto copy = getFreeBuffer (t);
            addCopy (t, slot, copy);
            slot = copy;
        }
        else if (t == PortType::Midi || needsDelay || ! ports.isAudioOutputNode)
        {
            // A slot that later nodes still read must not change here: hosted plug-ins clear
            // the MIDI they are given, input gains scale audio in place, and a delay would
            // shift the signal for every later reader. Work on a copy instead.
            const auto copy = getFreeBuffer (t);
            addCopy (t, slot, copy);
            // Marked anonymous at this step, so the copy is freed as soon as this node's ops are
            // built.
            markSlot (t, copy, AnonymousSlot, 0, step);
            slot = copy;
        }
    }

    // A delayed slot no longer holds the samples the producer measured, so only an undelayed one
    // names its source; a producer missing from the index names none.
    if (needsDelay)
        addDelay (slot, maxInputLatency - sourceDelay);
    else if (const auto producer = nodesById.find (source.node); producer != nodesById.end())
        unchangedFrom = { producer->second, producer->second->getProcessor()->getChannelPort (source.port) };

    return slot;
}

// Sums two or more sources into one slot, first lining each audio source up to maxInputLatency,
// and returns that slot.
int ProcessorGraphBuilder::findSlotForMixedInput (const NodePorts& ports, juce::uint32 port, int step, int maxInputLatency,
                                                  const std::vector<Endpoint>& sources)
{
    const auto t = ports.ports[port].type;
    const auto delayFor = [&] (const Endpoint& source)
    {
        // Example: with maxInputLatency 128, a source at delay 32 gets 96 samples, and one already
        // at 128 or beyond gets none.
        return t == PortType::Audio ? juce::jmax (0, maxInputLatency - getNodeDelay (source.node)) : 0;
    };

    // Mix into the slot of a source that no later node reads, if there is one...
    int slot = -1;
    size_t taken = 0;

    // Reusing a source's own slot saves a copy, but only a source that no later reader needs may
    // be changed; it is delayed in place before the others are added.
    for (size_t i = 0; i < sources.size() && slot < 0; ++i)
    {
        const auto candidate = getBufferContaining (t, sources[i].node, sources[i].port);

        if (candidate >= 0 && ! isBufferNeededLater (step, (int) port, sources[i].node, sources[i].port))
        {
            slot = candidate;
            taken = i;

            if (const auto delay = delayFor (sources[i]); delay > 0)
                addDelay (slot, delay);
        }
    }

    // ...else into a fresh one that starts as a copy of the first source.
    if (slot < 0)
    {
        slot = getFreeBuffer (t);
        // Anonymous at this step, so it is freed after this node unless the caller claims it as an
        // output.
        markSlot (t, slot, AnonymousSlot, 0, step);
        taken = 0;

        const auto first = getBufferContaining (t, sources[0].node, sources[0].port);

        // An uncomputed first source leaves the slot silent; it is still the taken index, so the
        // sum below skips it.
        if (first < 0)
        {
            addClear (t, slot);
        }
        else
        {
            addCopy (t, first, slot);

            if (const auto delay = delayFor (sources[0]); delay > 0)
                addDelay (slot, delay);
        }
    }

    for (size_t i = 0; i < sources.size(); ++i)
    {
        if (i == taken)
            continue;

        auto source = getBufferContaining (t, sources[i].node, sources[i].port);

        // A source with no slot yet adds nothing.
        if (source < 0)
            continue;

        // MIDI sources are merged with no delay.
        if (t == PortType::Midi)
        {
            ops.push_back (std::make_unique<AddMidiBufferOp> (source, slot));
            continue;
        }

        if (const auto delay = delayFor (sources[i]); delay > 0)
        {
            if (isBufferNeededLater (step, (int) port, sources[i].node, sources[i].port))
            {
                // Delay a temporary copy; it is added below and free again straight away.
                const auto copy = getFreeBuffer (t);
                addCopy (t, source, copy);
                source = copy;
            }

            addDelay (source, delay);
        }

        // Added after its delay, so every audio source reaches the slot at the same latency.
        ops.push_back (std::make_unique<AddChannelOp> (source, slot));
    }

    return slot;
}

//==============================================================================
int ProcessorGraphBuilder::getFreeBuffer (PortType type)
{
    auto& table = tables[(size_t) type];

    // The slot is not claimed here and stays in the free set until markSlot, so two calls with no
    // markSlot between them return the same slot.
    if (! table.freeSlots.empty())
        return *table.freeSlots.begin();

    // With none free, the table grows by one slot that has no owner and is listed as free.
    const auto index = (int) table.slots.size();
    table.slots.push_back ({ FreeSlot, 0, -1 });
    table.freeSlots.insert (index);
    return index;
}

int ProcessorGraphBuilder::getBufferContaining (PortType type, juce::uint32 node, juce::uint32 port) const
{
    // -1 means that no slot holds that output at present.
    const auto& holding = tables[(size_t) type].holding;
    const auto found = holding.find (keyOf (node, port));
    return found != holding.end() ? found->second : -1;
}

bool ProcessorGraphBuilder::isBufferNeededLater (int step, int ignorePort, juce::uint32 node, juce::uint32 port) const
{
    const auto found = consumersOf.find (keyOf (node, port));

    if (found == consumersOf.end())
        return false;

    // Example at step 3 for port 1: a reader at step 5, or at step 3 on port 0, means the slot is
    // needed; one at step 3 on port 1, or at step 2, does not. A negative ignorePort counts every
    // port at this step.
    for (const auto& consumer : found->second)
        if (consumer.step > step || (consumer.step == step && (ignorePort < 0 || consumer.port != (juce::uint32) ignorePort)))
            return true;

    return false;
}

void ProcessorGraphBuilder::markSlot (PortType type, int index, juce::uint32 owner, juce::uint32 port, int step)
{
    auto& table = tables[(size_t) type];
    auto& slot = table.slots[(size_t) index];

    // The old owner's holding entry is dropped only if it still points at this slot, so an output
    // that has moved to another slot keeps its entry.
    if (isNodeId (slot.owner))
    {
        const auto held = table.holding.find (keyOf (slot.owner, slot.port));

        if (held != table.holding.end() && held->second == index)
            table.holding.erase (held);
    }
    else if (slot.owner == FreeSlot)
    {
        // A claimed slot leaves the free set, so getFreeBuffer stops returning it.
        table.freeSlots.erase (index);
    }

    slot.owner = owner;
    slot.port = port;
    // An anonymous owner keeps this step as its release step and is freed right after it.
    slot.releaseStep = step;

    // Example: readers at steps 4 and 7 give releaseStep 8, so markUnusedBuffersFree frees the
    // slot only once step 8 is done.
    if (isNodeId (owner))
    {
        table.holding[keyOf (owner, port)] = index;

        // Reserved up to and including the step of its last reader.
        if (const auto readers = consumersOf.find (keyOf (owner, port)); readers != consumersOf.end())
            for (const auto& reader : readers->second)
                slot.releaseStep = juce::jmax (slot.releaseStep, reader.step + 1);
    }
}

void ProcessorGraphBuilder::markUnusedBuffersFree (int step)
{
    for (auto& table : tables)
    {
        // Starting at 1 keeps slot 0, the silence, out of the free set for good.
        for (int i = 1; i < (int) table.slots.size(); ++i)
        {
            auto& slot = table.slots[(size_t) i];

            // Slots already free, and the silence slot, are left as they are.
            if ((isNodeId (slot.owner) || slot.owner == AnonymousSlot) && slot.releaseStep <= step)
            {
                if (isNodeId (slot.owner))
                    table.holding.erase (keyOf (slot.owner, slot.port));

                slot.owner = FreeSlot;
                slot.port = 0;
                table.freeSlots.insert (i);
            }
        }
    }
}

//==============================================================================
int ProcessorGraphBuilder::getNodeDelay (juce::uint32 node) const
{
    // A node with no recorded delay, whether not yet visited or given no op, counts as 0.
    const auto found = nodeDelays.find (node);
    return found != nodeDelays.end() ? found->second : 0;
}

void ProcessorGraphBuilder::setNodeDelay (juce::uint32 node, int delay)
{
    nodeDelays[node] = delay;
}

// Ops run in the order they are appended, so each clear, copy or delay comes ahead of the
// ProcessBufferOp that reads its slot.
void ProcessorGraphBuilder::addClear (PortType type, int slot)
{
    if (type == PortType::Midi)
        ops.push_back (std::make_unique<ClearMidiBufferOp> (slot));
    else
        ops.push_back (std::make_unique<ClearChannelOp> (slot));
}

void ProcessorGraphBuilder::addCopy (PortType type, int source, int dest)
{
    if (type == PortType::Midi)
        ops.push_back (std::make_unique<CopyMidiBufferOp> (source, dest));
    else
        ops.push_back (std::make_unique<CopyChannelOp> (source, dest));
}

void ProcessorGraphBuilder::addDelay (int slot, int delay)
{
    // Each delay op keeps its own ring, so the delay on a slot carries its history from one block
    // to the next.
    ops.push_back (std::make_unique<DelayChannelOp> (slot, delay));
}
} // namespace GraphRender
