#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** What the test plug-ins share: one main input and one main output bus of the same layout
    (stereo, or mono when a host asks for it), no MIDI, one program, the framework's generic
    editor, and a state that holds every parameter by its ID.
*/
class TestPluginProcessor : public juce::AudioProcessor
{
public:
    TestPluginProcessor();

    const juce::String getName() const override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void releaseResources() override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

protected:
    /** Adds what a plug-in keeps beyond its parameters to the state being written. */
    virtual void writeExtraState (juce::XmlElement&) const {}

    /** Called after a state was read and the parameters were set from it. */
    virtual void stateRestored (const juce::XmlElement&) {}

private:
    static const juce::Identifier stateTag;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TestPluginProcessor)
};
