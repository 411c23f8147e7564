/*
 * Holds one bar's level, which its meter's scale turns into a lit length; repaintIfMoved compares
 * that length with the last one it repainted.
 */
#include "gui/mixer/DigitalMeterValue.h"

#include "gui/mixer/DigitalMeter.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace Vornel
{
DigitalMeterValue::DigitalMeterValue (DigitalMeter& owner)
    : meter (owner)
{
    setInterceptsMouseClicks (false, false);
}

DigitalMeterValue::~DigitalMeterValue() = default;

int DigitalMeterValue::getIECScale (float dB) const
{
    return meter.getIECScale (dB);
}

int DigitalMeterValue::getLitLength() const
{
    // Silence maps to -60 dB rather than minus infinity, and levels above full scale clamp to 0
    // dB, so a value of 0 still lights 0.075 of the scale.
    const auto dB = juce::jmin (0.0f, juce::Decibels::gainToDecibels (value, -60.0f));
    return getIECScale (dB);
}

bool DigitalMeterValue::repaintIfMoved()
{
    const auto length = getLitLength();

    // requestedLength starts at -1, which no computed length equals, so the first call always
    // repaints.
    if (length == requestedLength)
        return false;

    requestedLength = length;
    repaint();
    return true;
}
} // namespace Vornel
