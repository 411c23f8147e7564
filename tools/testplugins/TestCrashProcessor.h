#pragma once

#include "TestPluginProcessor.h"

/** Crashes the process that creates it (a write through a null pointer), for testing that
    scanning and loading survive a plug-in that takes its host down.
*/
class TestCrashProcessor : public TestPluginProcessor
{
public:
    TestCrashProcessor();

    void prepareToPlay (double, int) override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TestCrashProcessor)
};
