#include "TestHangProcessor.h"

#include "TestPluginSupport.h"

TestHangProcessor::TestHangProcessor()
{
    // The bundle could not be made if the build's LV2 manifest writer hung here.
    if (testplugins::isLv2ManifestWriter())
        return;

    for (;;)
        juce::Thread::sleep (1000);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TestHangProcessor();
}
