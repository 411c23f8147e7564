/*
 * Draws a processing graph as a canvas of FilterComponent blocks and ConnectorComponent wires and
 * keeps them in line with the GraphController. Each change broadcast and each resize run
 * updateComponents, which drops components whose node or connection is gone and adds components
 * for new ones. A wire is made by dragging: beginConnectorDrag takes over a wire or starts one in
 * draggingConnector, dragConnector snaps its loose end to a pin that can connect, and
 * endDraggingConnector asks the controller for the connection. Positions pass to the controller as
 * fractions of the canvas.
 */
#include "gui/host/GraphEditorBase.h"

#include "engine/plugins/PluginManager.h"
#include "gui/host/ConnectorComponent.h"
#include "gui/host/FilterComponent.h"
#include "gui/host/PinComponent.h"
#include "gui/host/PluginWindow.h"
#include "gui/host/PluginWindowPresenter.h"

GraphEditorBase::GraphEditorBase (GraphController& c)
    : controller (c)
{
    // Opaque is true because paint fills the whole area.
    setOpaque (true);
    controller.addChangeListener (this);
}

GraphEditorBase::~GraphEditorBase()
{
    controller.removeChangeListener (this);
    // The wire being dragged is not held in connectors, so it has its own reset.
    draggingConnector.reset();
    connectors.clear();
    filters.clear();
}

//==============================================================================
void GraphEditorBase::updateComponents()
{
    // The loop runs backwards so that removing index i leaves the indices still to visit
    // unchanged.
    for (int i = filters.size(); --i >= 0;)
        if (! filters.getUnchecked (i)->update())
            filters.remove (i);

    for (int i = connectors.size(); --i >= 0;)
    {
        auto* connector = connectors.getUnchecked (i);

        // A wire in the middle of a drag may match no connection yet, so it is neither removed nor
        // updated.
        if (connector->isDragging())
            continue;

        if (controller.getConnectionBetween (connector->getSourceNode(), connector->getSourcePort(), connector->getDestNode(),
                                             connector->getDestPort()) == nullptr)
            connectors.remove (i);
        else
            connector->update();
    }

    for (int i = 0; i < controller.getNumFilters(); ++i)
    {
        const auto node = controller.getNode (i);

        if (node != nullptr && getComponentForFilter (node->nodeId) == nullptr)
        {
            // The node is placed before its block is made, so the block's first update finds a
            // position.
            placeIfUnplaced (*node);
            auto* filter = filters.add (std::make_unique<FilterComponent> (*this, node->nodeId));
            addAndMakeVisible (filter);
            filter->update();
        }
    }

    for (int i = 0; i < controller.getNumConnections(); ++i)
    {
        const auto* connection = controller.getConnection (i);

        if (connection != nullptr && getComponentForConnection (*connection) == nullptr)
        {
            auto* connector = connectors.add (std::make_unique<ConnectorComponent> (*this));
            connector->setInput (connection->sourceNode, (int) connection->sourcePort);
            connector->setOutput (connection->destNode, (int) connection->destPort);
            addAndMakeVisible (connector);
            connector->update();
        }
    }
}

void GraphEditorBase::placeIfUnplaced (GraphNode& node)
{
    const auto x = node.properties.getVarPointer ("x");
    const auto y = node.properties.getVarPointer ("y");

    // A node counts as placed when it has both x and y and at least one of them is non-zero, so a
    // node at exactly (0, 0) is placed again.
    if (x != nullptr && y != nullptr && ((double) *x != 0.0 || (double) *y != 0.0))
        return;

    // In processing order from left to right, on three rows so that neighbours never overlap.
    juce::ReferenceCountedArray<GraphNode> ordered;
    controller.getGraph().getOrderedNodes (ordered);
    // jmax turns a node missing from the order (index -1) into 0. Example: with 4 ordered nodes,
    // the node at index 2 gets x = 3 / 5 = 0.6 and y = 0.2 + 0.3 * 2 = 0.8.
    const auto index = juce::jmax (0, ordered.indexOf (&node));
    controller.setNodePosition ((int) node.nodeId, (index + 1) / (double) (ordered.size() + 1), 0.2 + 0.3 * (index % 3));
}

FilterComponent* GraphEditorBase::getComponentForFilter (juce::uint32 nodeId) const
{
    for (auto* filter : filters)
        if (filter->getNodeId() == nodeId)
            return filter;

    return nullptr;
}

ConnectorComponent* GraphEditorBase::getComponentForConnection (const GraphProcessor::Connection& connection) const
{
    for (auto* connector : connectors)
        if (connector->getSourceNode() == connection.sourceNode && connector->getSourcePort() == (int) connection.sourcePort && connector->getDestNode() == connection.destNode && connector->getDestPort() == (int) connection.destPort)
            return connector;

    return nullptr;
}

