#pragma once

#include "TestPluginProcessor.h"

/** Never finishes being created (its constructor sleeps for ever), for testing that scanning and
    loading survive a plug-in that hangs its host.
*/
class TestHangProcessor : public TestPluginProcessor
{
public:
    TestHangProcessor();

    void prepareToPlay (double, int) override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TestHangProcessor)
};
