#pragma once

#include "BenchProcessor.h"

/** A stereo low-pass biquad (1 kHz, Q 0.707), transposed direct form II. */
class BiquadProcessor : public BenchProcessor
{
public:
    const juce::String getName() const override { return "Biquad"; }
    void prepareToPlay (double sampleRate, int blockSize) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

private:
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float state[2][2]{};
};
