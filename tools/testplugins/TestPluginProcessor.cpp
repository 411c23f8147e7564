/*
 * Gives every test plug-in its buses, editor and state. The state is an XML element with one
 * attribute per ranged parameter, in the parameter's own units, plus whatever a subclass adds.
 * Restoring sets those parameters before calling the subclass's hook.
 */
#include "TestPluginProcessor.h"

const juce::Identifier TestPluginProcessor::stateTag{ "QuenwaveTestPluginState" };

TestPluginProcessor::TestPluginProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

const juce::String TestPluginProcessor::getName() const
{
    return JucePlugin_Name;
}

bool TestPluginProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();

    // Mono in with stereo out is refused, as is any layout other than mono or stereo.
    return input == layouts.getMainOutputChannelSet() && (input == juce::AudioChannelSet::stereo() || input == juce::AudioChannelSet::mono());
}

juce::AudioProcessorEditor* TestPluginProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

void TestPluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement state (stateTag);

    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            state.setAttribute (ranged->getParameterID(), ranged->convertFrom0to1 (ranged->getValue()));

    writeExtraState (state);
    copyXmlToBinary (state, destData);
}

void TestPluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Anything that is not our own state leaves the plug-in as it is.
    const auto state = getXmlFromBinary (data, sizeInBytes);

    if (state == nullptr || ! state->hasTagName (stateTag))
        return;

    for (auto* parameter : getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            const auto& id = ranged->getParameterID();

            // A missing attribute leaves that parameter at its current value; a present 1.5 is
            // converted back to 0.75, and the host is told of the change.
            if (state->hasAttribute (id))
                ranged->setValueNotifyingHost (ranged->convertTo0to1 ((float) state->getDoubleAttribute (id)));
        }
    }

    stateRestored (*state);
}
