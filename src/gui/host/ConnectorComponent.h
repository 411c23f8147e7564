#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class GraphEditorBase;

/** One connection of the graph editor as a green curve with an arrow, from a source node's
    output pin to a destination node's input pin, always on top of the blocks. A node id of 0
    leaves that end free (while a wire is being drawn). Dragging a wire takes its connection out
    of the graph and lets the end nearer the mouse be put elsewhere.
*/
class ConnectorComponent : public juce::Component,
                           public juce::SettableTooltipClient
{
public:
    explicit ConnectorComponent (GraphEditorBase& canvas);
    ~ConnectorComponent() override;

    void setInput (juce::uint32 sourceNode, int sourcePort);
    void setOutput (juce::uint32 destNode, int destPort);

    juce::uint32 getSourceNode() const noexcept { return sourceNode; }
    int getSourcePort() const noexcept { return sourcePort; }
    juce::uint32 getDestNode() const noexcept { return destNode; }
    int getDestPort() const noexcept { return destPort; }
    bool isDragging() const noexcept { return dragging; }

    /** Moves the free start (or end) to a point of the canvas. */
    void dragStart (juce::Point<float> position);
    void dragEnd (juce::Point<float> position);

    /** Takes the ends from the pins of the attached ends, and fits the bounds around them. */
    void update();

    juce::Point<float> getStartPoint() const noexcept { return start; }
    juce::Point<float> getEndPoint() const noexcept { return end; }

    void paint (juce::Graphics&) override;
    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void resizeToFit();
    void updateTooltip();

    GraphEditorBase& canvas;
    juce::uint32 sourceNode = 0, destNode = 0;
    int sourcePort = 0, destPort = 0;
    juce::Point<float> start, end;
    juce::Path linePath, hitPath;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConnectorComponent)
};
