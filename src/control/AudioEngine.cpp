#include "control/AudioEngine.h"
#include "model/Tags.h"

AudioEngine::AudioEngine() = default;
AudioEngine::~AudioEngine() = default;

juce::AudioIODeviceCallback* AudioEngine::callback() { return nullptr; }
juce::MidiInputCallback* AudioEngine::getMidiInputCallback() { return nullptr; }

void AudioEngine::restoreSettings (juce::PropertySet& settings, PluginManager&)
{
    storedGraph = settings.getXmlValue (Tags::engineGraph.toString());
}

void AudioEngine::writeSettings (juce::PropertySet& settings) const
{
    if (storedGraph != nullptr)
        settings.setValue (Tags::engineGraph.toString(), storedGraph.get());
}
