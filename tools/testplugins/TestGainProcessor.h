#pragma once

#include "TestPluginProcessor.h"

/** Multiplies the audio by the linear "gain" parameter (0 to 2, default 1), with no smoothing, so
    that a host can check the exact factor. Its state also holds a tag that each new instance draws
    at random: a restored state shows in the tag, not only in the parameter.
*/
class TestGainProcessor : public TestPluginProcessor
{
public:
    TestGainProcessor();

    void prepareToPlay (double, int) override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override;

protected:
    void writeExtraState (juce::XmlElement& state) const override;
    void stateRestored (const juce::XmlElement& state) override;

private:
    juce::AudioParameterFloat* gain = nullptr;
    juce::String instanceTag{ juce::Uuid().toString() };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TestGainProcessor)
};
