/*
 * Writes the root graph to a "graph" tree and rebuilds it from one, carrying nodes marked failed
 * along. A restore keeps failed node trees, and the arcs touching them, aside instead of creating
 * them, and the next createValueTree writes them back, so a mark survives save after save.
 * markFailed is static and edits a stored tree before it is restored.
 */
#include "control/EngineGraph.h"

#include "control/EngineHelpers.h"
#include "control/PluginLoadMarker.h"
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

        // One node without a processor invalidates the whole tree; callers then keep what they
        // stored before.
        if (node->getProcessor() == nullptr)
            return {};

        const auto nodeTree = EngineHelpers::createValueTreeForNode (*node, EngineHelpers::node);

        if (nodeTree.isValid())
            nodes.appendChild (nodeTree, nullptr);
    }

    // A failed node whose id a live node now holds is dropped, as is a second failed copy of an
    // id.
    juce::Array<int> ids;

    for (const auto& node : nodes)
        ids.add (node[EngineHelpers::id]);

    for (const auto& node : failedNodes)
    {
        if (ids.contains (node[EngineHelpers::id]))
            continue;

        ids.add (node[EngineHelpers::id]);
        nodes.appendChild (node.createCopy(), nullptr);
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

    // Kept only when both ends were written; arcs between live nodes already came from the
    // connections.
    for (const auto& arc : failedArcs)
        if (ids.contains (arc[sourceNodeId]) && ids.contains (arc[destNodeId]))
            arcs.appendChild (arc.createCopy(), nullptr);

    graph.appendChild (arcs, nullptr);
    return graph;
}

bool EngineGraph::markFailed (juce::ValueTree& graphTree, const juce::ValueTree& pluginTree)
{
    bool marked = false;

    // Each child is a handle on the shared tree, so setting a property here edits graphTree
    // itself.
    for (auto node : graphTree.getChildWithName (Tags::nodes))
    {
        // Every node of the same format, file and uid is marked, not only the first.
        if (EngineHelpers::isSamePlugin (node.getChildWithName (EngineHelpers::plugin), pluginTree))
        {
            node.setProperty (failed, true, nullptr);
            marked = true;
        }
    }

    return marked;
}

void EngineGraph::restoreFromValueTree (const juce::ValueTree& tree, PluginManager& plugins,
                                        const juce::Array<Snapshot::FilterType>& filters,
                                        const PluginLoadMarker* marker)
{
    // The failed lists are reset along with the graph, so only this tree's marks are carried.
    clear();
    failedNodes.clearQuick();
    failedArcs.clearQuick();
    juce::Array<int> failedIds;

    for (const auto& nodeTree : tree.getChildWithName (Tags::nodes))
    {
        if (! nodeTree.hasType (EngineHelpers::node))
            continue;

        if (static_cast<bool> (nodeTree[failed]))
        {
            // Its id stays its own: the tree still holds it, and so may its connections.
            failedNodes.add (nodeTree.createCopy());
            failedIds.add (nodeTree[EngineHelpers::id]);
            takeNodeIdsUpTo ((juce::uint32) (int) nodeTree[EngineHelpers::id]);
            continue;
        }

        // The marker names the node until creation returns, so a process that ends inside it
        // leaves the name for the next restore.
        if (marker != nullptr)
            marker->loading (nodeTree);

        EngineHelpers::createNodeFromValueTreeNode (*this, nodeTree, plugins, filters);

        if (marker != nullptr)
            marker->loaded();
    }

    // With the audio patch filtered no arc is read, so failedArcs stays empty and failed nodes are
    // later written without their arcs.
    if (filters.contains (Snapshot::filterAudioPatch))
        return;

    for (const auto& arc : tree.getChildWithName (Tags::arcs))
    {
        if (! arc.hasType (Tags::arc))
            continue;

        // For example, an arc from node 3 to a failed node 5 is kept aside, not connected.
        if (failedIds.contains (arc[sourceNodeId]) || failedIds.contains (arc[destNodeId]))
        {
            failedArcs.add (arc.createCopy());
            continue;
        }

        addConnection ((juce::uint32) (int) arc[sourceNodeId], (juce::uint32) (int) arc[sourcePortId],
                       (juce::uint32) (int) arc[destNodeId], (juce::uint32) (int) arc[destPortId]);
    }

    removeIllegalConnections();
}
