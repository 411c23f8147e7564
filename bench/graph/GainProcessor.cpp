/*
 * Multiplies at most the first two channels in place by 0.999 on every block.
 */
#include "GainProcessor.h"

void GainProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    for (int ch = 0; ch < juce::jmin (2, buffer.getNumChannels()); ++ch)
        juce::FloatVectorOperations::multiply (buffer.getWritePointer (ch), 0.999f, buffer.getNumSamples());
}
