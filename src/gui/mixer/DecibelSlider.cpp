/*
 * Draws the mixer fader as a picture knob only. DecibelSlider installs its own nested LookAndFeel,
 * which keeps a reference back to the slider so the thumb painter can read the knob tint. The
 * framework's linear slider drawing calls the empty background painter and then the thumb painter.
 * The look must be detached in the slider's destructor, before the member holding it is destroyed.
 */
#include "gui/mixer/DecibelSlider.h"

#include "gui/look/Resources.h"

DecibelSlider::LookAndFeel::LookAndFeel (DecibelSlider& owner)
    : slider (owner)
    , knob (Resources::getImage ("slider_knob"))
{
}

DecibelSlider::LookAndFeel::~LookAndFeel() = default;

void DecibelSlider::LookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                   float minSliderPos, float maxSliderPos,
                                                   const juce::Slider::SliderStyle style, juce::Slider& s)
{
    // The framework's own order: background, then the thumb, which both land here.
    juce::LookAndFeel_V3::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, s);
}

void DecibelSlider::LookAndFeel::drawLinearSliderBackground (juce::Graphics&, int, int, int, int, float, float, float,
                                                             const juce::Slider::SliderStyle, juce::Slider&)
{
}

void DecibelSlider::LookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int, int, int width, int, float sliderPos,
                                                        float, float, const juce::Slider::SliderStyle, juce::Slider&)
{
    // Without the picture, nothing is drawn.
    if (! knob.isValid())
        return;

    // The picture is drawn at half size, so subtracting a quarter of its width and height centres
    // it: a 40 by 60 picture on a 20 px slider lands at left 0, 30 px tall, with its top at
    // sliderPos - 15.
    const auto left = width / 2 - knob.getWidth() / 4;
    const auto top = juce::roundToInt (sliderPos) - knob.getHeight() / 4;
    g.drawImage (knob, left, top, knob.getWidth() / 2, knob.getHeight() / 2, 0, 0, knob.getWidth(), knob.getHeight());

    if (const auto tint = slider.getKnobTint(); ! tint.isTransparent())
    {
        g.setColour (tint);
        // Passing true fills the picture's alpha shape with the tint instead of copying its
        // pixels, so the colour follows the knob's outline.
        g.drawImage (knob, left, top, knob.getWidth() / 2, knob.getHeight() / 2, 0, 0, knob.getWidth(), knob.getHeight(), true);
    }
}

int DecibelSlider::LookAndFeel::getSliderThumbRadius (juce::Slider&)
{
    return knob.getHeight() / 4;
}

//==============================================================================
DecibelSlider::DecibelSlider (const juce::String& name)
    : juce::Slider (name)
    , look (*this)
{
    // The look was built from *this in the member list and keeps only the reference; installing it
    // here makes the slider draw through it.
    setLookAndFeel (&look);
}

DecibelSlider::~DecibelSlider()
{
    // Detached first, since the look member is destroyed after this body runs and the slider must
    // not keep pointing at it.
    setLookAndFeel (nullptr);
}

void DecibelSlider::setKnobTint (juce::Colour tint)
{
    // Setting the same tint again causes no repaint.
    if (tint == knobTint)
        return;

    knobTint = tint;
    repaint();
}
