/*
 * Draws one port of a graph-editor block and turns presses, drags and releases on it into
 * connector drags on the editor canvas. Node, port, direction and type are fixed at construction,
 * so the canvas can read them back from the pin while a wire is drawn.
 */
#include "gui/host/PinComponent.h"

#include "gui/host/GraphEditorBase.h"

PinComponent::PinComponent (GraphEditorBase& c, juce::uint32 n, int p, bool isIn, Vornel::PortType t, const juce::String& tooltip)
    : canvas (c)
    , nodeId (n)
    , port (p)
    , input (isIn)
    , type (t)
{
    setTooltip (tooltip);
    setSize (16, 16);
}

PinComponent::~PinComponent() = default;

void PinComponent::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    juce::Path shape;
    // The dot is half the pin's size and centred, so on the 16 by 16 pin it spans 4 to 12 each
    // way.
    shape.addEllipse (w * 0.25f, h * 0.25f, w * 0.5f, h * 0.5f);
    // The stem leads to the block: inputs sit on its top edge, outputs on its bottom edge.
    shape.addRectangle (w * 0.4f, input ? h * 0.5f : 0.0f, w * 0.2f, h * 0.5f);

    switch (type)
    {
        case Vornel::PortType::Control:
            g.setColour (juce::Colours::lightblue);
            break;
        case Vornel::PortType::Audio:
            g.setColour (juce::Colours::lightgreen);
            break;
        default:
            g.setColour (juce::Colours::black);
            break;
    }

    g.fillPath (shape);
}

void PinComponent::mouseDown (const juce::MouseEvent& event)
{
    // An input pin passes its node and port as the second pair with zeros as the first, and an
    // output pin does the reverse. This tells the canvas which end of the wire the pin is.
    if (input)
        canvas.beginConnectorDrag (0, 0, nodeId, port, event);
    else
        canvas.beginConnectorDrag (nodeId, port, 0, 0, event);
}

void PinComponent::mouseDrag (const juce::MouseEvent& event)
{
    // Drags and releases are handed to the canvas unchanged.
    canvas.dragConnector (event);
}

void PinComponent::mouseUp (const juce::MouseEvent& event)
{
    canvas.endDraggingConnector (event);
}
