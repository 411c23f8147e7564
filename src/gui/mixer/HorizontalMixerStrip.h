#pragma once

#include "gui/mixer/PinLevelFollower.h"

/** An input strip: one stereo pair of input pins, named, with a meter per pin that follows the
    pin's "level". It has no controls.
*/
class HorizontalMixerStrip : public juce::Component
{
public:
    HorizontalMixerStrip();
    ~HorizontalMixerStrip() override;

    void setPins (const juce::ValueTree& left, const juce::ValueTree& right);

    const juce::ValueTree& getLeftPin() const noexcept { return leftPin; }
    const juce::ValueTree& getRightPin() const noexcept { return rightPin; }

    juce::Label& getNameLabel() noexcept { return nameLabel; }
    juce::Label& getMeterLabel1() noexcept { return meterLabel1; }
    juce::Label& getMeterLabel2() noexcept { return meterLabel2; }
    AudioMeterComponent& getMeterLeft() noexcept { return meterLeft; }
    AudioMeterComponent& getMeterRight() noexcept { return meterRight; }

    void resized() override;

private:
    juce::ValueTree leftPin, rightPin;

    juce::Label meterLabel1, meterLabel2, nameLabel;
    AudioMeterComponent meterLeft, meterRight;
    PinLevelFollower leftLevel{ meterLeft }, rightLevel{ meterRight };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HorizontalMixerStrip)
};
