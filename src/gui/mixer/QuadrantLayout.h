#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Vornel
{
/** Four components around a centre point: top right, top left, bottom left and bottom right.
    The layout owns what is put in its slots. The centre is held inside the layout, so that no
    quadrant ever gets a negative size however small the layout becomes.
*/
class QuadrantLayout : public juce::Component
{
public:
    enum Quadrant
    {
        topRight = 0,
        topLeft = 1,
        bottomLeft = 2,
        bottomRight = 3
    };

    QuadrantLayout();
    ~QuadrantLayout() override;

    /** Takes ownership (deleting the component the slot held) and shows it. */
    void setQuadrantComponent (Quadrant quadrant, juce::Component* component);

    /** The slot's component, or null. */
    juce::Component* getQauadrantComponent (Quadrant quadrant) const noexcept;

    /** Stores the centre, held inside the layout, and works out the four rectangles from the
        current size. The children keep their places until the next layout.
    */
    void setCenter (int x, int y);

    juce::Point<int> getCenter() const noexcept { return center; }
    juce::Rectangle<int> getQuadrantBounds (Quadrant quadrant) const noexcept { return rectangles[quadrant]; }

    /** Chooses the centre: 160 from the left (0 when narrower than 160) and 160 from the bottom. */
    virtual void updateCenter();

    void resized() override;

private:
    std::unique_ptr<juce::Component> quadrants[4];
    juce::Rectangle<int> rectangles[4];
    juce::Point<int> center;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuadrantLayout)
};
} // namespace Vornel
