/*
 * Provides the host's own graph input and output processors through the plug-in format interface,
 * keyed by the four identifiers. Scanning a known identifier yields descriptions of all four
 * processor types, each filled in by a temporary processor; any other identifier yields none.
 * Creating a processor maps the identifier's position in the list to a processor type, so the list
 * order and the switch cases must stay in step. Nothing is looked for on disk: the format never
 * scans.
 */
#include "engine/plugins/InternalFormat.h"

#include "engine/graph/AudioGraphIOProcessor.h"

namespace
{
using IO = GraphProcessor::AudioGraphIOProcessor;
}

InternalFormat::InternalFormat() = default;
InternalFormat::~InternalFormat() = default;

juce::String InternalFormat::getName() const { return "Internal"; }

void InternalFormat::findAllTypesForFile (juce::OwnedArray<juce::PluginDescription>& results, const juce::String& fileOrIdentifier)
{
    if (! identifiers.contains (fileOrIdentifier))
        return;

    // All four types are described whatever the identifier, so any one known identifier lists
    // every internal processor.
    for (const auto type : { IO::AudioInput, IO::AudioOutput, IO::MidiInput, IO::MidiOutput })
    {
        auto description = std::make_unique<juce::PluginDescription>();
        // A throwaway processor of each type fills in its own description and is destroyed at the
        // end of the iteration.
        IO (type).fillInPluginDescription (*description);
        results.add (description.release());
    }
}

bool InternalFormat::fileMightContainThisPluginType (const juce::String& fileOrIdentifier) { return identifiers.contains (fileOrIdentifier); }
juce::String InternalFormat::getNameOfPluginFromIdentifier (const juce::String& fileOrIdentifier) { return fileOrIdentifier; }
bool InternalFormat::pluginNeedsRescanning (const juce::PluginDescription&) { return false; }
bool InternalFormat::doesPluginStillExist (const juce::PluginDescription&) { return true; }
bool InternalFormat::canScanForPlugins() const { return false; }
bool InternalFormat::isTrivialToScan() const { return true; }

juce::StringArray InternalFormat::searchPathsForPlugins (const juce::FileSearchPath& directoriesToSearch, bool, bool)
{
    juce::StringArray entries;

    // Each directory of the search path becomes one entry as it stands, with no recursion and no
    // file matching.
    for (int i = 0; i < directoriesToSearch.getNumPaths(); ++i)
        entries.add (directoriesToSearch[i].getFullPathName());

    return entries;
}

juce::FileSearchPath InternalFormat::getDefaultLocationsToSearch() { return {}; }
bool InternalFormat::requiresUnblockedMessageThreadDuringCreation (const juce::PluginDescription&) const { return false; }

std::unique_ptr<juce::AudioPluginInstance> InternalFormat::createInternalProcessor (const juce::String& identifier) const
{
    // Cases 0 to 3 follow the identifier order; an unknown identifier gives -1 and falls to
    // default.
    switch (identifiers.indexOf (identifier))
    {
        case 0:
            return std::make_unique<IO> (IO::AudioInput);
        case 1:
            return std::make_unique<IO> (IO::AudioOutput);
        case 2:
            return std::make_unique<IO> (IO::MidiInput);
        case 3:
            return std::make_unique<IO> (IO::MidiOutput);
        default:
            return nullptr;
    }
}

void InternalFormat::createPluginInstance (const juce::PluginDescription& description, double, int, PluginCreationCallback callback)
{
    auto instance = createInternalProcessor (description.fileOrIdentifier);

    // Without a callback, any instance made above is simply dropped.
    if (callback == nullptr)
        return;

    if (instance != nullptr)
        callback (std::move (instance), {});
    else
        callback (nullptr, "Could not create internal plugin");
}
