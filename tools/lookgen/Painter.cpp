/*
 * Implements the drawing steps behind the catalogue's pictures, in the caller's display units:
 * fonts and centred text from the two typefaces an instance holds, plus static helpers for control
 * faces, etched rules and meter bars. face draws the outline and gradient, and raisedFace,
 * pressedFace and well call it with their palette colours, the first two then adding a thin
 * highlight or shadow strip. meterBar asks a caller-supplied function for each segment's colour,
 * and levelZone is one such function.
 */
#include "Painter.h"

#include "Palette.h"

Painter::Painter (juce::Typeface::Ptr regularFace, juce::Typeface::Ptr mediumFace)
    : regular (std::move (regularFace))
    , medium (std::move (mediumFace))
{
}

juce::Font Painter::font (float height, bool useMedium, float extraKerning) const
{
    juce::Font f (useMedium ? medium : regular);
    f.setHeight (height);
    f.setExtraKerningFactor (extraKerning);
    return f;
}

void Painter::text (juce::Graphics& g, const juce::String& s, juce::Rectangle<float> area, float height,
                    juce::Colour colour, float extraKerning) const
{
    g.setColour (colour);
    // Text always uses the medium face; the regular face is reached only by calling font with
    // useMedium false.
    g.setFont (font (height, true, extraKerning));
    g.drawText (s, area, juce::Justification::centred, false);
}

void Painter::face (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize,
                    juce::Colour outline, juce::Colour top, juce::Colour bottom)
{
    g.setColour (outline);
    g.fillRoundedRectangle (area, cornerSize);

    // Painting the inset shape over the filled outline leaves a one-unit border; the radius
    // shrinks by one so the curves stay concentric, and jmax keeps it at zero when cornerSize is
    // below one.
    const auto inner = area.reduced (1.0f);
    g.setGradientFill (juce::ColourGradient::vertical (top, inner.getY(), bottom, inner.getBottom()));
    g.fillRoundedRectangle (inner, juce::jmax (0.0f, cornerSize - 1.0f));
}

void Painter::raisedFace (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize)
{
    face (g, area, cornerSize, Palette::edge, Palette::faceTop, Palette::faceBottom);

    // The light catches the upper rim.
    const auto inner = area.reduced (1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.10f));
    // Trimming by cornerSize keeps the strip off the rounded corners: for a 27-wide area with
    // corner 3, the inner spans 1 to 26 and the strip 4 to 23.
    g.fillRect (inner.withHeight (0.5f).reduced (cornerSize, 0.0f));
}

void Painter::pressedFace (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize)
{
    face (g, area, cornerSize, Palette::edge, Palette::pressedTop, Palette::pressedBottom);

    const auto inner = area.reduced (1.0f);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillRect (inner.withHeight (1.0f).reduced (cornerSize * 0.5f, 0.0f));
}

void Painter::well (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, juce::Colour outline)
{
    face (g, area, cornerSize, outline, Palette::wellTop, Palette::wellBottom);
}

void Painter::etchedLine (juce::Graphics& g, juce::Rectangle<float> area, bool vertical)
{
    const auto length = vertical ? area.getHeight() : area.getWidth();
    // Fraction of the length spent fading at each end, at most 10 units: a 200-long line gives
    // 10/200 = 0.05, a 20-long one 5/20 = 0.25.
    const auto fade = juce::jmin (10.0f, length * 0.25f) / length;

    auto paint = [&] (juce::Rectangle<float> strip, juce::Colour colour)
    {
        // The gradient runs along the line, transparent at both ends and fully coloured between
        // fade and 1 - fade.
        juce::ColourGradient gradient (colour.withAlpha (0.0f), strip.getX(), strip.getY(),
                                       colour.withAlpha (0.0f), vertical ? strip.getX() : strip.getRight(),
                                       vertical ? strip.getBottom() : strip.getY(), false);
        gradient.addColour (fade, colour);
        gradient.addColour (1.0 - fade, colour);
        g.setGradientFill (gradient);
        g.fillRect (strip);
    };

    // The dark half goes left or top and the light half right or bottom.
    if (vertical)
    {
        paint (area.withWidth (area.getWidth() * 0.5f), juce::Colour (0xff090a0b));
        paint (area.withTrimmedLeft (area.getWidth() * 0.5f), juce::Colour (0xff353a3f));
    }
    else
    {
        paint (area.withHeight (area.getHeight() * 0.5f), juce::Colour (0xff090a0b));
        paint (area.withTrimmedTop (area.getHeight() * 0.5f), juce::Colour (0xff353a3f));
    }
}

juce::Colour Painter::levelZone (float position)
{
    // Positions on the meter's level scale: 0 dB sits at 0.85 of the bar, -3 dB at 0.786,
    // -12 dB at 0.595.
    if (position >= 0.786f)
        return Palette::meterRed;

    // Boundaries fall into the louder zone: exactly 0.786 is red, exactly 0.595 yellow.
    if (position >= 0.595f)
        return Palette::meterYellow;

    return Palette::meterGreen;
}

void Painter::meterBar (juce::Graphics& g, juce::Rectangle<float> area, bool vertical, bool lit,
                        const std::function<juce::Colour (float)>& zoneColour)
{
    g.setColour (Palette::meterBack);
    g.fillRect (area);

    // Segments two units long with a one-unit gap, counted from the quiet end so that the
    // lowest segment always starts at the same place whatever the bar's length.
    const float length = vertical ? area.getHeight() : area.getWidth();
    const float across = vertical ? area.getWidth() : area.getHeight();
    // At least one unit is left on each side: 14 across gives floor(2.1) = 2, so segments are 10
    // wide.
    const float inset = juce::jmax (1.0f, std::floor (across * 0.15f));

    // With length 136, starts run 1, 4, … 133 (start + 2 must stay within 135), giving 45
    // segments.
    for (float start = 1.0f; start + 2.0f <= length - 1.0f; start += 3.0f)
    {
        // The segment's centre as a fraction of the length; the first segment of a 136 bar is at
        // 2/136 ≈ 0.015.
        const float position = (start + 1.0f) / length;
        auto colour = zoneColour (position);

        if (! lit)
            colour = colour.withMultipliedSaturation (0.55f).withMultipliedBrightness (0.3f);

        juce::Rectangle<float> segment;

        // Vertical bars count up from the bottom, horizontal ones from the left, so the quiet end
        // is bottom or left.
        if (vertical)
            segment = { area.getX() + inset, area.getBottom() - start - 2.0f, across - 2.0f * inset, 2.0f };
        else
            segment = { area.getX() + start, area.getY() + inset, 2.0f, across - 2.0f * inset };

        g.setColour (colour);
        g.fillRect (segment);

        if (lit)
        {
            // A brighter core gives the lit segments a little depth.
            const auto core = vertical ? segment.reduced (segment.getWidth() * 0.3f, 0.0f)
                                       : segment.reduced (0.0f, segment.getHeight() * 0.3f);
            g.setColour (colour.brighter (0.25f).withAlpha (0.6f));
            g.fillRect (core);
        }
    }
}
