/*
 * Wraps another processor: it processes each block, then measures its first two output channels
 * and stores each level atomically, relaxed, once per block.
 */
#include "MeteredProcessor.h"

#include "engine/graph/render/ChannelGain.h"

MeteredProcessor::MeteredProcessor (std::unique_ptr<BenchProcessor> p)
    : inner (std::move (p))
{
}

void MeteredProcessor::prepareToPlay (double sampleRate, int blockSize)
{
    inner->setRateAndBufferSizeDetails (sampleRate, blockSize);
    inner->prepareToPlay (sampleRate, blockSize);
}

void MeteredProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    inner->processBlock (buffer, midi);

    // At most two channels, matching levels; a mono buffer updates only levels[0].
    for (int ch = 0; ch < juce::jmin (2, buffer.getNumChannels()); ++ch)
        levels[ch].store (GraphRender::ChannelGain::measure (buffer.getReadPointer (ch), buffer.getNumSamples()),
                          std::memory_order_relaxed);
}
