#include "control/AudioEngine.h"

#include "engine/graph/GraphProcessor.h"
#include "engine/player/GraphPlayer.h"
#include "model/Tags.h"

class AudioEngine::Impl
{
public:
    Impl()
    {
        player.setRootGraph (&graph);
    }

    ~Impl()
    {
        player.setRootGraph (nullptr);
    }

    // The graph outlives the player's hold on it.
    GraphProcessor graph;
    GraphPlayer player;
};

AudioEngine::AudioEngine()
    : impl (std::make_unique<Impl>())
{
}

AudioEngine::~AudioEngine() = default;

GraphProcessor& AudioEngine::getRootGraphProcessor() { return impl->graph; }
juce::AudioIODeviceCallback* AudioEngine::callback() { return &impl->player; }
juce::MidiInputCallback* AudioEngine::getMidiInputCallback() { return &impl->player; }

void AudioEngine::setHardwareConnectionMatrix (const Vornel::MatrixState& matrix)
{
    impl->player.setConnectionMatrix (matrix);
}

float AudioEngine::getInputRMS (int channel) const
{
    return impl->player.getInputRMS (channel);
}

void AudioEngine::restoreSettings (juce::PropertySet& settings, PluginManager&)
{
    storedGraph = settings.getXmlValue (Tags::engineGraph.toString());
}

void AudioEngine::writeSettings (juce::PropertySet& settings) const
{
    if (storedGraph != nullptr)
        settings.setValue (Tags::engineGraph.toString(), storedGraph.get());
}
