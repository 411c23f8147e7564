/*
 * Draws each program symbol as a filled path in a 24 x 24 box, chosen by id in createIconShape.
 * Lines and rings are turned into filled outlines by stroked, so every returned path can be filled
 * and written out as it is.
 */
#include "IconShapes.h"

namespace
{
// Curved joints and rounded ends; the result is the outline to fill, not the centre line.
juce::Path stroked (const juce::Path& centreLine, float thickness)
{
    juce::Path outline;
    juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (outline, centreLine);
    return outline;
}

juce::Path folderShape()
{
    // A folder with its tab on the upper left.
    juce::Path p;
    p.startNewSubPath (2.0f, 5.5f);
    p.quadraticTo (2.0f, 4.0f, 3.5f, 4.0f);
    p.lineTo (9.0f, 4.0f);
    p.lineTo (11.0f, 6.5f);
    p.lineTo (20.5f, 6.5f);
    p.quadraticTo (22.0f, 6.5f, 22.0f, 8.0f);
    p.lineTo (22.0f, 18.5f);
    p.quadraticTo (22.0f, 20.0f, 20.5f, 20.0f);
    p.lineTo (3.5f, 20.0f);
    p.quadraticTo (2.0f, 20.0f, 2.0f, 18.5f);
    p.closeSubPath();
    return p;
}

juce::Path pluginShape()
{
    // A module with two jacks on each side.
    juce::Path p;
    p.addRoundedRectangle (5.0f, 3.0f, 14.0f, 18.0f, 2.0f);
    for (auto y : { 7.0f, 14.0f })
    {
        p.addRectangle (2.0f, y, 3.0f, 3.0f);
        p.addRectangle (19.0f, y, 3.0f, 3.0f);
    }
    return p;
}

juce::Path powerShape()
{
    juce::Path ring;
    // A ring of radius 8 centred at (12, 13) running from 35 to 325 degrees, leaving a 70-degree
    // gap at the top for the stem.
    ring.addCentredArc (12.0f, 13.0f, 8.0f, 8.0f, 0.0f,
                        juce::degreesToRadians (35.0f), juce::degreesToRadians (325.0f), true);
    auto p = stroked (ring, 2.5f);
    juce::Path stem;
    stem.startNewSubPath (12.0f, 3.0f);
    stem.lineTo (12.0f, 12.0f);
    p.addPath (stroked (stem, 2.5f));
    return p;
}

juce::Path windowShape()
{
    juce::Path frame;
    frame.addRoundedRectangle (3.0f, 4.0f, 18.0f, 16.0f, 2.0f);
    auto p = stroked (frame, 2.0f);
    // The filled title bar overlaps the stroked frame's top edge.
    p.addRectangle (3.0f, 4.0f, 18.0f, 4.5f);
    return p;
}

juce::Path barShape (bool vertical)
{
    juce::Path p;
    p.addRoundedRectangle (3.0f, 10.5f, 18.0f, 3.0f, 1.0f);
    // plus adds the vertical bar; minus is the horizontal bar alone.
    if (vertical)
        p.addRoundedRectangle (10.5f, 3.0f, 3.0f, 18.0f, 1.0f);
    return p;
}
} // namespace

juce::Path createIconShape (Icons::Id id)
{
    switch (id)
    {
        case Icons::folder:
            return folderShape();
        case Icons::plugin:
            return pluginShape();
        case Icons::power:
            return powerShape();
        case Icons::window:
            return windowShape();
        case Icons::plus:
            return barShape (true);
        case Icons::minus:
            return barShape (false);
        // numIcons is a count, not a symbol, and gets an empty path.
        case Icons::numIcons:
            break;
    }

    return {};
}