PinComponent* GraphEditorBase::findPinAt (juce::Point<int> position) const
{
    // Each block is asked for its child at the point in the block's own coordinates. Only a
    // PinComponent counts, and the first block hit wins.
    for (auto* filter : filters)
        if (auto* pin = dynamic_cast<PinComponent*> (filter->getComponentAt (position - filter->getPosition())))
            return pin;

    return nullptr;
}

bool GraphEditorBase::getPinPosition (juce::uint32 nodeId, int port, bool isInput, juce::Point<float>& position) const
{
    if (auto* filter = getComponentForFilter (nodeId))
    {
        if (auto* pin = filter->getPin (port, isInput))
        {
            // Pins are children of the block, so the block's position is added to the pin's centre
            // to give canvas coordinates.
            position = (filter->getPosition() + pin->getBounds().getCentre()).toFloat();
            return true;
        }
    }

    return false;
}

//==============================================================================
void GraphEditorBase::beginConnectorDrag (juce::uint32 sourceNode, int sourcePort, juce::uint32 destNode, int destPort,
                                          const juce::MouseEvent& event)
{
    // A drag started on a wire's body reports that wire here. A drag from a pin gives null, and a
    // new wire is made.
    auto* wire = dynamic_cast<ConnectorComponent*> (event.originalComponent);

    if (wire == nullptr || wire != draggingConnector.get())
    {
        if (wire != nullptr && connectors.contains (wire))
        {
            // The wire leaves connectors without being deleted. From here draggingConnector owns
            // it and deletes it when the drag ends.
            connectors.removeObject (wire, false);
            draggingConnector.reset (wire);
        }
        else
        {
            draggingConnector = std::make_unique<ConnectorComponent> (*this);
        }
    }

    draggingConnector->setInput (sourceNode, sourcePort);
    draggingConnector->setOutput (destNode, destPort);
    addAndMakeVisible (*draggingConnector);
    draggingConnector->toFront (false);
    draggingConnector->update();

    dragConnector (event);
}

void GraphEditorBase::dragConnector (const juce::MouseEvent& event)
{
    if (draggingConnector == nullptr)
        return;

    draggingConnector->setTooltip ({});

    const auto local = event.getEventRelativeTo (this);
    auto position = local.position;

    if (auto* pin = findPinAt (local.getPosition()))
    {
        auto sourceNode = draggingConnector->getSourceNode();
        auto sourcePort = draggingConnector->getSourcePort();
        auto destNode = draggingConnector->getDestNode();
        auto destPort = draggingConnector->getDestPort();

        // A node id of 0 marks the loose end. The pin fills it only if it is the right kind: an
        // output for a loose source, an input for a loose destination.
        if (sourceNode == 0 && ! pin->isInput())
        {
            sourceNode = pin->getNodeId();
            sourcePort = pin->getPort();
        }
        else if (destNode == 0 && pin->isInput())
        {
            destNode = pin->getNodeId();
            destPort = pin->getPort();
        }

        // The end snaps to the pin only when the controller accepts the completed pair; otherwise
        // it follows the mouse.
        if (controller.canConnect (sourceNode, sourcePort, destNode, destPort))
        {
            getPinPosition (pin->getNodeId(), pin->getPort(), pin->isInput(), position);
            draggingConnector->setTooltip (pin->getTooltip());
        }
    }

    // Only the loose end moves, whether it is the source or the destination.
    if (draggingConnector->getSourceNode() == 0)
        draggingConnector->dragStart (position);
    else
        draggingConnector->dragEnd (position);
}

void GraphEditorBase::endDraggingConnector (const juce::MouseEvent& event)
{
    if (draggingConnector == nullptr)
        return;

    // The position and both ends are copied first, because the reset below deletes the wire.
    const auto position = event.getEventRelativeTo (this).getPosition();
    auto sourceNode = draggingConnector->getSourceNode();
    auto sourcePort = draggingConnector->getSourcePort();
    auto destNode = draggingConnector->getDestNode();
    auto destPort = draggingConnector->getDestPort();

    // The wire may be the component whose mouse-up this is: nothing of it is touched after this.
    draggingConnector.reset();

    auto* pin = findPinAt (position);

    // A drop off any pin, or on a pin of the wrong kind, makes no connection, and the wire is
    // already gone.
    if (pin == nullptr)
        return;

    if (sourceNode == 0)
    {
        if (pin->isInput())
            return;

        sourceNode = pin->getNodeId();
        sourcePort = pin->getPort();
    }
    else
    {
        if (! pin->isInput())
            return;

        destNode = pin->getNodeId();
        destPort = pin->getPort();
    }

    controller.addConnection (sourceNode, sourcePort, destNode, destPort);
}

