#pragma once

#include "engine/graph/GraphNode.h"

#include <juce_gui_basics/juce_gui_basics.h>

class GraphEditorBase;
class PinComponent;

/** One node of the graph editor as a block: its name on a grey body, its input pins along the
    top edge and its output pins along the bottom, one per port in port order. Dragging moves the
    node, a double click shows its plug-in window, and the popup menu removes or disconnects the
    node or shows its editor.
*/
class FilterComponent : public juce::Component
{
public:
    static constexpr int pinSize = 16;

    /** The block menu's items. */
    enum MenuItem
    {
        removeItem = 1,
        disconnectItem = 2,
        showEditorItem = 3,
        showGenericEditorItem = 4,
        embedEditorItem = 5,
        notASubgraphItem = 100
    };

    FilterComponent (GraphEditorBase& canvas, juce::uint32 nodeId);
    ~FilterComponent() override;

    juce::uint32 getNodeId() const noexcept { return nodeId; }
    int getNumInputPins() const noexcept { return numInputs; }
    int getNumOutputPins() const noexcept { return numOutputs; }
    PinComponent* getPin (int port, bool isInput) const;

    /** Follows the node: size, place and pins. False when the node is gone from the graph. */
    bool update();

    juce::PopupMenu createMenu() const;
    void menuItemChosen (int result);

    /** The editor shown inside the block, if any. */
    juce::Component* getEmbeddedEditor() const noexcept { return embeddedEditor.get(); }

    void paint (juce::Graphics&) override;
    void resized() override;
    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    GraphNode::Ptr findNode() const;
    void toggleEmbeddedEditor();

    GraphEditorBase& canvas;
    const juce::uint32 nodeId;
    int numInputs = -1, numOutputs = -1;
    juce::Font font{ 13.0f, juce::Font::bold };
    juce::DropShadowEffect shadow;
    juce::Point<int> originalPosition;
    juce::OwnedArray<PinComponent> pins;

    // The node outlives the editor embedded in the block, which edits its plug-in.
    GraphNode::Ptr embeddedNode;
    std::unique_ptr<juce::Component> embeddedEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterComponent)
};
