#include "gui/mixer/AudioMeterArray.h"

AudioMeterArray::AudioMeterArray() = default;
AudioMeterArray::~AudioMeterArray() = default;

void AudioMeterArray::addMeter (AudioMeterComponent* meter)
{
    if (meter == nullptr)
        return;

    addAndMakeVisible (meters.add (meter));

    layout.clearAllItems();

    for (int i = 0; i < meters.size(); ++i)
        layout.setItemLayout (i, meterThickness, meterThickness, meterThickness);

    resized();
}

void AudioMeterArray::resized()
{
    if (meters.isEmpty())
        return;

    juce::Array<juce::Component*> components;

    for (auto* meter : meters)
        components.add (meter);

    // The layout manager stretches its last item over whatever is left: give it only the
    // meters' own length, so that the last one stays 14 pixels thick too.
    const bool stacked = meters.getFirst()->isHorizontal();
    const auto length = meterThickness * meters.size();
    layout.layOutComponents (components.getRawDataPointer(), components.size(), 0, 0, stacked ? getWidth() : length,
                             stacked ? length : getHeight(), stacked, true);
}
