#pragma once

#include "Painter.h"

#include <functional>
#include <vector>

/** One picture of the program: its resource name (without "_png"), its pixel size and the size
    it is drawn at on screen, and the code that draws it in display units.
*/
struct Picture
{
    juce::String name;
    int pixelWidth = 0, pixelHeight = 0;
    float width = 0.0f, height = 0.0f;
    std::function<void (juce::Graphics&, const Painter&)> draw;

    /** The picture at its pixel size, transparent where nothing is drawn. */
    juce::Image render (const Painter& painter) const;
};

/** Every picture, in name order. */
std::vector<Picture> createPictureCatalogue();
