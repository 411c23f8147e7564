#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The engine's single source of processors: the plug-in formats the host can load and the list
    of plug-ins found by scanning.
*/
class PluginManager
{
public:
    PluginManager();
    ~PluginManager();

    juce::AudioPluginFormatManager& formats();
    juce::KnownPluginList& availablePlugins();

private:
    struct Private;
    std::unique_ptr<Private> impl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginManager)
};
