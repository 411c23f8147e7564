#pragma once

#include "engine/graph/GraphProcessor.h"

/** The processor of a graph's audio or MIDI input or output node: it moves the block the graph
    is playing between the graph's own buffers and the graph's slots.

    The audio output node mixes what reaches it into the graph's output, applying its node's
    input gains and mutes there (once) and metering the result.
*/
class GraphProcessor::AudioGraphIOProcessor : public Vornel::Processor
{
public:
    enum IODeviceType
    {
        AudioInput = 0,
        AudioOutput = 1,
        MidiInput = 2,
        MidiOutput = 3
    };

    explicit AudioGraphIOProcessor (IODeviceType type);
    ~AudioGraphIOProcessor() override;

    IODeviceType getType() const noexcept { return type; }
    bool isInput() const noexcept { return type == AudioInput || type == MidiInput; }
    bool isOutput() const noexcept { return type == AudioOutput || type == MidiOutput; }
    bool isMidi() const noexcept { return type == MidiInput || type == MidiOutput; }

    GraphProcessor* getParentGraph() const noexcept { return graph.load(); }

    /** Takes the channel configuration of the graph: an input has as many outputs as the graph
        has inputs, an output as many inputs as the graph has outputs.
    */
    void setParentGraph (GraphProcessor* graph);

    GraphNode* getHostingNode() const noexcept { return hostingNode; }
    void setHostingNode (GraphNode* node) noexcept { hostingNode = node; }

    //==============================================================================
    const juce::String getName() const override;
    void fillInPluginDescription (juce::PluginDescription& description) const override;

    void prepareToPlay (double sampleRate, int estimatedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;

    const juce::String getInputChannelName (int channelIndex) const override;
    const juce::String getOutputChannelName (int channelIndex) const override;
    bool isInputChannelStereoPair (int index) const override;
    bool isOutputChannelStereoPair (int index) const override;
    bool silenceInProducesSilenceOut() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    bool hasEditor() const override;
    juce::AudioProcessorEditor* createEditor() override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

private:
    const IODeviceType type;
    std::atomic<GraphProcessor*> graph{ nullptr }; // cleared by the message thread while a removed node may still play
    GraphNode* hostingNode = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioGraphIOProcessor)
};
