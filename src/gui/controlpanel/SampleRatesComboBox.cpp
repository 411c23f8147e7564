/*
 * Keeps the device's rates in an array parallel to the items, so an item's index is also its
 * rate's index.
 */
#include "gui/controlpanel/SampleRatesComboBox.h"

SampleRatesComboBox::SampleRatesComboBox (const juce::String& name)
    : juce::ComboBox (name)
{
}

SampleRatesComboBox::~SampleRatesComboBox() = default;

void SampleRatesComboBox::buildForDevice (const Device& device)
{
    clear (juce::dontSendNotification);
    rates.clearQuick();
    device.getSampleRates (rates);

    // Item ids are i + 1 because a combo box id of 0 means no item.
    for (int i = 0; i < rates.size(); ++i)
        addItem (Device::sampleRateName (rates[i]), i + 1);
}

void SampleRatesComboBox::setSampleRate (double rate)
{
    // The match is exact equality of doubles, so 44100.0 does not select an item listing 44099.9.
    setSelectedItemIndex (rates.indexOf (rate), juce::dontSendNotification);
}

double SampleRatesComboBox::getSelectedSampleRate() const
{
    // With nothing selected the index is -1, and JUCE's Array operator[] returns a default value
    // for an out-of-range index.
    return rates[getSelectedItemIndex()];
}