//==============================================================================
PluginWindow* GraphEditorBase::getOrCreateWindowForNode (GraphNode::Ptr node, bool useGenericEditor)
{
    if (node == nullptr)
        return nullptr;

    // A window already open for the node is returned, whatever kind of editor was asked for.
    if (auto* existing = PluginWindow::getWindowFor (node.get()))
        return existing;

    if (! useGenericEditor)
    {
        // As everywhere in the host, so that a target window shows it in place of another.
        ViewHelpers::presentPluginWindow (node, false);
        // The presenter opens the window itself, so the window is looked up again; the result is
        // null if none was opened.
        return PluginWindow::getWindowFor (node.get());
    }

    auto content = createContainerForNode (node, true);
    return content != nullptr ? PluginWindow::openWindow (std::move (content), node) : nullptr;
}

std::unique_ptr<juce::Component> GraphEditorBase::createContainerForNode (GraphNode::Ptr node, bool useGenericEditor)
{
    if (node == nullptr)
        return nullptr;

    std::unique_ptr<juce::Component> editor;

    if (useGenericEditor)
    {
        // The generic editor is no editor the plug-in hands out, so it may go beside its own.
        auto* processor = node->getProcessor();

        // I/O nodes and subgraphs get no generic editor, so for them the result is null.
        if (processor != nullptr && ! (node->isAudioIONode() || node->isMidiIONode() || node->isSubgraph()))
            editor = std::make_unique<juce::GenericAudioProcessorEditor> (*processor);
    }
    else
    {
        editor = PluginWindow::createEditorFor (*node);
    }

    return editor != nullptr ? wrapAudioProcessorEditor (std::move (editor), node) : nullptr;
}

std::unique_ptr<juce::Component> GraphEditorBase::wrapAudioProcessorEditor (std::unique_ptr<juce::Component> editor, GraphNode::Ptr)
{
    // The editor is returned as it is.
    return editor;
}

//==============================================================================
juce::PopupMenu GraphEditorBase::createCanvasMenu (juce::Array<juce::PluginDescription>& types) const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Plugins");
    // types is an out-parameter, so the menu's result can later be mapped back through this same
    // list.
    types = controller.getPluginManager().availablePlugins().getTypes();
    juce::KnownPluginList::addToMenu (menu, types, juce::KnownPluginList::sortByManufacturer);
    return menu;
}

void GraphEditorBase::canvasMenuItemChosen (int result, const juce::Array<juce::PluginDescription>& types, juce::Point<int> position)
{
    const auto index = juce::KnownPluginList::getIndexChosenByMenu (types, result);

    // A zero-sized canvas is refused because the position is divided by its size. Example: a click
    // at (300, 150) on a 600 by 300 canvas adds the plug-in at (0.5, 0.5).
    if (! juce::isPositiveAndBelow (index, types.size()) || getWidth() <= 0 || getHeight() <= 0)
        return;

    controller.addFilter (&types.getReference (index), position.x / (double) getWidth(), position.y / (double) getHeight());
}

//==============================================================================
void GraphEditorBase::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void GraphEditorBase::resized()
{
    updateComponents();
}

void GraphEditorBase::mouseDown (const juce::MouseEvent& event)
{
    // Only popup clicks on the bare canvas open the menu; clicks on blocks and wires belong to
    // those components.
    if (event.eventComponent != this || ! event.mods.isPopupMenu())
        return;

    // The menu answers after this method has returned, so the types list is shared into the
    // callback. The SafePointer drops the result if the canvas was deleted in the meantime.
    auto types = std::make_shared<juce::Array<juce::PluginDescription>>();
    const auto position = event.getPosition();
    auto menu = createCanvasMenu (*types);
    // A 1 by 1 area at the click point, in screen coordinates, puts the menu at the mouse.
    const juce::Rectangle<int> screenArea (localPointToGlobal (position), localPointToGlobal (position) + juce::Point<int> (1, 1));

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withTargetScreenArea (screenArea),
                        [safe = juce::Component::SafePointer<GraphEditorBase> (this), types, position] (int result)
                        {
                            if (safe != nullptr)
                                safe->canvasMenuItemChosen (result, *types, position);
                        });
}

bool GraphEditorBase::isInterestedInDragSource (const SourceDetails&)
{
    // Any drag is accepted, but a drop only writes its description to the log.
    return true;
}

void GraphEditorBase::itemDropped (const SourceDetails& details)
{
    juce::Logger::writeToLog (details.description.toString());
}

void GraphEditorBase::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Each controller change runs the full sync again.
    updateComponents();
}
