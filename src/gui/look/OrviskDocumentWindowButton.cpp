/*
 * Paints a title-bar button as a circle filled with the enclosing window's background colour, then
 * outlined and marked with a path in an ink colour chosen to contrast with that background. While
 * the button is pressed the circle shrinks a little, and the toggle state picks which of the two
 * stored paths is drawn.
 */
#include "gui/look/OrviskDocumentWindowButton.h"

OrviskDocumentWindowButton::OrviskDocumentWindowButton (const juce::String& name, juce::Colour c,
                                                        const juce::Path& normal, const juce::Path& toggled)
    : juce::Button (name)
    , colour (c)
    , normalShape (normal)
    , toggledShape (toggled)
{
}

OrviskDocumentWindowButton::~OrviskDocumentWindowButton() = default;

void OrviskDocumentWindowButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    auto background = juce::Colours::grey;

    // Outside any ResizableWindow the circle stays grey.
    if (auto* window = findParentComponentOfClass<juce::ResizableWindow>())
        background = window->getBackgroundColour();

    const auto cx = (float) getWidth() * 0.5f, cy = (float) getHeight() * 0.5f;
    // A 40 by 20 button gives cx 20, cy 10 and a radius of 10 * 0.65 = 6.5, or 6 while pressed, so
    // the circle always fits the shorter side.
    const auto radius = juce::jmin (cx, cy) * (shouldDrawButtonAsDown ? 0.6f : 0.65f);
    const juce::Rectangle<float> circle (cx - radius, cy - radius, radius * 2.0f, radius * 2.0f);

    g.setColour (background);
    g.fillEllipse (circle);

    // contrasting() moves the stored colour away from the background, so the ink stays readable on
    // a light or a dark window.
    auto ink = background.contrasting (colour, 0.6f);

    if (! isEnabled())
        ink = ink.withAlpha (0.6f);
    else if (shouldDrawButtonAsHighlighted)
        ink = ink.brighter (0.4f);

    g.setColour (ink);
    g.drawEllipse (circle, radius * 0.2f);

    const auto& shape = getToggleState() ? toggledShape : normalShape;
    // The symbol fills 55% of the circle's diameter. Scale-to-fit keeps its proportions and
    // centres it there.
    const auto symbol = circle.withSizeKeepingCentre (radius * 2.0f * 0.55f, radius * 2.0f * 0.55f);
    g.fillPath (shape, shape.getTransformToScaleToFit (symbol, true));
}
