#include "app/PinLevelMeter.h"
#include "app/EffectsRack.h"
#include "app/OutputPinGains.h"
#include "model/Device.h"
#include "model/Pin.h"
#include "model/Tags.h"

namespace
{
constexpr int levelTimerMilliseconds = 22;

// With nothing to meter (no interface, or no meter on the screen) the timer only looks for
// changes now and then: a tick every 22 ms would wake the program 45 times a second for nothing.
constexpr int idleTimerMilliseconds = 250;

// Meters show silence well above the floor where a gain mutes.
constexpr float meterFloorDecibels = -60.0f;
} // namespace

PinLevelMeter::PinLevelMeter (const EffectsRack& r)
    : rack (r)
{
}

PinLevelMeter::~PinLevelMeter()
{
    stopTimer();
}

void PinLevelMeter::start()
{
    startTimer (metering ? levelTimerMilliseconds : idleTimerMilliseconds);
}

void PinLevelMeter::stop()
{
    const auto wasWriting = metering && isTimerRunning();
    stopTimer();

    if (wasWriting)
        silence();
}

void PinLevelMeter::setMetering (bool shouldMeter)
{
    if (metering == shouldMeter)
        return;

    metering = shouldMeter;

    if (! isTimerRunning())
        return;

    if (metering)
    {
        timerCallback();
    }
    else
    {
        silence();
        startTimer (idleTimerMilliseconds);
    }
}

void PinLevelMeter::timerCallback()
{
    if (beforeEachTick != nullptr)
        beforeEachTick();

    if (metering)
        update();

    const auto interval = metering && hasPins() ? levelTimerMilliseconds : idleTimerMilliseconds;

    if (getTimerInterval() != interval)
        startTimer (interval);
}

void PinLevelMeter::silence()
{
    for (auto* pins : { &inputPins, &outputPins })
        for (auto& pin : *pins)
            pin.setProperty (Tags::level, 0.0, nullptr);
}

void PinLevelMeter::resetPinsFor (const Device& device)
{
    forgetPins();
    device.getPins (inputPins, Pin::kindNames.getReference (0));
    device.getPins (inputPins, Pin::kindNames.getReference (1));
    device.getPins (outputPins, Pin::kindNames.getReference (2));
    device.getPins (outputPins, Pin::kindNames.getReference (3));

    // An interface that arrives while the timer idles gets moving meters at once.
    if (metering && isTimerRunning() && getTimerInterval() != levelTimerMilliseconds && hasPins())
        startTimer (levelTimerMilliseconds);
}

void PinLevelMeter::forgetPins()
{
    inputPins.clearQuick();
    outputPins.clearQuick();
}

void PinLevelMeter::update()
{
    auto* in = rack.audioIn();
    auto* out = rack.audioOut();

    if (in == nullptr || out == nullptr || audioEngine == nullptr)
        return;

    if (outputPins.isEmpty() && currentDevice != nullptr)
        if (const auto device = currentDevice(); device.isValid())
            resetPinsFor (device);

    for (int i = 0; i < inputPins.size(); ++i)
        inputPins.getReference (i).setProperty (Tags::level, static_cast<double> (in->getOutpputRMS (i)), nullptr);

    for (int j = 0; j < outputPins.size(); ++j)
    {
        auto& pin = outputPins.getReference (j);
        double level = 0.0;

        if (! static_cast<bool> (pin.getProperty (Tags::muted, false)))
            level = OutputPinGains::linearGain (pin, meterFloorDecibels) * audioEngine->getInputRMS (j);

        pin.setProperty (Tags::level, level, nullptr);
    }
}
