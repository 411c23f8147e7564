#include "gui/mixer/MuteButton.h"

#include "gui/look/Resources.h"

MuteButton::MuteButton (const juce::String& name)
    : ResourceButton (name, Resources::getImage ("button_m_in"), Resources::getImage ("button_m_out"))
{
}

MuteButton::~MuteButton() = default;

void MuteButton::postPaint (juce::Graphics& g, bool, bool)
{
    if (getToggleState())
        paintLitOverlay (g, juce::Colours::red.brighter (0.200006f));
}
