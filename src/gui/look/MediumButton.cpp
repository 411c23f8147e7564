/*
 * Builds the medium picture button, then sets the text again because the ResourceButton
 * constructor clears it.
 */
#include "gui/look/MediumButton.h"

#include "gui/look/Resources.h"

MediumButton::MediumButton (const juce::String& text)
    : ResourceButton (text, Resources::getImage ("button_med_in"), Resources::getImage ("button_med_out"))
{
    setButtonText (text);
}

MediumButton::~MediumButton() = default;
