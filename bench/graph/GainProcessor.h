/*
 * A bench processor named Gain whose prepareToPlay does nothing, so only its block scaling costs
 * time.
 */
#pragma once

#include "BenchProcessor.h"

/** A plain stereo gain. */
class GainProcessor : public BenchProcessor
{
public:
    const juce::String getName() const override { return "Gain"; }
    void prepareToPlay (double, int) override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
};
