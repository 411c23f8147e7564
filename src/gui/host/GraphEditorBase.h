#pragma once

#include "engine/documents/GraphController.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ConnectorComponent;
class FilterComponent;
class PinComponent;
class PluginWindow;

/** The canvas of the graph editor: one block per node of the controller's graph, one pin per
    port and one wire per connection. Blocks are placed by their nodes' "x" and "y", fractions of
    the canvas's size. Every change the controller announces, and every resize, brings the blocks
    and wires up to date; so does updateComponents() after the graph changed behind the
    controller's back. Message thread only.
*/
class GraphEditorBase : public juce::Component,
                        public juce::DragAndDropTarget,
                        private juce::ChangeListener
{
public:
    static inline const juce::Colour backgroundColour{ 0xff303030 };

    explicit GraphEditorBase (GraphController& controller);
    ~GraphEditorBase() override;

    GraphController& getGraphController() const noexcept { return controller; }

    /** Drops blocks whose node went and wires whose connection went, moves the others, and adds
        blocks and wires for what has none yet.
    */
    void updateComponents();

    FilterComponent* getComponentForFilter (juce::uint32 nodeId) const;
    ConnectorComponent* getComponentForConnection (const GraphProcessor::Connection& connection) const;
    PinComponent* findPinAt (juce::Point<int> position) const;

    int getNumFilterComponents() const noexcept { return filters.size(); }
    FilterComponent* getFilterComponent (int index) const noexcept { return filters[index]; }
    int getNumConnectorComponents() const noexcept { return connectors.size(); }
    ConnectorComponent* getConnectorComponent (int index) const noexcept { return connectors[index]; }
    ConnectorComponent* getDraggingConnector() const noexcept { return draggingConnector.get(); }

    /** The centre of a node's pin, on the canvas; false when the node has no such pin shown. */
    bool getPinPosition (juce::uint32 nodeId, int port, bool isInput, juce::Point<float>& position) const;

    /** The wire-drawing gesture. A node id of 0 leaves that end free; a gesture that starts on a
        wire takes that wire along.
    */
    void beginConnectorDrag (juce::uint32 sourceNode, int sourcePort, juce::uint32 destNode, int destPort, const juce::MouseEvent& event);
    void dragConnector (const juce::MouseEvent& event);
    void endDraggingConnector (const juce::MouseEvent& event);

    /** The node's plug-in window, else a new one with its own editor, or with the generic
        parameter editor when asked for or when it has none of its own. Null when the node can
        show no editor.
    */
    PluginWindow* getOrCreateWindowForNode (GraphNode::Ptr node, bool useGenericEditor);

    /** The node's editor (the generic one when asked for) as wrapAudioProcessorEditor makes it
        fit for a window; null when the node can show none.
    */
    std::unique_ptr<juce::Component> createContainerForNode (GraphNode::Ptr node, bool useGenericEditor);

    /** The canvas menu: the known plug-ins by manufacturer under "Plugins"; the types filled in
        are what its item ids choose from.
    */
    juce::PopupMenu createCanvasMenu (juce::Array<juce::PluginDescription>& types) const;

    /** Adds the plug-in a canvas menu item names, centred at that point of the canvas. */
    void canvasMenuItemChosen (int result, const juce::Array<juce::PluginDescription>& types, juce::Point<int> position);

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

protected:
    /** Gives the editor what it needs around it in a window; the base shows it as it is. */
    virtual std::unique_ptr<juce::Component> wrapAudioProcessorEditor (std::unique_ptr<juce::Component> editor, GraphNode::Ptr node);

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** A node that was never placed (or sits at the very corner, where the rack puts its
        effects) gets a place of its own, so that no block hides another.
    */
    void placeIfUnplaced (GraphNode& node);

    GraphController& controller;
    juce::OwnedArray<FilterComponent> filters;
    juce::OwnedArray<ConnectorComponent> connectors;
    std::unique_ptr<ConnectorComponent> draggingConnector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphEditorBase)
};
