#pragma once

#include "TestPluginProcessor.h"

/** Loads and prepares like any effect, then crashes the process on the first block it processes
    (a write through a null pointer), for testing what a host does after a plug-in took it down
    while playing.
*/
class TestCrashOnPlayProcessor : public TestPluginProcessor
{
public:
    TestCrashOnPlayProcessor() = default;

    void prepareToPlay (double, int) override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TestCrashOnPlayProcessor)
};
