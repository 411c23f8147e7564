#pragma once

#include "gui/host/AudioMeterPanel.h"
#include "gui/host/AudioPluginPresetsListBox.h"
#include "gui/host/AudioRoutingPluginPanel.h"

/** The left panel of a plug-in's window: three folding sections, "Audio Routing" (the node's
    routing panel, scrolled vertically), "Factory presets" and "Audio Levels".
*/
class AudioPluginComponentLeftPanel : public juce::Component
{
public:
    static constexpr int headerHeight = 20;

    explicit AudioPluginComponentLeftPanel (GraphNode::Ptr node);
    ~AudioPluginComponentLeftPanel() override;

    juce::ConcertinaPanel& getConcertina() noexcept { return concertina; }
    juce::Viewport& getRoutingViewport() noexcept { return routingViewport; }
    AudioRoutingPluginPanel& getRoutingPanel() noexcept { return routing; }
    AudioPluginPresetsListBox& getPresets() noexcept { return presets; }
    AudioMeterPanel& getMeterPanel() noexcept { return meters; }

    void resized() override;

private:
    /** Keeps the viewed component as wide as the view, so that only a vertical scroll is needed. */
    class WidthFollowingViewport : public juce::Viewport
    {
    public:
        using juce::Viewport::Viewport;
        void resized() override;
    };

    // The sections go before the viewports and the concertina that show them, so that they are
    // deleted after them.
    GraphNode::Ptr node;
    AudioRoutingPluginPanel routing;
    AudioPluginPresetsListBox presets;
    AudioMeterPanel meters;
    WidthFollowingViewport routingViewport{ "Audio Routing" };
    WidthFollowingViewport levelsViewport{ "Audio Levels" };
    juce::ConcertinaPanel concertina;
    bool sectionsSized = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPluginComponentLeftPanel)
};
