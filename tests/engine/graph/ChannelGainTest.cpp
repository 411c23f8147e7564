#include "engine/graph/render/ChannelGain.h"

#include <juce_core/juce_core.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using GraphRender::ChannelGain;

namespace
{
std::vector<float> noise (int n, juce::int64 seed)
{
    juce::Random random (seed);
    std::vector<float> samples ((size_t) n);

    for (auto& x : samples)
        x = random.nextFloat() * 2.0f - 1.0f;

    return samples;
}

constexpr int room = 8; // untouched samples on either side of the ones worked on

/** Runs the check once with the loops of every level of the instruction set this processor
    has (the graph plays with the widest; the others are what other processors run), and goes
    back to the widest after.
*/
void forEveryLevel (const std::function<void()>& check)
{
    using Level = ChannelGain::Level;
    int numLevels = 0;

    for (const auto level : { Level::base, Level::avx2, Level::avx512 })
    {
        if (! ChannelGain::useLevel (level))
            continue;

        SCOPED_TRACE ("level " + std::to_string ((int) level));
        check();
        ++numLevels;
    }

    ChannelGain::useWidestLevel();
    EXPECT_GE (numLevels, 1);
}

void checkGainAndLevel()
{
    struct Gains
    {
        float start, end;
    };

    const auto original = noise (320 + 2 * room, 1);

    for (const auto gains : { Gains{ 1.0f, 1.0f }, Gains{ 0.5f, 0.5f }, Gains{ 0.25f, 2.0f } })
    {
        for (const auto offset : { 0, 1, 3 })
        {
            for (int n = 0; n <= 300; ++n)
            {
                auto samples = original;
                auto* const x = samples.data() + room + offset;
                const auto level = ChannelGain::applyAndMeasure (x, n, gains.start, gains.end);

                const auto step = n > 0 ? (gains.end - gains.start) / (float) n : 0.0f;
                double sum = 0.0, worst = 0.0;

                for (int i = 0; i < n; ++i)
                {
                    const auto expected = original[(size_t) (room + offset + i)] * (gains.start + (float) i * step);
                    worst = std::max (worst, (double) std::abs (x[i] - expected));
                    sum += (double) expected * expected;
                }

                const auto expectedLevel = n > 0 ? std::sqrt (sum / n) : 0.0;
                SCOPED_TRACE ("gain " + std::to_string (gains.start) + " to " + std::to_string (gains.end) + ", start " + std::to_string (offset) + ", " + std::to_string (n) + " samples");
                EXPECT_LT (worst, 1.0e-6);
                EXPECT_NEAR (level, expectedLevel, 1.0e-5 * (1.0 + expectedLevel));
                EXPECT_EQ (std::vector<float> (samples.begin(), samples.begin() + room + offset),
                           std::vector<float> (original.begin(), original.begin() + room + offset));
                EXPECT_EQ (std::vector<float> (samples.begin() + room + offset + n, samples.end()),
                           std::vector<float> (original.begin() + room + offset + n, original.end()));
                EXPECT_EQ (ChannelGain::measure (x, n), ChannelGain::applyAndMeasure (x, n, 1.0f, 1.0f));
            }
        }
    }
}

void checkAdding()
{
    const auto source = noise (320, 2);
    const auto original = noise (320 + 2 * room, 3);

    for (const auto offset : { 0, 1, 3 })
    {
        for (int n = 0; n <= 300; ++n)
        {
            auto destination = original;
            ChannelGain::add (destination.data() + room + offset, source.data(), n);

            auto expected = original;

            for (int i = 0; i < n; ++i)
                expected[(size_t) (room + offset + i)] += source[(size_t) i];

            ASSERT_EQ (destination, expected) << "start " << offset << ", " << n << " samples";
        }
    }
}
} // namespace

// The pass runs in pieces of several widths and a sample-by-sample rest, on registers as wide as
// the level of the instruction set allows: at every level, every length and start must give the
// plain arithmetic's samples and level, and leave the samples around alone.
TEST (ChannelGain, GainAndLevelAgreeWithPlainArithmeticForEveryLengthAndStart)
{
    forEveryLevel (checkGainAndLevel);
}

TEST (ChannelGain, AddingMixesExactlyTheGivenSamples)
{
    forEveryLevel (checkAdding);
}
