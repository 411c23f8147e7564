#pragma once

#include "gui/host/GraphEditorBase.h"

/** The graph editor the application shows: plug-in editors open framed as in every plug-in
    window of the host.
*/
class GraphEditorComponent : public GraphEditorBase
{
public:
    explicit GraphEditorComponent (GraphController& controller);
    ~GraphEditorComponent() override;

protected:
    std::unique_ptr<juce::Component> wrapAudioProcessorEditor (std::unique_ptr<juce::Component> editor, GraphNode::Ptr node) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphEditorComponent)
};
