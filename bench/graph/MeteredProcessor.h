#pragma once

#include "BenchProcessor.h"

#include <atomic>
#include <memory>

/** Another processor with an RMS meter on each of its output channels, stored once per block
    the way our graph stores a node's levels: what the framework's graph costs when it is made
    to do the metering ours does for every node.
*/
class MeteredProcessor : public BenchProcessor
{
public:
    explicit MeteredProcessor (std::unique_ptr<BenchProcessor> inner);

    const juce::String getName() const override { return inner->getName(); }
    void prepareToPlay (double sampleRate, int blockSize) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

private:
    const std::unique_ptr<BenchProcessor> inner;
    std::atomic<float> levels[2]{};
};
