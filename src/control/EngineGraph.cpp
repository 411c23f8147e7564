#include "control/EngineGraph.h"

#include "control/EngineHelpers.h"
#include "model/Slugs.h"
#include "model/Tags.h"

namespace
{
const juce::Identifier sourceNodeId ("sourceNode");
const juce::Identifier sourcePortId ("sourcePort");
const juce::Identifier destNodeId ("destNode");
const juce::Identifier destPortId ("destPort");
} // namespace

EngineGraph::EngineGraph() = default;
EngineGraph::~EngineGraph() = default;

juce::ValueTree EngineGraph::createValueTree() const
{
    juce::ValueTree graph (Vornel::Slugs::graph);
    juce::ValueTree nodes (Tags::nodes);

    for (int i = 0; i < getNumNodes(); ++i)
    {
        const auto* node = getNode (i);

        if (node->getProcessor() == nullptr)
            return {};

        const auto nodeTree = EngineHelpers::createValueTreeForNode (*node, EngineHelpers::node);

        if (nodeTree.isValid())
            nodes.appendChild (nodeTree, nullptr);
    }

    graph.appendChild (nodes, nullptr);

    juce::ValueTree arcs (Tags::arcs);

    for (const auto* connection : getConnections())
    {
        juce::ValueTree arc (Tags::arc);
        arc.setProperty (sourceNodeId, (int) connection->sourceNode, nullptr)
            .setProperty (sourcePortId, (int) connection->sourcePort, nullptr)
            .setProperty (destNodeId, (int) connection->destNode, nullptr)
            .setProperty (destPortId, (int) connection->destPort, nullptr);
        arcs.appendChild (arc, nullptr);
    }

    graph.appendChild (arcs, nullptr);
    return graph;
}

void EngineGraph::restoreFromValueTree (const juce::ValueTree& tree, PluginManager& plugins,
                                        const juce::Array<Snapshot::FilterType>& filters)
{
    clear();

    for (const auto& nodeTree : tree.getChildWithName (Tags::nodes))
        if (nodeTree.hasType (EngineHelpers::node))
            EngineHelpers::createNodeFromValueTreeNode (*this, nodeTree, plugins, filters);

    if (filters.contains (Snapshot::filterAudioPatch))
        return;

    for (const auto& arc : tree.getChildWithName (Tags::arcs))
        if (arc.hasType (Tags::arc))
            addConnection ((juce::uint32) (int) arc[sourceNodeId], (juce::uint32) (int) arc[sourcePortId],
                           (juce::uint32) (int) arc[destNodeId], (juce::uint32) (int) arc[destPortId]);

    removeIllegalConnections();
}
