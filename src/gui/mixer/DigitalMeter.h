#pragma once

#include "gui/mixer/DigitalMeterValue.h"

namespace Vornel
{
/** A level meter on the IEC 60268-18 scale, with one bar per channel, so that the quiet range
    still moves visibly. It has no timer: whoever owns it sets the values and asks for a repaint.
*/
class DigitalMeter : public juce::Component
{
public:
    DigitalMeter (int numChannels, bool horizontal);
    ~DigitalMeter() override;

    int getNumChannels() const noexcept { return numChannels; }
    bool isHorizontal() const noexcept { return horizontal; }

    /** Stores the value in that channel's bar; a channel out of range, or a bar not made yet
        (before the first layout), is ignored. The caller repaints.
    */
    void setValue (int channel, float value);

    /** Repaints only the bars whose lit length moved since their last repaint. */
    void repaintMovedBars();

    /** The bar length in whole pixels for a level in decibels: 0 dB at 0.85 of the meter. */
    int getIECScale (float dB) const;

    float getScaleLength() const noexcept { return scaleLength; }
    int getNumBars() const noexcept { return bars.size(); }
    DigitalMeterValue* getBar (int channel) const noexcept { return bars[channel]; }

    void resized() override;

protected:
    /** Makes one bar; the meter owns it. */
    virtual std::unique_ptr<DigitalMeterValue> createDigitalMeterValue();

private:
    const int numChannels;
    const bool horizontal;
    float scaleLength = 0.0f;
    juce::OwnedArray<DigitalMeterValue> bars;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DigitalMeter)
};
} // namespace Vornel
