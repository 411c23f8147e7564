#include "TestSupport.h"

namespace qwtest
{
    TemporaryFolder::TemporaryFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("quenwave-test", "", false))
    {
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

    juce::File getSourceFolder() { return juce::File (QUENWAVE_SOURCE_DIR); }
    juce::File getBinaryFolder() { return juce::File (QUENWAVE_BINARY_DIR); }
} // namespace qwtest
