#pragma once

#include "TestPluginProcessor.h"

/** Delays the audio by the "latency" parameter's number of samples (0 to 4096, default 100) and
    reports that number as its latency. A change takes effect in the next block, which also reports
    the new latency to the host.
*/
class TestLatencyProcessor : public TestPluginProcessor
{
public:
    TestLatencyProcessor();

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override;

    // A pure delay sounds the same bypassed; it keeps the delay so that the reported latency holds.
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override { processBlock (buffer, midi); }

    static constexpr int maximumLatency = 4096;

protected:
    void stateRestored (const juce::XmlElement&) override;

private:
    static constexpr int historyLength = 8192; // a power of two above maximumLatency
    static_assert (historyLength > maximumLatency && juce::isPowerOfTwo (historyLength));

    juce::AudioParameterInt* latency = nullptr;
    juce::AudioBuffer<float> history;
    int writePosition = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TestLatencyProcessor)
};
