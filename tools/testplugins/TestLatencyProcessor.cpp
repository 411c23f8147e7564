#include "TestLatencyProcessor.h"

TestLatencyProcessor::TestLatencyProcessor()
{
    auto parameter = std::make_unique<juce::AudioParameterInt> (juce::ParameterID{ "latency", 1 }, "Latency",
                                                                0, maximumLatency, 100);
    latency = parameter.get();
    addParameter (parameter.release());

    // Hosts ask for the latency before they prepare the plug-in.
    setLatencySamples (latency->get());
}

void TestLatencyProcessor::prepareToPlay (double, int)
{
    history.setSize (getTotalNumInputChannels(), historyLength);
    history.clear();
    writePosition = 0;
    setLatencySamples (latency->get());
}

void TestLatencyProcessor::releaseResources()
{
    history.setSize (0, 0);
}

void TestLatencyProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto delay = latency->get();

    if (delay != getLatencySamples())
        setLatencySamples (delay);

    constexpr auto mask = historyLength - 1;
    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = juce::jmin (buffer.getNumChannels(), history.getNumChannels());

    // The history holds the last historyLength input samples, so a new delay reads older input
    // straight away; writing before reading makes a delay of 0 pass the audio through.
    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* audio = buffer.getWritePointer (channel);
        auto* line = history.getWritePointer (channel);
        auto position = writePosition;

        for (int i = 0; i < numSamples; ++i)
        {
            line[position] = audio[i];
            audio[i] = line[(position - delay) & mask];
            position = (position + 1) & mask;
        }
    }

    writePosition = (writePosition + numSamples) & mask;
}

void TestLatencyProcessor::stateRestored (const juce::XmlElement&)
{
    setLatencySamples (latency->get());
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TestLatencyProcessor();
}
