#pragma once

#include "engine/graph/GraphProcessor.h"
#include "model/Snapshot.h"

class PluginLoadMarker;
class PluginManager;

/** The engine's root graph, which can be written to a property tree and rebuilt from one: the
    form that the properties file, global snapshots and project files keep.

    A "graph" tree holds a "nodes" child with one "node" tree per node (EngineHelpers) and an
    "arcs" child with one "arc" per connection ("sourceNode", "sourcePort", "destNode", "destPort").
*/
class EngineGraph : public GraphProcessor
{
public:
    EngineGraph();
    ~EngineGraph() override;

    /** The whole graph, nodes in the graph's order, connections in theirs. Invalid when a node
        holds no processor (such a graph cannot be rebuilt). The nodes the last restore left out
        as failed follow, with their connections, as long as their ids are still free.
    */
    juce::ValueTree createValueTree() const;

    /** A node tree marked so names a plug-in that took the program down while it was loading:
        restoring leaves it out of the graph but keeps it, so that the graph's tree still holds it.
    */
    static inline const juce::Identifier failed{ "failed" };

    /** Marks every node of a graph tree whose plug-in is the given one ("plugin" tree) as
        failed; true when it marked any.
    */
    static bool markFailed (juce::ValueTree& graphTree, const juce::ValueTree& pluginTree);

    /** Replaces everything in the graph, the input and output nodes included, by what the tree
        describes, leaving the filtered aspects in their default form. Plug-ins that cannot be
        created are left out, and the connections to them with them. With a marker, each plug-in
        is named in it while it is created.
    */
    void restoreFromValueTree (const juce::ValueTree& tree, PluginManager& plugins,
                               const juce::Array<Snapshot::FilterType>& filters,
                               const PluginLoadMarker* marker = nullptr);

private:
    juce::Array<juce::ValueTree> failedNodes, failedArcs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EngineGraph)
};
