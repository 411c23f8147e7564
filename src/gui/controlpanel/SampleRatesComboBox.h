#pragma once

#include "model/Device.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The list of the sample rates a device offers, one item per rate in the device's order. */
class SampleRatesComboBox : public juce::ComboBox
{
public:
    explicit SampleRatesComboBox (const juce::String& name);
    ~SampleRatesComboBox() override;

    /** Lists the device's rates; nothing is selected afterwards. */
    void buildForDevice (const Device& device);

    /** Selects the item of exactly that rate, or none, without a change notification. */
    void setSampleRate (double rate);

    /** The selected rate, or 0 while nothing is selected. */
    double getSelectedSampleRate() const;

private:
    juce::Array<double> rates;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleRatesComboBox)
};
