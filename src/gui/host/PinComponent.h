#pragma once

#include "engine/graph/PortType.h"

#include <juce_gui_basics/juce_gui_basics.h>

class GraphEditorBase;

/** One port of a block in the graph editor: a dot with a stem towards its block, coloured by the
    port's type. Pressing it starts drawing a wire from it.
*/
class PinComponent : public juce::Component,
                     public juce::SettableTooltipClient
{
public:
    PinComponent (GraphEditorBase& canvas, juce::uint32 nodeId, int port, bool isInput, Vornel::PortType type,
                  const juce::String& tooltip);
    ~PinComponent() override;

    juce::uint32 getNodeId() const noexcept { return nodeId; }
    int getPort() const noexcept { return port; }
    bool isInput() const noexcept { return input; }
    Vornel::PortType getPortType() const noexcept { return type; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    GraphEditorBase& canvas;
    const juce::uint32 nodeId;
    const int port;
    const bool input;
    const Vornel::PortType type;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PinComponent)
};
