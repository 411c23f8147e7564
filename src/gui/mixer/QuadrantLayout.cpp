/*
 * Splits the component into four rectangles around a centre point and sets each owned child to its
 * rectangle on every resize; updateCenter picks the centre, and setCenter clamps it and works out
 * the rectangles.
 */
#include "gui/mixer/QuadrantLayout.h"

namespace Vornel
{
QuadrantLayout::QuadrantLayout()
{
    setSize (100, 100);
}

QuadrantLayout::~QuadrantLayout() = default;

void QuadrantLayout::setQuadrantComponent (Quadrant quadrant, juce::Component* component)
{
    // Ownership is taken before the slot is cleared, so the assignment below deletes the component
    // the slot held.
    std::unique_ptr<juce::Component> owned (component);

    if (quadrants[quadrant] != nullptr)
        removeChildComponent (quadrants[quadrant].get());

    quadrants[quadrant] = std::move (owned);

    if (component != nullptr)
        addAndMakeVisible (component);
}

juce::Component* QuadrantLayout::getQauadrantComponent (Quadrant quadrant) const noexcept
{
    return quadrants[quadrant].get();
}

void QuadrantLayout::setCenter (int x, int y)
{
    const auto w = getWidth(), h = getHeight();

    // A layout smaller than its content would otherwise give the top or left quadrants a
    // negative size and push the others out of it.
    center = { juce::jlimit (0, juce::jmax (0, w), x), juce::jlimit (0, juce::jmax (0, h), y) };

    const auto cx = center.x, cy = center.y;
    rectangles[topRight] = { cx, 0, w - cx, cy };
    rectangles[topLeft] = { 0, 0, cx, cy };
    rectangles[bottomLeft] = { 0, cy, cx, h - cy };
    rectangles[bottomRight] = { cx, cy, w - cx, h - cy };
}

void QuadrantLayout::updateCenter()
{
    // For 400 by 300 the centre is (160, 140); a width of 100 puts x at 0, and a height under 160
    // puts y at 0.
    setCenter (getWidth() < 160 ? 0 : 160, juce::jmax (0, getHeight() - 160));
}

void QuadrantLayout::resized()
{
    updateCenter();

    for (int i = 0; i < 4; ++i)
        if (quadrants[i] != nullptr)
            quadrants[i]->setBounds (rectangles[i]);
}
} // namespace Vornel
