/*
 * Crashes on the first processed block; creation and preparation do nothing that fails.
 */
#include "TestCrashOnPlayProcessor.h"

#include "TestPluginSupport.h"

void TestCrashOnPlayProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
    testplugins::crash();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TestCrashOnPlayProcessor();
}
