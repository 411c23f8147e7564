#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** The input level of the audio device manager as a bar beside the input box. It polls the level
    every 50 ms while it is showing and repaints only when the level moved by more than 0.005, so
    a steady input costs no painting.
*/
class SimpleDeviceManagerInputLevelMeter : public juce::Component,
                                           public juce::Timer
{
public:
    explicit SimpleDeviceManagerInputLevelMeter (juce::AudioDeviceManager& manager);
    ~SimpleDeviceManagerInputLevelMeter() override;

    void timerCallback() override;
    void paint (juce::Graphics& g) override;

    /** The level the bar shows (linear amplitude). */
    float getLevel() const noexcept { return level; }

protected:
    /** Called by the timer when the level moved by more than the step, and only then: asks for
        the bar to be drawn at the new level. A window's own paints (exposes) never come here.
    */
    virtual void repaintForLevel();

private:
    juce::AudioDeviceManager& manager;
    juce::AudioDeviceManager::LevelMeter::Ptr inputLevelGetter;
    float level = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleDeviceManagerInputLevelMeter)
};
