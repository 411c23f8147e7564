#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The settings page's confirm button: the medium button pictures with its text in the roman
    face, dimmed while it is held down and while it is disabled.
*/
class ApplyButton : public juce::Button
{
public:
    explicit ApplyButton (const juce::String& name, const juce::String& text = "Apply");
    ~ApplyButton() override;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Image in, out;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ApplyButton)
};
