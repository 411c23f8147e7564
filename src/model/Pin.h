#pragma once

#include "model/DataModel.h"

/** One input or output of a device's mixer. */
class Pin : public DataModel
{
public:
    explicit Pin (const juce::ValueTree& data);

    /** The kinds, as stored in "type" (and, counted from 1, in "pinType"). */
    static inline const juce::StringArray kindNames { "hardwareInput", "softwareInput", "hardwareOutput", "softwareOutput" };
};
