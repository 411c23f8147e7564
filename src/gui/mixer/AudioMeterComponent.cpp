#include "gui/mixer/AudioMeterComponent.h"

#include "gui/look/Resources.h"

AudioMeterComponent::AudioMeterValue::AudioMeterValue (Vornel::DigitalMeter& owner, bool isVertical)
    : Vornel::DigitalMeterValue (owner)
    , vertical (isVertical)
    , lit (Resources::getImage (isVertical ? "meter_on_vrt" : "meter_on_hrz"))
    , unlit (Resources::getImage (isVertical ? "meter_off_vrt" : "meter_off_hrz"))
{
    // The pictures cover the whole bar: the page behind it is not painted again at each level
    // update of a bar.
    setOpaque (true);
}

AudioMeterComponent::AudioMeterValue::~AudioMeterValue() = default;

void AudioMeterComponent::AudioMeterValue::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto atSize = [w, h] (const juce::Image& picture)
    {
        return picture.isValid() && w > 0 && h > 0 ? picture.rescaled (w, h, juce::Graphics::highResamplingQuality) : juce::Image();
    };

    litAtSize = atSize (lit);
    unlitAtSize = atSize (unlit);
}

void AudioMeterComponent::AudioMeterValue::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();

    if (unlitAtSize.isValid())
        g.drawImageAt (unlitAtSize, 0, 0);
    else
        g.fillAll (juce::Colours::black);

    const auto e = juce::jmin (getLitLength(), vertical ? h : w);

    if (e <= 0 || ! litAtSize.isValid())
        return;

    // The lit picture from the quiet end: the bottom of a vertical bar, the left of a
    // horizontal one (two picture pixels per screen pixel on a meter as long as the picture).
    if (vertical)
        g.drawImage (litAtSize, 0, h - e, w, e, 0, h - e, w, e);
    else
        g.drawImage (litAtSize, 0, 0, e, h, 0, 0, e, h);
}

//==============================================================================
AudioMeterComponent::AudioMeterComponent (int channels, bool horizontal)
    : Vornel::DigitalMeter (channels, horizontal)
{
}

AudioMeterComponent::~AudioMeterComponent() = default;

std::unique_ptr<Vornel::DigitalMeterValue> AudioMeterComponent::createDigitalMeterValue()
{
    return std::make_unique<AudioMeterValue> (*this, ! isHorizontal());
}
