#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A title-bar button of a document window: a circle in the window's background colour with an
    outline and a symbol (the toggled symbol while toggled) in a colour that stands out from it.
*/
class OrviskDocumentWindowButton : public juce::Button
{
public:
    OrviskDocumentWindowButton (const juce::String& name, juce::Colour colour,
                                const juce::Path& normalShape, const juce::Path& toggledShape);
    ~OrviskDocumentWindowButton() override;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Colour colour;
    juce::Path normalShape, toggledShape;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrviskDocumentWindowButton)
};
