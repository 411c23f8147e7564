/*
 * Scales each block by the gain parameter's current value and carries a per-instance tag through
 * the base class's state hooks, written as an attribute and read back after the parameters are
 * set.
 */
#include "TestGainProcessor.h"

namespace
{
const juce::Identifier tagAttribute{ "instanceTag" };
}

TestGainProcessor::TestGainProcessor()
{
    auto parameter = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{ "gain", 1 }, "Gain",
                                                                  juce::NormalisableRange<float> (0.0f, 2.0f), 1.0f);
    gain = parameter.get();
    addParameter (parameter.release());
}

void TestGainProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    buffer.applyGain (gain->get());
}

void TestGainProcessor::writeExtraState (juce::XmlElement& state) const
{
    state.setAttribute (tagAttribute, instanceTag);
}

void TestGainProcessor::stateRestored (const juce::XmlElement& state)
{
    // A state without the tag keeps this instance's own tag.
    instanceTag = state.getStringAttribute (tagAttribute, instanceTag);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TestGainProcessor();
}
