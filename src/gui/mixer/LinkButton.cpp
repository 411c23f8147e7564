/*
 * A stereo link button drawn from two images, with a green overlay painted over it while its
 * toggle state is on.
 */
#include "gui/mixer/LinkButton.h"

#include "gui/look/Resources.h"

LinkButton::LinkButton (const juce::String& name)
    : ResourceButton (name, Resources::getImage ("link_button_in"), Resources::getImage ("link_button_out"))
{
}

LinkButton::~LinkButton() = default;

void LinkButton::postPaint (juce::Graphics& g, bool, bool)
{
    if (getToggleState())
        paintLitOverlay (g, juce::Colours::lightgreen.brighter (0.900006f));
}
