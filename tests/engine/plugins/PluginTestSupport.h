#pragma once

#include "engine/plugins/PluginManager.h"

namespace plugintest
{
/** The folder where the build puts the project's test plug-ins (VST3/ and LV2/). */
juce::File testPluginsFolder();

/** The format of that name among the plug-in manager's formats, or null. */
juce::AudioPluginFormat* findFormat (PluginManager& plugins, const juce::String& name);

/** The description of one of the project's VST3 test plug-ins ("QuenwaveTestGain", ...). */
juce::PluginDescription describeTestVst3 (PluginManager& plugins, const juce::String& bundle);

/** The parameter of that name, or null. */
juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& name);
} // namespace plugintest
