#pragma once

#include "control/AudioEngine.h"

#include <juce_events/juce_events.h>

#include <functional>

class Device;
class EffectsRack;

/** The mixer's meters: every 22 ms, the input pins' "level" from the audio input node's meters
    and the output pins' "level" from the player's per-output meters, after the pin's gain and
    mute. The pin lists are cached, since looking the device up on every tick would allocate;
    they are refilled when the device's pins change. Levels are written only while metering
    (something on the screen shows them); otherwise, and without pins (no interface), it ticks
    every 250 ms, for what the owner does before each tick, until both are there again.
    Message thread only.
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

    /** Starts the ticks; stopping them leaves every metered pin silent. */
    void start();
    void stop();

    /** Whether the ticks write levels. Turned on while ticking, it writes fresh levels at once;
        turned off, it leaves the pins silent: a meter shown later must not take a level frozen
        long ago for a live one.
    */
    void setMetering (bool shouldMeter);
    bool isMetering() const noexcept { return metering; }

    /** One tick: writes the levels. Allocates nothing beyond what the property writes do. */
    void update();

    /** Caches the device's input and output pins. */
    void resetPinsFor (const Device& device);

    /** Forgets the cached pins; the next tick asks for the current device again. */
    void forgetPins();

private:
    void timerCallback() override;
    void silence();
    bool hasPins() const noexcept { return ! (inputPins.isEmpty() && outputPins.isEmpty()); }

    const EffectsRack& rack;
    AudioEngine* audioEngine = nullptr;
    juce::Array<juce::ValueTree> inputPins, outputPins;
    bool metering = false;

    JUCE_DECLARE_NON_COPYABLE (PinLevelMeter)
};
