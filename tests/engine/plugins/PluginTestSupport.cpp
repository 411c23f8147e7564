/*
 * Shared helpers for the plug-in tests: they locate the build's test plug-in folder, pick one of
 * the plug-in manager's formats by its name, turn a VST3 test bundle into a plug-in description,
 * and find a processor parameter by its name. describeTestVst3 builds on the other helpers, and
 * the lookups return null rather than failing, so callers check what they get.
 */
#include "PluginTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace plugintest
{
juce::File testPluginsFolder()
{
    return qwtest::getBinaryFolder().getChildFile ("testplugins");
}

juce::AudioPluginFormat* findFormat (PluginManager& plugins, const juce::String& name)
{
    for (auto* format : plugins.formats().getFormats())
        if (format->getName() == name)
            return format;

    return nullptr;
}

juce::PluginDescription describeTestVst3 (PluginManager& plugins, const juce::String& bundle)
{
    auto* format = findFormat (plugins, "VST3");
    juce::OwnedArray<juce::PluginDescription> found;

    if (format != nullptr)
        format->findAllTypesForFile (found, testPluginsFolder().getChildFile ("VST3/" + bundle + ".vst3").getFullPathName());

    if (found.isEmpty())
    {
        // The failure does not stop the test, and the empty description that follows makes the
        // caller's next steps fail visibly.
        ADD_FAILURE() << "no VST3 plug-in in " << bundle;
        return {};
    }

    return *found.getFirst();
}

juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& name)
{
    for (auto* parameter : processor.getParameters())
        if (parameter->getName (64) == name)
            return parameter;

    return nullptr;
}
} // namespace plugintest
