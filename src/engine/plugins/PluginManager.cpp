/*
 * Owns the format manager (the platform's default formats, then the internal format) and the
 * known-plugin list, and turns a description into a graph processor. An instance that already is a
 * graph processor is handed over as it is; any other instance is wrapped.
 */
#include "engine/plugins/PluginManager.h"

#include "engine/plugins/InternalFormat.h"
#include "engine/plugins/PluginWrapper.h"

// sampleRate and blockSize are only the settings new instances are created with; nothing in this
// file changes them.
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
    // Added after the defaults, so the internal format comes last in the format list.
    impl->formatManager.addFormat (new InternalFormat());
}

PluginManager::~PluginManager() = default;

juce::AudioPluginFormatManager& PluginManager::formats() { return impl->formatManager; }
juce::KnownPluginList& PluginManager::availablePlugins() { return impl->knownPlugins; }

Vornel::Processor* PluginManager::createPlugin (const juce::PluginDescription& description, juce::String& errorMessage)
{
    return createProcessor (description, errorMessage).release();
}

std::unique_ptr<Vornel::Processor> PluginManager::createProcessor (const juce::PluginDescription& description, juce::String& errorMessage)
{
    auto instance = impl->formatManager.createPluginInstance (description, impl->sampleRate, impl->blockSize, errorMessage);

    if (instance == nullptr)
        return nullptr;

    // The instance is released before being re-owned through the subclass pointer; without the
    // release both unique_ptrs would delete the same object.
    if (auto* processor = dynamic_cast<Vornel::Processor*> (instance.get()))
    {
        instance.release();
        return std::unique_ptr<Vornel::Processor> (processor);
    }

    // Any other instance, such as a VST3 plug-in, becomes owned by a new PluginWrapper.
    return std::make_unique<PluginWrapper> (std::move (instance));
}
