/*
 * prepareToPlay turns the sample rate into normalised low-pass coefficients and clears the delay
 * state; processBlock then filters at most two channels in place, carrying that state from block
 * to block.
 */
#include "BiquadProcessor.h"

#include <cmath>

void BiquadProcessor::prepareToPlay (double sampleRate, int)
{
    // jmax keeps a zero or negative rate from dividing by zero; at 48 kHz, w = 2π·1000/48000 ≈
    // 0.131 rad.
    const auto w = juce::MathConstants<double>::twoPi * 1000.0 / juce::jmax (1.0, sampleRate);
    const auto alpha = std::sin (w) / (2.0 * 0.7071);
    const auto a0 = 1.0 + alpha;
    b0 = (float) ((1.0 - std::cos (w)) / 2.0 / a0);
    b1 = (float) ((1.0 - std::cos (w)) / a0);
    b2 = b0;
    a1 = (float) (-2.0 * std::cos (w) / a0);
    a2 = (float) ((1.0 - alpha) / a0);
    // Clears both channels' two delays, so each new prepare starts from silence.
    std::fill (&state[0][0], &state[0][0] + 4, 0.0f);
}

void BiquadProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    for (int ch = 0; ch < juce::jmin (2, buffer.getNumChannels()); ++ch)
    {
        auto* x = buffer.getWritePointer (ch);
        auto z1 = state[ch][0], z2 = state[ch][1];

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto in = x[i];
            const auto out = b0 * in + z1;
            z1 = b1 * in - a1 * out + z2;
            z2 = b2 * in - a2 * out;
            x[i] = out;
        }

        state[ch][0] = z1;
        state[ch][1] = z2;
    }
}
