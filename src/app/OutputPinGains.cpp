/*
 * Sends a device's output-pin "gain" and "muted" values to matching input channels of the rack's
 * audio output node, for example from property-change callbacks or, via applyAll, for a whole
 * device at once.
 */
#include "app/OutputPinGains.h"
#include "app/EffectsRack.h"
#include "device/TarvexDriverClient.h"
#include "model/Device.h"
#include "model/Pin.h"
#include "model/Slugs.h"
#include "model/Tags.h"

#include <cmath>

OutputPinGains::OutputPinGains (const EffectsRack& r)
    : rack (r)
{
}

float OutputPinGains::linearGain (const juce::ValueTree& pin, float floorDecibels)
{
    const auto decibels = static_cast<float> (Pin::gainInDecibels (pin));
    // For example, -6 dB gives 10^(-0.3), about 0.501; anything at or below the floor gives
    // exactly 0.
    return decibels > floorDecibels ? std::pow (10.0f, decibels * 0.05f) : 0.0f;
}

void OutputPinGains::apply (const juce::ValueTree& pin, const juce::Identifier& property) const
{
    if (property != Tags::gain && property != Tags::muted)
        return;

    // Only pins whose grandparent is a device tree count, so a pin outside a device's "pins" child
    // is skipped.
    if (! pin.hasType (Tags::pin) || ! pin.getParent().getParent().hasType (Tags::device))
        return;

    auto* out = rack.audioOut();

    if (out == nullptr)
        return;

    const auto kind = pin.getProperty (Vornel::Slugs::type).toString();
    int channel = pin.getProperty (Tags::pinNumber, -1);

    // Pins of kind 3 are moved by their device's virtual channel offset, pins of kind 2 keep their
    // number, and every other kind is ignored.
    if (kind == Pin::kindNames.getReference (3))
    {
        const auto deviceId = static_cast<int> (Device (pin.getParent().getParent(), false).getIdInt64());
        channel += TarvexDriverClient::getVirtualChannelOffset (static_cast<TarvexDriverClient::DeviceId> (deviceId));
    }
    else if (kind != Pin::kindNames.getReference (2))
    {
        return;
    }

    // A pin without "pinNumber" reads as -1 here and is skipped.
    if (channel < 0)
        return;

    if (property == Tags::gain)
        out->setInputGain (channel, linearGain (pin, -100.0f));
    else
        out->setInputMuted (channel, pin.getProperty (Tags::muted, false));
}

void OutputPinGains::applyAll (const Device& device) const
{
    if (! device.isValid())
        return;

    for (const auto& pin : device.node().getChildWithName (Tags::pins))
    {
        apply (pin, Tags::gain);
        apply (pin, Tags::muted);
    }
}
