#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

class World;

/** The settings window's audio page: the framework's device selector on the program's own device
    manager, so that what is chosen here is the device the whole program plays through. One
    stereo pair each way, MIDI inputs and the MIDI output shown, every option at hand.
*/
class DeviceSettingsPage : public juce::Component
{
public:
    explicit DeviceSettingsPage (World& world);
    ~DeviceSettingsPage() override;

    juce::AudioDeviceSelectorComponent& getSelector() noexcept { return selector; }

    void resized() override;

private:
    juce::AudioDeviceSelectorComponent selector;

    // The selector grows as tall as its controls need, which the page may not be.
    juce::Viewport viewport;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceSettingsPage)
};
