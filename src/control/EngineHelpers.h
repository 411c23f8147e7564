#pragma once

#include "engine/graph/GraphNode.h"
#include "model/Snapshot.h"

class GraphProcessor;
class PluginManager;

/** Conversions of single graph nodes to and from property trees.

    A node tree holds the node's "id", every entry of its property set, its output "gain"
    (linear), a "plugin" child (the plug-in's description, whether it is suspended, and its state
    in Base64) and a copy of the node's "metadata".
*/
struct EngineHelpers
{
    static inline const juce::Identifier node{ "node" };
    static inline const juce::Identifier id{ "id" };
    static inline const juce::Identifier gain{ "gain" };
    static inline const juce::Identifier plugin{ "plugin" };
    static inline const juce::Identifier metadata{ "metadata" };
    static inline const juce::Identifier state{ "state" };
    static inline const juce::Identifier isSuspended{ "isSuspended" };
    static inline const juce::Identifier uiLastX{ "uiLastX" };
    static inline const juce::Identifier uiLastY{ "uiLastY" };

    /** A "plugin" tree of a description: what finds the plug-in again, without state. */
    static juce::ValueTree createPluginTree (const juce::PluginDescription& description);

    /** Do two "plugin" trees name the same plug-in (format, file or identifier, and uid)? */
    static bool isSamePlugin (const juce::ValueTree& a, const juce::ValueTree& b);

    /** The node as a tree of the given type. */
    static juce::ValueTree createValueTreeForNode (const GraphNode& node, const juce::Identifier& type);

    /** Creates the plug-in a node tree describes and adds it to the graph under the stored id.
        Null when the plug-in cannot be created or the graph refuses it.
    */
    static GraphNode::Ptr createNodeFromValueTreeNode (GraphProcessor& graph, const juce::ValueTree& nodeTree,
                                                       PluginManager& plugins,
                                                       const juce::Array<Snapshot::FilterType>& filters);
};
