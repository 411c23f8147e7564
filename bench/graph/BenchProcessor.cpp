/*
 * Gives every bench processor one stereo input bus and one stereo output bus, both enabled by
 * default.
 */
#include "BenchProcessor.h"

BenchProcessor::BenchProcessor()
    : Vornel::Processor (BusesProperties()
                             .withInput ("In", juce::AudioChannelSet::stereo(), true)
                             .withOutput ("Out", juce::AudioChannelSet::stereo(), true))
{
}

BenchProcessor::~BenchProcessor() = default;
