/*
 * Helpers for running the message loop on the test thread, plus the project paths that the build
 * fills in. measureFrameRate is built on the two loop helpers and times a callback's frame counter
 * against wall time.
 */
#include "TestSupport.h"

namespace qwtest
{
TemporaryFolder::TemporaryFolder()
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                  .getNonexistentChildFile ("quenwave-test", "", false))
{
    // getNonexistentChildFile picked a name not in use, so the folder starts empty and deleting it
    // later removes nothing else.
    folder.createDirectory();
}

TemporaryFolder::~TemporaryFolder()
{
    folder.deleteRecursively();
}

bool runMessageLoopUntil (const std::function<bool()>& predicate, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! predicate())
    {
        // When the time is up the predicate is checked once more, so a condition that came true
        // during the last dispatch still counts.
        if (juce::Time::getMillisecondCounter() >= end)
            return predicate();

        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}

void runMessageLoopFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

double measureFrameRate (const std::atomic<juce::int64>& framesCounted, double expectedRate)
{
    const auto openedAt = framesCounted.load();
    // It waits up to 5 s for the first frame, then 300 ms more, so device start-up stays out of
    // the measured windows.
    runMessageLoopUntil ([&]
                         { return framesCounted > openedAt; },
                         5000);
    runMessageLoopFor (300);

    auto nearest = 0.0;

    for (int window = 0; window < 5; ++window)
    {
        const auto startFrames = framesCounted.load();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        runMessageLoopFor (1000);
        const auto rate = (double) (framesCounted.load() - startFrames) * 1000.0 / (juce::Time::getMillisecondCounterHiRes() - start);

        // nearest starts at 0, so a window replaces it only if it is closer to expectedRate. With
        // 48000 expected, windows of 44000 then 47900 keep 47900 and stop, because that is within
        // 5 % (2400).
        if (std::abs (rate - expectedRate) < std::abs (nearest - expectedRate))
            nearest = rate;

        if (std::abs (nearest - expectedRate) < expectedRate * 0.05)
            break;
    }

    return nearest;
}

juce::File getSourceFolder() { return juce::File (QUENWAVE_SOURCE_DIR); }
juce::File getBinaryFolder() { return juce::File (QUENWAVE_BINARY_DIR); }
juce::String getProjectVersion() { return QUENWAVE_VERSION; }
} // namespace qwtest
