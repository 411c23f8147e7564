#pragma once

#include "engine/graph/GraphProcessor.h"

#include <juce_events/juce_events.h>

#include <functional>

class PluginManager;

/** The editing front of one graph for the user interface: adds plug-ins as nodes with an editor
    position, removes and disconnects them, manages connections, and announces every change that
    happened to its listeners. Message thread only.
*/
class GraphController : public juce::ChangeBroadcaster
{
public:
    GraphController (GraphProcessor& graph, PluginManager& plugins);
    ~GraphController() override;

    GraphProcessor& getGraph() const noexcept { return graph; }
    PluginManager& getPluginManager() const noexcept { return plugins; }

    int getNumFilters() const noexcept;
    GraphNode::Ptr getNode (int index) const noexcept;
    GraphNode::Ptr getNodeForId (juce::uint32 nodeId) const;

    /** Creates the plug-in and adds it at (x, y), fractions of the editor's size. The new node's
        id, or -1 (after a warning that names the format's error) when it cannot be created.
    */
    int addFilter (const juce::PluginDescription* description, double x, double y);
    void removeFilter (juce::uint32 nodeId);
    void disconnectFilter (juce::uint32 nodeId);
    void removeIllegalConnections();

    /** Positions are fractions of the editor's size, kept within 0 to 1. */
    void setNodePosition (int nodeId, double x, double y);
    void getNodePosition (int nodeId, double& x, double& y) const;

    int getNumConnections() const noexcept;
    const GraphProcessor::Connection* getConnection (int index) const noexcept;
    const GraphProcessor::Connection* getConnectionBetween (juce::uint32 sourceNode, int sourcePort,
                                                            juce::uint32 destNode, int destPort) const;
    bool canConnect (juce::uint32 sourceNode, int sourcePort, juce::uint32 destNode, int destPort) const;
    bool addConnection (juce::uint32 sourceNode, int sourcePort, juce::uint32 destNode, int destPort);
    void removeConnection (int index);
    void removeConnection (juce::uint32 sourceNode, int sourcePort, juce::uint32 destNode, int destPort);

    /** Removes every node and connection. */
    void clear();

    /** Shows a warning to the user; replaceable, so that a caller without a screen can keep it. */
    std::function<void (const juce::String& title, const juce::String& message)> showWarning;

private:
    GraphProcessor& graph;
    PluginManager& plugins;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphController)
};
