/*
 * Draws and handles one wire of the graph editor. Attached ends take their points from the
 * canvas's pins in update, while free ends are set by dragStart and dragEnd as a wire is drawn.
 * Every change of end points goes through resizeToFit, which moves the bounds around both points
 * and rebuilds two paths in local coordinates: the painted stroke with its mid-way arrow, and a
 * wider stroke used only for hit testing. Dragging the wire takes its connection out of the graph
 * and hands a new drag to the canvas, anchored at the far end.
 */
#include "gui/host/ConnectorComponent.h"

#include "gui/host/FilterComponent.h"
#include "gui/host/GraphEditorBase.h"
#include "gui/host/PinComponent.h"

namespace
{
/** How near an end a press leaves the wire alone, so that the pins under its ends stay reachable. */
constexpr float endClearance = 7.0f;
} // namespace

ConnectorComponent::ConnectorComponent (GraphEditorBase& c)
    : canvas (c)
{
    // Kept on top so the wires stay clickable over the node blocks.
    setAlwaysOnTop (true);
}

ConnectorComponent::~ConnectorComponent() = default;

void ConnectorComponent::setInput (juce::uint32 node, int port)
{
    sourceNode = node;
    sourcePort = port;
}

void ConnectorComponent::setOutput (juce::uint32 node, int port)
{
    destNode = node;
    destPort = port;
}

void ConnectorComponent::dragStart (juce::Point<float> position)
{
    start = position;
    resizeToFit();
}

void ConnectorComponent::dragEnd (juce::Point<float> position)
{
    end = position;
    resizeToFit();
}

void ConnectorComponent::update()
{
    auto first = start, last = end;

    // A node id of 0 leaves that end where the last drag put it.
    if (sourceNode != 0)
        canvas.getPinPosition (sourceNode, sourcePort, false, first);

    if (destNode != 0)
        canvas.getPinPosition (destNode, destPort, true, last);

    // Rebuilds only when an end moved; an empty path forces the first build even if the points
    // never changed.
    if (first != start || last != end || linePath.isEmpty())
    {
        start = first;
        end = last;
        resizeToFit();
    }

    // While dragging, the tooltip is left alone, since its connection has already been removed
    // from the graph.
    if (! dragging)
        updateTooltip();
}

void ConnectorComponent::updateTooltip()
{
    auto describe = [this] (juce::uint32 node, int port, bool isInput)
    {
        auto* filter = canvas.getComponentForFilter (node);
        auto* pin = filter != nullptr ? filter->getPin (port, isInput) : nullptr;
        // A missing block or pin leaves that half of the tooltip empty.
        return pin != nullptr ? filter->getName() + ": " + pin->getTooltip() : juce::String();
    };

    setTooltip (describe (sourceNode, sourcePort, false) + " > " + describe (destNode, destPort, true));
}

void ConnectorComponent::resizeToFit()
{
    // Example: start (10, 50) and end (110, 20) give (10, 20)–(110, 50), expanded by 4 to (6,
    // 16)–(114, 54), which leaves room for the 2.5-wide stroke.
    setBounds (juce::Rectangle<float> (start, end).expanded (4.0f).getSmallestIntegerContainer());

    const auto origin = getPosition().toFloat();
    const auto p1 = start - origin;
    const auto p2 = end - origin;

    juce::Path curve;
    curve.startNewSubPath (p1);
    // The control points sit at a third and two thirds of the vertical distance, straight above or
    // below each end, so the wire leaves and enters its pins vertically.
    curve.cubicTo (p1.x, p1.y + (p2.y - p1.y) * 0.33f, p2.x, p1.y + (p2.y - p1.y) * 0.66f, p2.x, p2.y);

    linePath.clear();
    juce::PathStrokeType (2.5f).createStrokedPath (linePath, curve);

    juce::Path arrow;
    arrow.addTriangle (-4.0f, 5.0f, -4.0f, -5.0f, 4.0f, 0.0f);
    // atan2(dx, dy) measures from the y axis, so halfPi minus it is the wire's angle from the x
    // axis; the arrow, drawn pointing along +x, then points from start to end at the midpoint
    // between them.
    arrow.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi - std::atan2 (p2.x - p1.x, p2.y - p1.y))
                              .translated ((p1.x + p2.x) * 0.5f, (p1.y + p2.y) * 0.5f));
    linePath.addPath (arrow);
    // Non-zero winding makes the arrow and the stroke fill solid where they overlap.
    linePath.setUsingNonZeroWinding (true);

    hitPath.clear();
    // 8 wide against the 2.5 that is drawn, so a press within about 4 pixels of the curve counts
    // as a hit.
    juce::PathStrokeType (8.0f).createStrokedPath (hitPath, curve);

    repaint();
}

void ConnectorComponent::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::green);
    g.fillPath (linePath);
}

bool ConnectorComponent::hitTest (int x, int y)
{
    const juce::Point<float> point ((float) x, (float) y);

    if (! hitPath.contains (point))
        return false;

    const auto onCanvas = point + getPosition().toFloat();
    // A press within endClearance of either end falls through to the pin underneath.
    return onCanvas.getDistanceFrom (start) > endClearance && onCanvas.getDistanceFrom (end) > endClearance;
}

void ConnectorComponent::mouseDown (const juce::MouseEvent&)
{
    // Each press starts undecided, and only real movement turns it into a wire drag.
    dragging = false;
}

void ConnectorComponent::mouseDrag (const juce::MouseEvent& event)
{
    if (dragging)
    {
        canvas.dragConnector (event);
        return;
    }

    if (! event.mouseWasDraggedSinceMouseDown())
        return;

    dragging = true;
    // The connection leaves the graph as soon as the drag begins, before any new end is chosen.
    canvas.getGraphController().removeConnection (sourceNode, sourcePort, destNode, destPort);

    const auto position = event.getEventRelativeTo (&canvas).position;

    // The end nearer the mouse is freed: a press nearer start keeps the destination and lets a new
    // source be drawn.
    if (position.getDistanceFrom (start) < position.getDistanceFrom (end))
        canvas.beginConnectorDrag (0, 0, destNode, destPort, event);
    else
        canvas.beginConnectorDrag (sourceNode, sourcePort, 0, 0, event);
}

void ConnectorComponent::mouseUp (const juce::MouseEvent& event)
{
    // Ending the gesture deletes this wire.
    if (dragging)
        canvas.endDraggingConnector (event);
}
