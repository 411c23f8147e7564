#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Vornel
{
class DigitalMeter;

/** One channel's bar of a DigitalMeter: the last value set, a linear amplitude (0 = silence,
    1 = full scale). It draws nothing itself; subclasses draw the lit length.
*/
class DigitalMeterValue : public juce::Component
{
public:
    explicit DigitalMeterValue (DigitalMeter& meter);
    ~DigitalMeterValue() override;

    float getValue() const noexcept { return value; }
    void setValue (float newValue) noexcept { value = newValue; }

    /** The meter's length in whole pixels for a level in decibels. */
    int getIECScale (float dB) const;

    /** The pixels the value lights: its level in decibels, held between -60 and 0 (silence
        counts as -60), on the meter's scale.
    */
    int getLitLength() const;

    /** Repaints the bar only when the length it lights moved since the last repaint it asked
        for: levels change at every update, the pixels mostly do not.
    */
    bool repaintIfMoved();

    DigitalMeter& getMeter() const noexcept { return meter; }

protected:
    DigitalMeter& meter;

private:
    float value = 0.0f;
    int requestedLength = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DigitalMeterValue)
};
} // namespace Vornel
