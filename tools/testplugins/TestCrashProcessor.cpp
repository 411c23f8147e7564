#include "TestCrashProcessor.h"

namespace
{
    // The build's LV2 manifest writer creates an instance to describe the plug-in; the bundle
    // could not be made if that crashed.
    bool isLv2ManifestWriter()
    {
        return juce::File::getSpecialLocation (juce::File::hostApplicationPath).getFileName() == "juce_lv2_helper";
    }

    // volatile keeps the compiler from proving the pointer null and dropping or rewriting the write.
    int* volatile nowhere = nullptr;
}

TestCrashProcessor::TestCrashProcessor()
{
    if (! isLv2ManifestWriter())
        *nowhere = 1;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TestCrashProcessor();
}
