#pragma once

#include "engine/graph/Processor.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The engine's single source of processors: the plug-in formats the host can load (the
    framework's formats of the platform, LV2 and VST3 here, then the internal format of the
    graph's input and output processors) and the list of plug-ins found by scanning.
*/
class PluginManager
{
public:
    PluginManager();
    ~PluginManager();

    juce::AudioPluginFormatManager& formats();
    juce::KnownPluginList& availablePlugins();

    /** Instantiates a plug-in synchronously, at 44.1 kHz and 512 samples (whoever adds it to a
        graph prepares it with the real settings). A processor of the graph's own kind is returned
        as it is, any other plug-in inside a PluginWrapper. Null when no registered format knows
        the description or the plug-in fails to load; errorMessage then holds the format's text.
        The caller owns the result.
    */
    Vornel::Processor* createPlugin (const juce::PluginDescription& description, juce::String& errorMessage);

    /** The same, with the ownership spelled out. */
    std::unique_ptr<Vornel::Processor> createProcessor (const juce::PluginDescription& description, juce::String& errorMessage);

private:
    struct Private;
    std::unique_ptr<Private> impl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginManager)
};
