/*
 * Gives the graph editor a starting size of 640 by 360 and frames each plug-in editor it opens in
 * an AudioPluginComponent tied to its node.
 */
#include "gui/host/GraphEditorComponent.h"

#include "gui/host/AudioPluginComponent.h"

GraphEditorComponent::GraphEditorComponent (GraphController& controller)
    : GraphEditorBase (controller)
{
    setSize (640, 360);
}

GraphEditorComponent::~GraphEditorComponent() = default;

std::unique_ptr<juce::Component> GraphEditorComponent::wrapAudioProcessorEditor (std::unique_ptr<juce::Component> editor, GraphNode::Ptr node)
{
    return std::make_unique<AudioPluginComponent> (std::move (editor), node);
}
