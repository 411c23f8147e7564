#pragma once

#include "model/Device.h"
#include "model/Driver.h"

/** A device-settings export that the user chose to import: an "export" tree holding a copy of a
    driver and of its streaming device. It says whether the file fits the interface it is meant
    for, and lays the settings it carries onto that interface's model.

    What an interface reports about itself, and the shape of its mixer, stay as the interface
    made them: a file only brings settings.
*/
class ImportedSettings
{
public:
    explicit ImportedSettings (const juce::ValueTree& exported);

    /** Why the file cannot be applied to this driver and its streaming device, in words for the
        user; empty when it can.
    */
    juce::String findProblem (const Driver& driver, const Device& device) const;

    /** Replaces the settings of the driver and the device by the imported ones: their
        properties, and the device's "arcs", "matrix" and "pins" where the file has them. Call only when
        findProblem found none.
    */
    void applyTo (Driver& driver, Device& device) const;

private:
    juce::String findValueProblem (const Device& device) const;

    juce::ValueTree importedDriver, importedDevice;
};
