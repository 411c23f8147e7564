#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The application's icon for the desktop's menus and docks: a raised tile holding a small
    crosspoint matrix whose diagonal is lit, as the mixer shows a straight routing, with the
    chosen tab's blue mark under it. It is made of flat layers only (rounded rectangles filled
    with a vertical gradient), so the same layers give both the PNG sizes and the SVG.
*/
class AppIcon
{
public:
    /** The icon's square in drawing units; every layer lies inside it. */
    static constexpr float size = 64.0f;

    struct Layer
    {
        juce::Rectangle<float> area;
        float cornerSize = 0.0f;
        juce::Colour top, bottom;
    };

    /** The layers, back to front. */
    static std::vector<Layer> layers();

    /** The icon at a square pixel size, transparent around the tile. */
    static juce::Image render (int pixelSize);

    /** The icon as a standalone SVG document. */
    static juce::String toSvg();
};
