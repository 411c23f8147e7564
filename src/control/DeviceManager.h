#pragma once

#include "control/AudioEngine.h"

/** The audio device manager: it opens the operating system's audio device of the current
    interface and plays the attached engine through it.
*/
class DeviceManager : public juce::AudioDeviceManager
{
public:
    DeviceManager();
    ~DeviceManager() override;

    void createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types) override;

    /** Plays the given engine from now on; no engine closes the audio device. */
    void attach (AudioEngine::Ptr engine);

    /** Reads the device lists of every type again and tells the manager's listeners: an
        interface's audio device comes and goes with the interface, long after the first scan.
    */
    void rescanDevices();

    /** The type that lists an output or input device of this name, or null. */
    juce::AudioIODeviceType* findTypeListing (const juce::String& deviceName);

private:
    struct Private;
    std::unique_ptr<Private> impl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceManager)
};

/** A device type of the interfaces' own driver, where a platform has one; none on Linux. */
juce::AudioIODeviceType* quenwaveCreateAsioDeviceType();
