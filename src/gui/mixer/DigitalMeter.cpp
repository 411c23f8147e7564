/*
 * Draws per-channel level bars on a piecewise IEC-style scale. The bars are made on the first
 * resized call, one per channel, through createDigitalMeterValue, so a subclass can supply its own
 * bar. Each bar calls getIECScale on this meter to turn its level into pixels. The owner stores
 * values with setValue and then calls repaintMovedBars.
 */
#include "gui/mixer/DigitalMeter.h"

namespace Vornel
{
DigitalMeter::DigitalMeter (int channels, bool isHorizontalMeter)
    : numChannels (channels)
    , horizontal (isHorizontalMeter)
{
    setInterceptsMouseClicks (false, false);
}

DigitalMeter::~DigitalMeter() = default;

std::unique_ptr<DigitalMeterValue> DigitalMeter::createDigitalMeterValue()
{
    return std::make_unique<DigitalMeterValue> (*this);
}

void DigitalMeter::setValue (int channel, float value)
{
    // OwnedArray's operator[] returns null for an index out of range, including every index before
    // the bars exist.
    if (auto* bar = bars[channel])
        bar->setValue (value);
}

void DigitalMeter::repaintMovedBars()
{
    for (auto* bar : bars)
        bar->repaintIfMoved();
}

int DigitalMeter::getIECScale (float dB) const
{
    float f;

    // Piecewise linear and continuous at each knee: -25 dB gives 5 * 0.02 + 0.3 = 0.4, which is 68
    // px on a 170 px scale, and 0 dB gives 1.0, the full scale length.
    if (dB < -70.0f)
        f = 0.0f;
    else if (dB < -60.0f)
        f = (dB + 70.0f) * 0.0025f;
    else if (dB < -50.0f)
        f = (dB + 60.0f) * 0.005f + 0.025f;
    else if (dB < -40.0f)
        f = (dB + 50.0f) * 0.0075f + 0.075f;
    else if (dB < -30.0f)
        f = (dB + 40.0f) * 0.015f + 0.15f;
    else if (dB < -20.0f)
        f = (dB + 30.0f) * 0.02f + 0.3f;
    else
        f = (dB + 20.0f) * 0.025f + 0.5f;

    return (int) (f * scaleLength);
}

void DigitalMeter::resized()
{
    // The bars are built only once, on the first layout, and later layouts only move them.
    if (bars.isEmpty() && numChannels > 0)
    {
        for (int i = 0; i < numChannels; ++i)
            addAndMakeVisible (bars.add (createDigitalMeterValue()));
    }

    scaleLength = 0.85f * (float) (horizontal ? getWidth() : getHeight());

    if (bars.isEmpty())
        return;

    // Whole pixels per bar, with the remainder left empty: 20 px over 3 channels gives 6 px each.
    const auto thickness = (horizontal ? getHeight() : getWidth()) / numChannels;

    for (int i = 0; i < bars.size(); ++i)
    {
        if (horizontal)
            bars[i]->setBounds (0, i * thickness, getWidth(), thickness);
        else
            bars[i]->setBounds (i * thickness, 0, thickness, getHeight());
    }
}
} // namespace Vornel
