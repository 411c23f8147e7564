/*
 * A 0 dB button drawn from the "button_0db_in" and "button_0db_out" images.
 */
#include "gui/mixer/DBButton.h"

#include "gui/look/Resources.h"

DBButton::DBButton (const juce::String& name)
    : ResourceButton (name, Resources::getImage ("button_0db_in"), Resources::getImage ("button_0db_out"))
{
}

DBButton::~DBButton() = default;
