/*
 * Builds the application icon as a list of rounded-rectangle layers in a 64-unit square, and turns
 * that one list into either a raster image or SVG text, so both outputs come from the same
 * geometry. layers stacks the tile, the sunken well, a 3 x 3 cell matrix and the tab mark. render
 * fills each layer with a solid colour or a vertical gradient, and toSvg writes the same layers as
 * rect elements, with linear gradients collected in defs.
 */
#include "AppIcon.h"

#include "Palette.h"

namespace
{
using Rect = juce::Rectangle<float>;
using Layer = AppIcon::Layer;

/** A face as the program's controls draw it: an outline, then the gradient one unit inside. */
void addFace (std::vector<Layer>& out, Rect area, float cornerSize, float outline, juce::Colour edge,
              juce::Colour top, juce::Colour bottom)
{
    // The outer layer is solid edge colour; the inner gradient layer is inset by outline, and its
    // corner shrinks by the same amount, never below zero.
    out.push_back ({ area, cornerSize, edge, edge });
    out.push_back ({ area.reduced (outline), juce::jmax (0.0f, cornerSize - outline), top, bottom });
}

juce::String number (float value)
{
    // Two decimals with trailing zeros and any bare point removed: 14.25 stays, 0.50 becomes 0.5,
    // 2.00 becomes 2.
    return juce::String (value, 2).trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
}

/** The colour as SVG attributes: the colour, then its opacity when it has one. */
juce::String svgColour (const juce::String& attribute, const juce::String& opacityAttribute, juce::Colour colour)
{
    // RRGGBB hex without alpha, lowercased; alpha goes into the separate opacity attribute, so
    // white at 0.12 alpha gives #ffffff with opacity 0.12.
    auto text = attribute + "=\"#" + colour.toDisplayString (false).toLowerCase() + "\"";

    if (! colour.isOpaque())
        text << " " << opacityAttribute << "=\"" << number (colour.getFloatAlpha()) << "\"";

    return text;
}
} // namespace

std::vector<Layer> AppIcon::layers()
{
    std::vector<Layer> out;

    // The tile: a raised face, the light catching its upper rim.
    const Rect tile (2.0f, 2.0f, 60.0f, 60.0f);
    addFace (out, tile, 12.0f, 1.5f, Palette::edge, Palette::faceTop, Palette::faceBottom);
    // A thin highlight along the tile's upper rim, solid white at 12% alpha.
    out.push_back ({ Rect (14.0f, 3.5f, 36.0f, 1.0f), 0.5f, juce::Colours::white.withAlpha (0.12f), juce::Colours::white.withAlpha (0.12f) });

    // The matrix sits in a sunken field.
    addFace (out, Rect (9.0f, 9.0f, 46.0f, 43.0f), 6.0f, 1.5f, Palette::edge, Palette::wellTop, Palette::wellBottom);

    // Cells are 10 units with 3.5 between them: columns start at 14.25, 27.75 and 41.25, rows at
    // 13, 26.5 and 40, all inside the well.
    const float cell = 10.0f, gap = 3.5f, first = 14.25f, firstRow = 13.0f;
    const juce::Colour openTop (0xff2c3135), openBottom (0xff23272a);

    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            const Rect area (first + (float) column * (cell + gap), firstRow + (float) row * (cell + gap), cell, cell);

            // Diagonal cells are lit amber with a white line near their top; the others are open
            // cells in dark greys.
            if (row == column)
            {
                addFace (out, area, 2.5f, 1.0f, Palette::amberEdge, Palette::amberTop, Palette::amberBottom);
                out.push_back ({ Rect (area.getX() + 2.5f, area.getY() + 1.0f, cell - 5.0f, 0.75f), 0.0f,
                                 juce::Colours::white.withAlpha (0.4f), juce::Colours::white.withAlpha (0.4f) });
            }
            else
            {
                addFace (out, area, 2.5f, 1.0f, Palette::rim, openTop, openBottom);
            }
        }
    }

    // The chosen tab's mark.
    out.push_back ({ Rect (20.0f, 55.5f, 24.0f, 2.5f), 1.25f, Palette::accent, Palette::accent });
    return out;
}

juce::Image AppIcon::render (int pixelSize)
{
    juce::Image image (juce::Image::ARGB, pixelSize, pixelSize, true);
    juce::Graphics g (image);
    // Maps the 64-unit drawing onto the pixel square, e.g. a scale of 0.25 for 16 pixels.
    g.addTransform (juce::AffineTransform::scale ((float) pixelSize / size));

    for (const auto& layer : layers())
    {
        // Equal top and bottom colours mean a solid fill; otherwise the gradient runs over the
        // layer's own height, as in the SVG.
        if (layer.top == layer.bottom)
            g.setColour (layer.top);
        else
            g.setGradientFill (juce::ColourGradient::vertical (layer.top, layer.area.getY(), layer.bottom, layer.area.getBottom()));

        g.fillRoundedRectangle (layer.area, layer.cornerSize);
    }

    return image;
}

juce::String AppIcon::toSvg()
{
    const auto side = number (size);
    juce::String gradients, shapes;
    // Gradient ids g0, g1 and so on are counted over gradient layers only, in layer order.
    int index = 0;

    for (const auto& layer : layers())
    {
        const auto& a = layer.area;
        juce::String fill;

        if (layer.top == layer.bottom)
        {
            fill = svgColour ("fill", "fill-opacity", layer.top);
        }
        else
        {
            const auto id = "g" + juce::String (index++);
            // userSpaceOnUse makes y1 and y2 icon coordinates, so the gradient spans the layer's
            // own top to bottom, matching render.
            gradients << "    <linearGradient id=\"" << id << "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" << number (a.getY())
                      << "\" x2=\"0\" y2=\"" << number (a.getBottom()) << "\">\n"
                      << "      <stop offset=\"0\" " << svgColour ("stop-color", "stop-opacity", layer.top) << "/>\n"
                      << "      <stop offset=\"1\" " << svgColour ("stop-color", "stop-opacity", layer.bottom) << "/>\n"
                      << "    </linearGradient>\n";
            fill = "fill=\"url(#" + id + ")\"";
        }

        shapes << "  <rect x=\"" << number (a.getX()) << "\" y=\"" << number (a.getY()) << "\" width=\"" << number (a.getWidth())
               << "\" height=\"" << number (a.getHeight()) << "\" rx=\"" << number (layer.cornerSize) << "\" " << fill << "/>\n";
    }

    // The defs element is written even when no layer has a gradient.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           side + "\" height=\"" + side + "\" viewBox=\"0 0 " + side + " " + side + "\">\n" + "  <defs>\n" + gradients + "  </defs>\n" + shapes + "</svg>\n";
}
