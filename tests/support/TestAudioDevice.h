#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace qwtest
{
/** An audio device that exists only to be announced to a callback: it reports its channel
    counts, sample rate and buffer size, and plays nothing by itself.
*/
class TestAudioDevice : public juce::AudioIODevice
{
public:
    TestAudioDevice (int numInputs, int numOutputs, double sampleRate = 48000.0, int bufferSize = 256);

    juce::StringArray getOutputChannelNames() override;
    juce::StringArray getInputChannelNames() override;
    juce::Array<double> getAvailableSampleRates() override { return { rate }; }
    juce::Array<int> getAvailableBufferSizes() override { return { bufferSize }; }
    int getDefaultBufferSize() override { return bufferSize; }
    juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override { return {}; }
    void close() override {}
    bool isOpen() override { return true; }
    void start (juce::AudioIODeviceCallback*) override {}
    void stop() override {}
    bool isPlaying() override { return true; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return bufferSize; }
    double getCurrentSampleRate() override { return rate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override;
    juce::BigInteger getActiveInputChannels() const override;
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    const int numInputs, numOutputs;
    const double rate;
    const int bufferSize;
};

/** Runs one device callback with these inputs (one channel each) and returns what the callback
    wrote to numOutputs outputs, which start out filled with garbage.
*/
juce::AudioBuffer<float> playBlock (juce::AudioIODeviceCallback& callback, const juce::AudioBuffer<float>& inputs, int numOutputs);

/** numChannels channels of numSamples; channel c holds the constant 0.1 * (c + 1). */
juce::AudioBuffer<float> constantInputs (int numChannels, int numSamples);
} // namespace qwtest
