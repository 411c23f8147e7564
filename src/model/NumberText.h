#pragma once

#include <juce_core/juce_core.h>

/** Numbers read from trees and attributes that came from files.

    A number parsed from an XML file is held as text. The framework's own conversion stops
    quietly at the first character it does not expect ("48000.0.1" reads as 48000) and overflows
    a signed integer on an exponent of many digits, so every reader of file text goes through the
    standard parser here instead, which refuses both.
*/
struct NumberText
{
    /** Reads a number held as a number or as text that is all number (surrounding spaces
        and a leading '+' allowed). Returns false, leaving number alone, for anything else.
    */
    static bool read (const juce::var& value, double& number);

    /** The value as a finite number, or the fallback when it is not one (text that is not all
        number, an exponent out of range, infinity, NaN, or no value at all).
    */
    static double toDouble (const juce::var& value, double fallback);
};
