/*
 * Turns a var into a double, taking numbers as they are and parsing text strictly with
 * std::from_chars, which must consume the whole trimmed text.
 */
#include "model/NumberText.h"

#include <charconv>
#include <cmath>

bool NumberText::read (const juce::var& value, double& number)
{
    if (value.isInt() || value.isInt64() || value.isDouble())
    {
        number = (double) value;
        return true;
    }

    if (! value.isString())
        return false;

    const auto text = value.toString().trim();
    const auto* first = text.toRawUTF8();
    const auto* last = first + text.getNumBytesAsUTF8();

    // from_chars refuses a leading plus, so one is stepped past here for "+48000"; "++1" still
    // fails.
    if (first != last && *first == '+')
        ++first;

    double parsed = 0.0;
    const auto [end, error] = std::from_chars (first, last, parsed);

    if (error != std::errc() || end != last)
        return false;

    number = parsed;
    return true;
}

double NumberText::toDouble (const juce::var& value, double fallback)
{
    double number = 0.0;
    return read (value, number) && std::isfinite (number) ? number : fallback;
}
