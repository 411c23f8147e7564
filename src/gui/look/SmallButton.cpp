/*
 * Builds the square picture button from the no-text pictures, keeping the base's empty text.
 */
#include "gui/look/SmallButton.h"

#include "gui/look/Resources.h"

SmallButton::SmallButton (const juce::String& name)
    : ResourceButton (name, Resources::getImage ("button_no_text_in"), Resources::getImage ("button_no_text_out"))
{
}

SmallButton::~SmallButton() = default;
