/*
 * Holds the input strips in a horizontal-strip container that fills the quadrant, and asks for
 * three strips at construction.
 */
#include "gui/mixer/HardwareInputsQuadrant.h"

HardwareInputsQuadrant::HardwareInputsQuadrant()
    : channelStrips (MixerStripContainer::horizontalStrips)
{
    channelStrips.setName ("channelStrips");
    channelStrips.setNumStrips (3);
    addAndMakeVisible (channelStrips);
    setSize (600, 400);
}

HardwareInputsQuadrant::~HardwareInputsQuadrant() = default;

void HardwareInputsQuadrant::resized()
{
    channelStrips.setBounds (getLocalBounds());
}
