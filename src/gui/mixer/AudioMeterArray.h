#pragma once

#include "gui/mixer/AudioMeterComponent.h"

/** A row or a column of meters, each exactly 14 pixels thick: stacked top to bottom when the
    first meter is horizontal, side by side when it is vertical, each stretched across the whole
    array in the other direction.
*/
class AudioMeterArray : public juce::Component
{
public:
    static constexpr int meterThickness = 14;

    AudioMeterArray();
    ~AudioMeterArray() override;

    /** Takes ownership of the meter, shows it and lays the array out again. */
    void addMeter (AudioMeterComponent* meter);

    int getNumMeters() const noexcept { return meters.size(); }

    /** Null outside the range. */
    AudioMeterComponent* getMeter (int index) const noexcept { return meters[index]; }

    void resized() override;

private:
    juce::OwnedArray<AudioMeterComponent> meters;
    juce::StretchableLayoutManager layout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioMeterArray)
};
