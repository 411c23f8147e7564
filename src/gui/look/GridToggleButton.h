#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A toggle drawn only from the crosspoint pictures, at half their pixel size from (0, 0):
    "grid_button_on" when on or held down, "grid_button_in" under the mouse, else
    "grid_button_out". It starts at half the size of "grid_button_out". A click flips the toggle
    state (without a change notification) before the listeners hear of the click.
*/
class GridToggleButton : public juce::Button
{
public:
    explicit GridToggleButton (const juce::String& name = {});
    ~GridToggleButton() override;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

protected:
    void clicked() override;

private:
    juce::Image on, in, out;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridToggleButton)
};
