#pragma once

#include "gui/look/ResourceButton.h"

/** The program's text button: "button_med_in" / "button_med_out" with its text on top. */
class MediumButton : public ResourceButton
{
public:
    explicit MediumButton (const juce::String& text = {});
    ~MediumButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MediumButton)
};
