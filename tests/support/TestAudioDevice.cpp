/*
 * Gives the test device fixed channel counts, a fixed rate and a fixed buffer size, and drives a
 * callback by hand. constantInputs builds channels that can be told apart by their level, and
 * playBlock passes them through a single callback call and returns what came out. The device never
 * calls the callback itself.
 */
#include "TestAudioDevice.h"

namespace qwtest
{
TestAudioDevice::TestAudioDevice (int ins, int outs, double sampleRate, int size)
    : juce::AudioIODevice ("Test device", "Test")
    , numInputs (ins)
    , numOutputs (outs)
    , rate (sampleRate)
    , bufferSize (size)
{
}

juce::StringArray TestAudioDevice::getOutputChannelNames()
{
    juce::StringArray names;

    // Names are numbered from 1, so two outputs give "Out 1" and "Out 2".
    for (int i = 0; i < numOutputs; ++i)
        names.add ("Out " + juce::String (i + 1));

    return names;
}

juce::StringArray TestAudioDevice::getInputChannelNames()
{
    juce::StringArray names;

    for (int i = 0; i < numInputs; ++i)
        names.add ("In " + juce::String (i + 1));

    return names;
}

juce::BigInteger TestAudioDevice::getActiveOutputChannels() const
{
    juce::BigInteger bits;
    // Every channel counts as active: bits 0 to numOutputs - 1 are set, so 3 outputs give binary
    // 111.
    bits.setRange (0, numOutputs, true);
    return bits;
}

juce::BigInteger TestAudioDevice::getActiveInputChannels() const
{
    juce::BigInteger bits;
    bits.setRange (0, numInputs, true);
    return bits;
}

juce::AudioBuffer<float> playBlock (juce::AudioIODeviceCallback& callback, const juce::AudioBuffer<float>& inputs, int numOutputs)
{
    const auto numSamples = inputs.getNumSamples();
    juce::AudioBuffer<float> outputs (numOutputs, numSamples);

    // Outputs start at 7.0, a level no channel of constantInputs carries, so a sample the callback
    // leaves unwritten stays visible.
    for (int ch = 0; ch < numOutputs; ++ch)
        juce::FloatVectorOperations::fill (outputs.getWritePointer (ch), 7.0f, numSamples);

    callback.audioDeviceIOCallbackWithContext (inputs.getArrayOfReadPointers(), inputs.getNumChannels(),
                                               outputs.getArrayOfWritePointers(), numOutputs, numSamples, {});
    return outputs;
}

juce::AudioBuffer<float> constantInputs (int numChannels, int numSamples)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int ch = 0; ch < numChannels; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.1f * (float) (ch + 1), numSamples);

    return buffer;
}
} // namespace qwtest
