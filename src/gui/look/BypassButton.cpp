/*
 * A bypass toggle for a graph node's plug-in: a click flips the plug-in's suspended state, and
 * refresh copies that state into the toggle, so the lit red overlay shows while the plug-in is
 * suspended.
 */
#include "gui/look/BypassButton.h"

BypassButton::BypassButton (GraphNode::Ptr n)
    : SmallButton ("bypassButton")
{
    setButtonText ("B");
    setTooltip ("Plugin Bypass");
    setNode (std::move (n));
}

BypassButton::~BypassButton() = default;

void BypassButton::setNode (GraphNode::Ptr newNode)
{
    node = std::move (newNode);
    refresh();
}

void BypassButton::refresh()
{
    auto* plugin = node != nullptr ? node->getAudioPluginInstance() : nullptr;
    // With no node or no plug-in instance, the button shows off.
    setToggleState (plugin != nullptr && plugin->isSuspended(), juce::dontSendNotification);
}

void BypassButton::clicked()
{
    if (auto* plugin = node != nullptr ? node->getAudioPluginInstance() : nullptr)
        plugin->suspendProcessing (! plugin->isSuspended());

    // Refreshing after the flip keeps the toggle in step, even when there was no plug-in to
    // change.
    refresh();
}

void BypassButton::postPaint (juce::Graphics& g, bool, bool)
{
    if (getToggleState())
        paintLitOverlay (g, juce::Colours::red.brighter (0.200006f));
}
