#pragma once

#include "engine/graph/GraphProcessor.h"
#include "model/Snapshot.h"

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
        holds no processor (such a graph cannot be rebuilt).
    */
    juce::ValueTree createValueTree() const;

    /** Replaces everything in the graph, the input and output nodes included, by what the tree
        describes, leaving the filtered aspects in their default form. Plug-ins that cannot be
        created are left out, and the connections to them with them.
    */
    void restoreFromValueTree (const juce::ValueTree& tree, PluginManager& plugins,
                               const juce::Array<Snapshot::FilterType>& filters);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EngineGraph)
};
