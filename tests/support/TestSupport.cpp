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

    static juce::File folderFromEnvironment (const char* name)
    {
        const auto value = juce::SystemStats::getEnvironmentVariable (name, {});
        return value.isNotEmpty() ? juce::File (value) : juce::File::getCurrentWorkingDirectory();
    }

    juce::File getSourceFolder() { return folderFromEnvironment ("QUENWAVE_SOURCE_DIR"); }
    juce::File getBinaryFolder() { return folderFromEnvironment ("QUENWAVE_BINARY_DIR"); }
} // namespace qwtest
