#pragma once

#include "gui/look/ResourceButton.h"

/** A small square button ("button_no_text_in" / "button_no_text_out"), for a symbol or a letter. */
class SmallButton : public ResourceButton
{
public:
    explicit SmallButton (const juce::String& name = {});
    ~SmallButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SmallButton)
};
