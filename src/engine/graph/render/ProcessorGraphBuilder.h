#pragma once

#include "engine/graph/GraphNode.h"
#include "engine/graph/render/ProcessBufferOp.h"

#include <array>
#include <set>
#include <unordered_map>

class GraphProcessor;

namespace GraphRender
{
/** Compiles a graph into rendering ops, in its constructor.

    Every port gets a slot of its type; a slot is reused as soon as no later node reads it,
    a node works in place in the slots of its inputs where it can, several sources into one
    input are mixed into one slot, and delays line inputs up when their paths have different
    latency. Only audio and MIDI ports get slots. The graph's latency is set to the delay
    found at its audio output.
*/
class ProcessorGraphBuilder
{
public:
    static constexpr juce::uint32 FreeSlot = 0xFFFFFFFF;
    static constexpr juce::uint32 ZeroSlot = 0xFFFFFFFE;
    static constexpr juce::uint32 AnonymousSlot = 0xFFFFFFFD;

    ProcessorGraphBuilder (GraphProcessor& graph,
                           const juce::ReferenceCountedArray<GraphNode>& orderedNodes,
                           RenderOpList& ops);
    ~ProcessorGraphBuilder();

    int getNumAudioSlots() const noexcept;
    int getNumMidiSlots() const noexcept;
    int getTotalLatency() const noexcept { return totalLatency; }

private:
    using PortKey = juce::uint64;
    struct Endpoint
    {
        juce::uint32 node, port;
    };
    struct Consumer
    {
        int step;
        juce::uint32 port;
    };
    struct Slot
    {
        juce::uint32 owner, port;
        int releaseStep; // freed after this step
    };
    struct SlotTable
    {
        std::vector<Slot> slots;
        std::set<int> freeSlots;
        std::unordered_map<PortKey, int> holding; // (node, port) -> slot
    };
    struct NodePorts;

    GraphProcessor& graph;
    const juce::ReferenceCountedArray<GraphNode>& orderedNodes;
    RenderOpList& ops;

    std::array<SlotTable, Vornel::numPortTypeSlots> tables;
    std::unordered_map<PortKey, std::vector<Endpoint>> sourcesOf;   // (dest node, dest port) -> sources, highest first
    std::unordered_map<PortKey, std::vector<Consumer>> consumersOf; // (source node, source port) -> readers
    std::unordered_map<juce::uint32, std::vector<juce::uint32>> sourceNodesOf;
    std::unordered_map<juce::uint32, int> nodeDelays;
    std::unordered_map<juce::uint32, const GraphNode*> nodesById;
    int totalLatency = 0;

    static PortKey keyOf (juce::uint32 node, juce::uint32 port) noexcept { return ((PortKey) node << 32) | port; }
    static bool isNodeId (juce::uint32 owner) noexcept { return owner < AnonymousSlot; }

    void indexConnections();
    void createOpsForNode (GraphNode& node, int step);
    int findSlotForInput (const NodePorts& ports, juce::uint32 port, int step, int maxInputLatency,
                          ProcessBufferOp::Source& unchangedFrom);
    int findSlotForMixedInput (const NodePorts& ports, juce::uint32 port, int step, int maxInputLatency,
                               const std::vector<Endpoint>& sources);

    int getFreeBuffer (Vornel::PortType type);
    int getBufferContaining (Vornel::PortType type, juce::uint32 node, juce::uint32 port) const;
    bool isBufferNeededLater (int step, int ignorePort, juce::uint32 node, juce::uint32 port) const;
    void markSlot (Vornel::PortType type, int slot, juce::uint32 owner, juce::uint32 port, int step);
    void markUnusedBuffersFree (int step);

    int getNodeDelay (juce::uint32 node) const;
    void setNodeDelay (juce::uint32 node, int delay);

    void addClear (Vornel::PortType type, int slot);
    void addCopy (Vornel::PortType type, int source, int dest);
    void addDelay (int slot, int delay);

    JUCE_DECLARE_NON_COPYABLE (ProcessorGraphBuilder)
};
} // namespace GraphRender
