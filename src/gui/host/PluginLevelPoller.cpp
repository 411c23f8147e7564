/*
 * Copies a graph node's per-channel input or output RMS levels into registered meters on a timer,
 * and runs that timer only while the holder and all its ancestors are visible. The constructor
 * listens to the holder and each parent, so a visibility change anywhere along that chain calls
 * update(), which starts or stops the timer. A reparenting first moves the listeners onto the new
 * chain. Meters are held by SafePointer, so a deleted meter is skipped rather than read.
 */
#include "gui/host/PluginLevelPoller.h"

PluginLevelPoller::PluginLevelPoller (juce::Component& c, GraphNode::Ptr n)
    : holder (c)
    , node (std::move (n))
{
    watchParents();
    update();
}

PluginLevelPoller::~PluginLevelPoller()
{
    // Listeners are removed only from components that still exist, because the SafePointer of a
    // deleted one reads null.
    stopTimer();

    for (auto& component : watched)
        if (component != nullptr)
            component->removeComponentListener (this);
}

void PluginLevelPoller::addMeter (AudioMeterComponent& meter, bool input, int firstChannel)
{
    feeds.push_back ({ &meter, input, firstChannel });
}

void PluginLevelPoller::clearMeters() { feeds.clear(); }

void PluginLevelPoller::poll()
{
    if (node == nullptr)
        return;

    for (auto& feed : feeds)
    {
        auto* meter = feed.meter.getComponent();

        if (meter == nullptr)
            continue;

        for (int c = 0; c < meter->getNumChannels(); ++c)
        {
            // Example: a feed with firstChannel 2 and a two-channel meter reads node channels 2
            // and 3 into meter channels 0 and 1.
            const auto channel = feed.firstChannel + c;
            meter->setValue (c, feed.input ? node->getInputRMS (channel) : node->getOutpputRMS (channel));
        }

        meter->repaintMovedBars();
    }
}

void PluginLevelPoller::componentParentHierarchyChanged (juce::Component&)
{
    watchParents();
    update();
}

void PluginLevelPoller::watchParents()
{
    for (auto& component : watched)
        if (component != nullptr)
            component->removeComponentListener (this);

    watched.clearQuick();

    // A parent's visibility hides the holder as much as its own, and the framework tells only
    // the listeners of the component whose flag changed.
    for (auto* c = &holder; c != nullptr; c = c->getParentComponent())
    {
        c->addComponentListener (this);
        watched.add (c);
    }
}

void PluginLevelPoller::update()
{
    bool visible = true;

    // The walk stops at the first hidden component, so visible ends up false if any one ancestor
    // is hidden.
    for (auto* c = &holder; c != nullptr && visible; c = c->getParentComponent())
        visible = c->isVisible();

    if (visible && ! isTimerRunning())
        startTimer (intervalMs);
    else if (! visible)
        stopTimer();
}
