#pragma once

#include "gui/mixer/AudioMeterComponent.h"

/** Shows one pin's "level" on a one-channel meter. It listens to the pin's tree itself rather
    than through a value: the engine controller writes every pin's level about 45 times a second,
    and a value would post a message for each of those writes. It does so only while something
    on the screen is registered with it as a level viewer: the mixer page registers for all of
    its followers, and any other place that shows a follower must register too.
*/
class PinLevelFollower : private juce::ValueTree::Listener
{
public:
    explicit PinLevelFollower (AudioMeterComponent& meter);
    ~PinLevelFollower() override;

    /** Follows this pin from now on, showing its level at once. */
    void follow (const juce::ValueTree& pin);

private:
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    AudioMeterComponent& meter;
    juce::ValueTree pin;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PinLevelFollower)
};
