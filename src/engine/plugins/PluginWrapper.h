#pragma once

#include "engine/graph/Processor.h"

#include <juce_events/juce_events.h>

#include <memory>

/** Gives a framework processor (a loaded plug-in) the port model of the graph.

    Owns the wrapped processor and deletes it with itself. Its channel layout is the wrapped one,
    and so is its latency: the graph compensates latency by the node's processor, so the wrapper
    reports what the plug-in reports and follows its changes (announcing them to its own
    listeners, the graph among them). A graph node renders through the wrapped instance directly;
    the wrapper's forwarding serves editors, parameters, programs, state and descriptions.

    The wrapper has one parameter for each of the wrapped processor's, in the same order: it
    reads and sets the wrapped one and passes on its changes and gestures, so that a generic
    editor or an automation lane on the wrapper works the plug-in itself.
*/
class PluginWrapper : public Vornel::Processor,
                      private juce::AudioProcessorListener,
                      private juce::AsyncUpdater
{
public:
    explicit PluginWrapper (std::unique_ptr<juce::AudioProcessor> processorToWrap);
    ~PluginWrapper() override;

    juce::AudioProcessor* getWrappedProcessor() const noexcept { return wrapped.get(); }

    /** The wrapped processor when it is a plug-in instance (it always is when the plug-in manager
        made it), else null.
    */
    juce::AudioPluginInstance* getWrappedAudioPluginInstance() const noexcept;

    //==============================================================================
    juce::uint32 getNumPorts() override;
    juce::uint32 getNumPorts (Vornel::PortType type, bool isInput) override;
    Vornel::PortType getPortType (juce::uint32 port) override;
    bool isPortInput (juce::uint32 port) override;

    //==============================================================================
    const juce::String getName() const override;
    void fillInPluginDescription (juce::PluginDescription& description) const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    void reset() override;
    void setNonRealtime (bool isNonRealtime) noexcept override;
    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;
    void numChannelsChanged() override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    /** The wrapped plug-in's one editor (its createEditorIfNeeded), whichever of the two is
        asked: a plug-in may not be able to show two editors at once.
    */
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

private:
    class ForwardedParameter;

    std::unique_ptr<juce::AudioProcessor> wrapped;

    static BusesProperties busesOf (const juce::AudioProcessor& processor);

    /** Takes the wrapped processor's latency as its own (message thread). */
    void followLatency();

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const juce::AudioProcessorListener::ChangeDetails& details) override;
    void handleAsyncUpdate() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginWrapper)
};
