#include "TestCrashProcessor.h"

#include "TestPluginSupport.h"

TestCrashProcessor::TestCrashProcessor()
{
    // The bundle could not be made if the build's LV2 manifest writer crashed here.
    if (! testplugins::isLv2ManifestWriter())
        testplugins::crash();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TestCrashProcessor();
}
