#include "model/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (NumberText, ReadsOnlyWholeFiniteNumbers)
{
    const auto nan = std::nan ("");
    const auto manyDigits = juce::String::repeatedString ("7", 400);

    const std::pair<juce::var, double> cases[] = {
        // numbers, held as numbers or written as text
        { 48000, 48000.0 },
        { juce::int64 (1) << 40, 1099511627776.0 },
        { -6.5, -6.5 },
        { "48000", 48000.0 },
        { " -600 ", -600.0 },
        { "+3", 3.0 },
        { "1.5e3", 1500.0 },
        { "0.25", 0.25 },
        // text that only starts with a number, or is none
        { "48000.0.1", nan },
        { "12abc", nan },
        { "-600 dB", nan },
        { "", nan },
        { "+", nan },
        { "++3", nan },
        { "0x10", nan },
        // out of range or not finite
        { "1e" + manyDigits, nan },
        { manyDigits + "e" + manyDigits, nan },
        { "inf", nan },
        { "-nan", nan },
        { std::numeric_limits<double>::infinity(), nan },
        { nan, nan },
        // no value, or a kind that is not a number
        { juce::var(), nan },
        { true, nan },
        { juce::var (juce::StringArray{ "1" }), nan },
    };

    for (const auto& [value, expected] : cases)
    {
        const auto read = NumberText::toDouble (value, nan);

        if (std::isnan (expected))
            EXPECT_TRUE (std::isnan (read)) << value.toString() << " read as " << read;
        else
            EXPECT_EQ (expected, read) << value.toString();
    }
}

TEST (NumberText, ReadReportsTextThatIsNotANumberAndLeavesTheNumberAlone)
{
    double number = 7.0;
    EXPECT_FALSE (NumberText::read ("48000.0.1", number));
    EXPECT_EQ (7.0, number);

    // read itself takes infinity as a number; toDouble is the one that asks for finite values
    EXPECT_TRUE (NumberText::read ("-inf", number));
    EXPECT_TRUE (std::isinf (number));
}
