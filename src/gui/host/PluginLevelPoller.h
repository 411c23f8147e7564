#pragma once

#include "engine/graph/GraphNode.h"
#include "gui/mixer/AudioMeterComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Feeds meters from a node's level cells every 60 ms, but only while the component that holds
    the meters is visible with all its parents: a hidden panel costs no timer.
*/
class PluginLevelPoller : private juce::Timer,
                          private juce::ComponentListener
{
public:
    static constexpr int intervalMs = 60;

    PluginLevelPoller (juce::Component& holder, GraphNode::Ptr node);
    ~PluginLevelPoller() override;

    /** Channel c of the meter shows the node's input (or output) channel firstChannel + c. The
        meter is not owned and must outlive the poller or be removed first.
    */
    void addMeter (AudioMeterComponent& meter, bool input, int firstChannel);
    void clearMeters();

    bool isPolling() const noexcept { return isTimerRunning(); }

    /** Reads the levels into the meters now and repaints the bars that moved. */
    void poll();

private:
    struct Feed
    {
        juce::Component::SafePointer<AudioMeterComponent> meter;
        bool input;
        int firstChannel;
    };

    void timerCallback() override { poll(); }
    void componentVisibilityChanged (juce::Component&) override { update(); }
    void componentParentHierarchyChanged (juce::Component&) override;

    void watchParents();
    void update();

    juce::Component& holder;
    GraphNode::Ptr node;
    std::vector<Feed> feeds;
    juce::Array<juce::Component::SafePointer<juce::Component>> watched;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginLevelPoller)
};
