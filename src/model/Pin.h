#pragma once

#include "model/DataModel.h"

/** One input or output of a device's mixer. */
class Pin : public DataModel
{
public:
    explicit Pin (const juce::ValueTree& data);

    /** The pin's "gain", stored in hundredths of a decibel, in decibels; 0 dB when it is missing
        or is not a finite number. */
    static double gainInDecibels (const juce::ValueTree& pin);

    /** The kinds, as stored in "type" (and, counted from 1, in "pinType"). */
    static inline const juce::StringArray kindNames{ "hardwareInput", "softwareInput", "hardwareOutput", "softwareOutput" };
};
