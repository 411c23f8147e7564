#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace looktest
{
/** A transparent ARGB image of the given size with something painted into it. */
inline juce::Image paintInto (int width, int height, const std::function<void (juce::Graphics&)>& paint,
                              juce::Colour background = juce::Colours::transparentBlack)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (background);
    paint (g);
    return image;
}

/** What a component paints (itself and its children), at its own size. */
inline juce::Image snapshot (juce::Component& component)
{
    return paintInto (component.getWidth(), component.getHeight(),
                      [&] (juce::Graphics& g)
                      { component.paintEntireComponent (g, true); });
}

/** A picture stretched over an area the size of the given image, as the buttons draw it. */
inline juce::Image stretched (const juce::Image& picture, int width, int height)
{
    return paintInto (width, height, [&] (juce::Graphics& g)
                      { g.drawImage (picture, 0, 0, width, height, 0, 0, picture.getWidth(), picture.getHeight()); });
}

inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                return false;

    return true;
}

/** Whether any pixel in the area satisfies the predicate. */
inline bool anyPixel (const juce::Image& image, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& predicate)
{
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (predicate (image.getPixelAt (x, y)))
                return true;

    return false;
}

inline bool isBlank (const juce::Image& image, juce::Rectangle<int> area)
{
    return ! anyPixel (image, area, [] (juce::Colour c)
                       { return c.getAlpha() != 0; });
}

/** The darkest and the brightest pixel in an area, by perceived brightness. */
inline std::pair<juce::Colour, juce::Colour> darkestAndBrightest (const juce::Image& image, juce::Rectangle<int> area)
{
    juce::Colour darkest (0xffffffff), brightest (0xff000000);
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);

            if (c.getPerceivedBrightness() < darkest.getPerceivedBrightness())
                darkest = c;

            if (c.getPerceivedBrightness() > brightest.getPerceivedBrightness())
                brightest = c;
        }

    return { darkest, brightest };
}

/** A mouse event on a component, for calling its mouse handlers directly. */
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::ModifierKeys mods = {}, int clicks = 1, bool dragged = false)
{
    const juce::Point<float> centre = component.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, now, centre, now, clicks, dragged);
}
} // namespace looktest
