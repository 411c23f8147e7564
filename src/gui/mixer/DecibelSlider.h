#pragma once

#include "gui/look/LookAndFeel.h"

/** The mixer's fader: a vertical slider drawn as a picture knob only, since the track is part of
    the picture behind it. Range, style, skew and listeners are the owner's to set.
*/
class DecibelSlider : public juce::Slider
{
public:
    /** Draws the knob "slider_knob" at half its pixel size, centred across the slider and on the
        thumb position, covered by the slider's knob tint where it has one, and nothing else.
    */
    class LookAndFeel : public Quenwave::LookAndFeel
    {
    public:
        explicit LookAndFeel (DecibelSlider& owner);
        ~LookAndFeel() override;

        void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                               float maxSliderPos, const juce::Slider::SliderStyle, juce::Slider&) override;
        void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                         float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle,
                                         juce::Slider&) override;
        void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                    float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle,
                                    juce::Slider&) override;

        /** A quarter of the knob picture's height: half the knob as it is drawn. */
        int getSliderThumbRadius (juce::Slider&) override;

        DecibelSlider& getSlider() const noexcept { return slider; }
        const juce::Image& getKnob() const noexcept { return knob; }

    private:
        DecibelSlider& slider;
        juce::Image knob;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
    };

    explicit DecibelSlider (const juce::String& name);
    ~DecibelSlider() override;

    /** A colour laid over the knob's shape, its alpha saying how much of the picture shows
        through: a fader that moves something else than its neighbours must not look like them.
        Transparent, the default, leaves the picture as it is.
    */
    void setKnobTint (juce::Colour tint);
    juce::Colour getKnobTint() const noexcept { return knobTint; }

private:
    LookAndFeel look;
    juce::Colour knobTint;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DecibelSlider)
};
