#pragma once

#include <juce_graphics/juce_graphics.h>

/** Drawing steps shared by the pictures, in display units (a picture's graphics context is
    scaled so that one display unit is two pixels). Edges sit on whole display units, so the
    pictures stay crisp when drawn at half their pixel size.
*/
class Painter
{
public:
    Painter (juce::Typeface::Ptr regularFace, juce::Typeface::Ptr mediumFace);

    /** The medium face (or the regular one) at a height, with extra letter spacing. */
    juce::Font font (float height, bool medium = true, float extraKerning = 0.0f) const;

    /** Text centred in an area. */
    void text (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float height,
               juce::Colour colour, float extraKerning = 0.0f) const;

    /** A control standing out of the panel: dark outline, a face lit from above. */
    static void raisedFace (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize);

    /** The same control held down: the face darker at the top, as if pushed in. */
    static void pressedFace (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize);

    /** A sunken field (text boxes, selectors, unlit crosspoints) with an outline colour. */
    static void well (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, juce::Colour outline);

    /** A face filled with a vertical gradient inside a one-unit outline. */
    static void face (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize,
                      juce::Colour outline, juce::Colour top, juce::Colour bottom);

    /** A hairline that fades out at both ends: a light line with a dark one beside it. */
    static void etchedLine (juce::Graphics& g, juce::Rectangle<float> area, bool vertical);

    /** Segmented level-meter bar. The zone colour of a segment comes from its position along the
        bar (0 at the quiet end, 1 at the loud end); unlit segments show the zones faintly.
    */
    static void meterBar (juce::Graphics& g, juce::Rectangle<float> area, bool vertical, bool lit,
                          const std::function<juce::Colour (float)>& zoneColour);

    /** The zones of a level meter: green below -12 dB, yellow to -3 dB, red above. */
    static juce::Colour levelZone (float positionAlongBar);

private:
    juce::Typeface::Ptr regular, medium;
};
