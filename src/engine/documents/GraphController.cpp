/*
 * Forwards the user interface's edits to one GraphProcessor and broadcasts a change message after
 * each edit that altered the graph. New nodes are created through the PluginManager, and their
 * editor positions are stored in each node's properties as x and y. Queries pass straight through,
 * with the signed port numbers cast to unsigned ones.
 */
#include "engine/documents/GraphController.h"

#include "engine/plugins/PluginManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The default warning is an asynchronous message box, so addFilter returns without waiting for the
// user.
GraphController::GraphController (GraphProcessor& g, PluginManager& p)
    : showWarning ([] (const juce::String& title, const juce::String& message)
                   { juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message); })
    , graph (g)
    , plugins (p)
{
}

GraphController::~GraphController() = default;

int GraphController::getNumFilters() const noexcept { return graph.getNumNodes(); }
GraphNode::Ptr GraphController::getNode (int index) const noexcept { return graph.getNode (index); }
GraphNode::Ptr GraphController::getNodeForId (juce::uint32 nodeId) const { return graph.getNodeForId (nodeId); }

int GraphController::addFilter (const juce::PluginDescription* description, double x, double y)
{
    if (description == nullptr)
        return -1;

    juce::String error;
    auto processor = plugins.createProcessor (*description, error);
    GraphNode* node = nullptr;

    if (processor != nullptr)
    {
        node = graph.addNode (processor.get());

        // Ownership passes to the graph only once it has accepted the node; otherwise the unique
        // pointer deletes the processor on return.
        if (node != nullptr)
            processor.release();
    }

    if (node == nullptr)
    {
        // A caller may have cleared showWarning, so it is tested before the call.
        if (showWarning != nullptr)
            showWarning ("Couldn't create filter", error);

        return -1;
    }

    // Positions given to addFilter are stored as they are, unlike setNodePosition, which clamps
    // them.
    node->properties.set ("x", x);
    node->properties.set ("y", y);
    sendChangeMessage();
    return (int) node->nodeId;
}

void GraphController::removeFilter (juce::uint32 nodeId)
{
    if (graph.removeNode (nodeId))
        sendChangeMessage();
}

void GraphController::disconnectFilter (juce::uint32 nodeId)
{
    if (graph.disconnectNode (nodeId))
        sendChangeMessage();
}

void GraphController::removeIllegalConnections()
{
    if (graph.removeIllegalConnections())
        sendChangeMessage();
}

void GraphController::setNodePosition (int nodeId, double x, double y)
{
    // Moving a node broadcasts nothing, and an unknown id is ignored.
    if (auto* node = graph.getNodeForId ((juce::uint32) nodeId))
    {
        // Clamped to 0..1: for example, x = 1.3 is stored as 1.0 and x = -0.2 as 0.0.
        node->properties.set ("x", juce::jlimit (0.0, 1.0, x));
        node->properties.set ("y", juce::jlimit (0.0, 1.0, y));
    }
}

void GraphController::getNodePosition (int nodeId, double& x, double& y) const
{
    // Reset first, so an unknown id reports (0, 0).
    x = y = 0.0;

    if (auto* node = graph.getNodeForId ((juce::uint32) nodeId))
    {
        x = (double) node->properties.getWithDefault ("x", 0.0);
        y = (double) node->properties.getWithDefault ("y", 0.0);
    }
}

int GraphController::getNumConnections() const noexcept { return graph.getNumConnections(); }
const GraphProcessor::Connection* GraphController::getConnection (int index) const noexcept { return graph.getConnection (index); }

const GraphProcessor::Connection* GraphController::getConnectionBetween (juce::uint32 sourceNode, int sourcePort,
                                                                         juce::uint32 destNode, int destPort) const
{
    // Ports are cast to unsigned, so -1 reaches the graph as 0xFFFFFFFF.
    return graph.getConnectionBetween (sourceNode, (juce::uint32) sourcePort, destNode, (juce::uint32) destPort);
}

bool GraphController::canConnect (juce::uint32 sourceNode, int sourcePort, juce::uint32 destNode, int destPort) const
{
    return graph.canConnect (sourceNode, (juce::uint32) sourcePort, destNode, (juce::uint32) destPort);
}

bool GraphController::addConnection (juce::uint32 sourceNode, int sourcePort, juce::uint32 destNode, int destPort)
{
    const auto added = graph.addConnection (sourceNode, (juce::uint32) sourcePort, destNode, (juce::uint32) destPort);

    if (added)
        sendChangeMessage();

    return added;
}

void GraphController::removeConnection (int index)
{
    // Unlike the other removals, this one broadcasts whether or not anything was removed.
    graph.removeConnection (index);
    sendChangeMessage();
}

void GraphController::removeConnection (juce::uint32 sourceNode, int sourcePort, juce::uint32 destNode, int destPort)
{
    if (graph.removeConnection (sourceNode, (juce::uint32) sourcePort, destNode, (juce::uint32) destPort))
        sendChangeMessage();
}

void GraphController::clear()
{
    // Broadcasts unconditionally, even for a graph that was already empty.
    graph.clear();
    sendChangeMessage();
}
