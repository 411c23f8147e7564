/*
 * Builds the plug-in window's left panel by putting the routing panel and the meter panel inside
 * width-following viewports and stacking those two viewports with the presets list in a
 * concertina, each section under a header of headerHeight. The first resize tall enough to show
 * all three headers opens the routing section fully; every later resize only refits the
 * concertina.
 */
#include "gui/host/AudioPluginComponentLeftPanel.h"

void AudioPluginComponentLeftPanel::WidthFollowingViewport::resized()
{
    juce::Viewport::resized();

    // Matching the visible width, which leaves out the vertical scrollbar when it is shown, means
    // only vertical overflow can occur; the viewed height stays as the section set it.
    if (auto* viewed = getViewedComponent())
        viewed->setSize (getMaximumVisibleWidth(), viewed->getHeight());
}

AudioPluginComponentLeftPanel::AudioPluginComponentLeftPanel (GraphNode::Ptr n)
    : node (n)
    , routing (n)
    , presets (n)
    , meters (n)
{
    for (auto* viewport : { &routingViewport, &levelsViewport })
    {
        viewport->setScrollBarsShown (true, false);
        viewport->setScrollBarThickness (12);
    }

    // false: the viewports do not own the sections, which are members of this panel.
    routingViewport.setViewedComponent (&routing, false);
    levelsViewport.setViewedComponent (&meters, false);
    presets.setName ("Factory presets");

    // -1 appends, giving the order routing, presets, levels; false keeps the concertina from
    // deleting the members.
    concertina.addPanel (-1, &routingViewport, false);
    concertina.addPanel (-1, &presets, false);
    concertina.addPanel (-1, &levelsViewport, false);

    for (auto* section : { static_cast<juce::Component*> (&routingViewport), static_cast<juce::Component*> (&presets),
                           static_cast<juce::Component*> (&levelsViewport) })
        concertina.setPanelHeaderSize (section, headerHeight);

    // Room beyond the last meter would only be empty.
    concertina.setMaximumPanelSize (&levelsViewport, meters.getHeight());

    addAndMakeVisible (concertina);
}

AudioPluginComponentLeftPanel::~AudioPluginComponentLeftPanel() = default;

void AudioPluginComponentLeftPanel::resized()
{
    concertina.setBounds (getLocalBounds());

    // At first sight the routing has all the room; the other sections open from their headers.
    if (! sectionsSized && getHeight() > 3 * headerHeight)
    {
        // Set once, so later resizes keep whichever sections the user opened; at a height of 60
        // (three headers of 20) nothing opens yet, at 61 the routing does.
        sectionsSized = true;
        concertina.expandPanelFully (&routingViewport, false);
    }
}
