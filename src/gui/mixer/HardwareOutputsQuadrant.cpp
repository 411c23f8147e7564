/*
 * Holds the output strips in a vertical-strip container. It saves and restores each strip's link
 * toggle as "strip" children under "strips" in the page state, matched to the strips by position.
 */
#include "gui/mixer/HardwareOutputsQuadrant.h"

#include "gui/mixer/VerticalMixerStrip.h"

namespace
{
const juce::Identifier stripsType ("strips");
const juce::Identifier stripType ("strip");
const juce::Identifier linkedProperty ("linked");
} // namespace

HardwareOutputsQuadrant::HardwareOutputsQuadrant()
    : channelStrips (MixerStripContainer::verticalStrips)
{
    channelStrips.setName ("channelStrips");
    addAndMakeVisible (channelStrips);
    setSize (600, 400);
}

HardwareOutputsQuadrant::~HardwareOutputsQuadrant() = default;

void HardwareOutputsQuadrant::saveStripStates (juce::ValueTree& mixerState)
{
    auto strips = mixerState.getOrCreateChildWithName (stripsType, nullptr);

    // Walks backwards so that removing a child does not shift the ones still to visit; children of
    // other types under "strips" are kept.
    for (int i = strips.getNumChildren(); --i >= 0;)
        if (strips.getChild (i).hasType (stripType))
            strips.removeChild (i, nullptr);

    for (int i = 0; i < channelStrips.getNumStrips(); ++i)
    {
        juce::ValueTree strip (stripType);

        // A strip that is not a VerticalMixerStrip still gets an empty "strip" child, so the
        // positions stay aligned.
        if (auto* output = channelStrips.getStrip<VerticalMixerStrip> (i))
            strip.setProperty (linkedProperty, output->getLinkButton().getToggleState(), nullptr);

        strips.appendChild (strip, nullptr);
    }
}

void HardwareOutputsQuadrant::restoreStripStates (const juce::ValueTree& mixerState)
{
    // With no "strips" child this is an invalid tree with no children, and no link changes.
    const auto strips = mixerState.getChildWithName (stripsType);

    for (int i = 0; i < strips.getNumChildren(); ++i)
        if (auto* output = channelStrips.getStrip<VerticalMixerStrip> (i))
            output->getLinkButton().setToggleState (strips.getChild (i).getProperty (linkedProperty, false), juce::dontSendNotification);
}

void HardwareOutputsQuadrant::resized()
{
    channelStrips.setBounds (getLocalBounds());
}
