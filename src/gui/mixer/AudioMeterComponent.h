#pragma once

#include "gui/mixer/DigitalMeter.h"

/** A DigitalMeter whose bars are drawn from the meter pictures: the unlit one over the whole
    bar, and as much of the lit one as the level reaches, from the quiet end.
*/
class AudioMeterComponent : public Vornel::DigitalMeter
{
public:
    class AudioMeterValue : public Vornel::DigitalMeterValue
    {
    public:
        AudioMeterValue (Vornel::DigitalMeter& meter, bool vertical);
        ~AudioMeterValue() override;

        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        const bool vertical;
        juce::Image lit, unlit;

        // The pictures at the bar's size: a level update then costs two plain copies of pixels
        // instead of two resampled drawings.
        juce::Image litAtSize, unlitAtSize;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioMeterValue)
    };

    AudioMeterComponent (int numChannels, bool horizontal);
    ~AudioMeterComponent() override;

protected:
    std::unique_ptr<Vornel::DigitalMeterValue> createDigitalMeterValue() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioMeterComponent)
};
