#include "engine/plugins/PluginManager.h"

struct PluginManager::Private
{
    juce::KnownPluginList knownPlugins;
    juce::AudioPluginFormatManager formatManager;
    double sampleRate = 44100.0;
    int blockSize = 512;
};

PluginManager::PluginManager()
    : impl (std::make_unique<Private>())
{
    impl->formatManager.addDefaultFormats();
}

PluginManager::~PluginManager() = default;

juce::AudioPluginFormatManager& PluginManager::formats() { return impl->formatManager; }
juce::KnownPluginList& PluginManager::availablePlugins() { return impl->knownPlugins; }
