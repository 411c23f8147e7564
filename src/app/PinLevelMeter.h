#pragma once

#include "control/AudioEngine.h"

#include <juce_events/juce_events.h>

#include <functional>

class Device;
class EffectsRack;

/** The mixer's meters: every 22 ms, the input pins' "level" from the audio input node's meters
    and the output pins' "level" from the player's per-output meters, after the pin's gain and
    mute. The pin lists are cached, since looking the device up on every tick would allocate;
    they are refilled when the device's pins change. Without pins (no interface) it ticks every
    250 ms until a device brings some. Message thread only.
*/
class PinLevelMeter : private juce::Timer
{
public:
    explicit PinLevelMeter (const EffectsRack& rack);
    ~PinLevelMeter() override;

    void setEngine (AudioEngine* engine) noexcept { audioEngine = engine; }

    /** Where the pins come from when the cached lists are empty. */
    std::function<Device()> currentDevice;

    /** Called on every tick before the levels are written. */
    std::function<void()> beforeEachTick;

    void start();
    void stop();

    /** One tick: writes the levels. Allocates nothing beyond what the property writes do. */
    void update();

    /** Caches the device's input and output pins. */
    void resetPinsFor (const Device& device);

    /** Forgets the cached pins; the next tick asks for the current device again. */
    void forgetPins();

private:
    void timerCallback() override;

    const EffectsRack& rack;
    AudioEngine* audioEngine = nullptr;
    juce::Array<juce::ValueTree> inputPins, outputPins;

    JUCE_DECLARE_NON_COPYABLE (PinLevelMeter)
};
