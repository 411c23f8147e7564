#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The plug-in format of the processors the host makes itself: the graph's audio and MIDI input
    and output processors, known by the identifiers "audio.input", "audio.output", "midi.input"
    and "midi.output".
*/
class InternalFormat : public juce::AudioPluginFormat
{
public:
    InternalFormat();
    ~InternalFormat() override;

    /** The four identifiers, in the order of the processor types. */
    const juce::StringArray& getIdentifiers() const noexcept { return identifiers; }

    juce::String getName() const override;
    void findAllTypesForFile (juce::OwnedArray<juce::PluginDescription>& results, const juce::String& fileOrIdentifier) override;
    bool fileMightContainThisPluginType (const juce::String& fileOrIdentifier) override;
    juce::String getNameOfPluginFromIdentifier (const juce::String& fileOrIdentifier) override;
    bool pluginNeedsRescanning (const juce::PluginDescription&) override;
    bool doesPluginStillExist (const juce::PluginDescription&) override;
    bool canScanForPlugins() const override;
    bool isTrivialToScan() const override;
    juce::StringArray searchPathsForPlugins (const juce::FileSearchPath& directoriesToSearch, bool recursive, bool allowPluginsWhichRequireAsynchronousInstantiation) override;
    juce::FileSearchPath getDefaultLocationsToSearch() override;
    bool requiresUnblockedMessageThreadDuringCreation (const juce::PluginDescription&) const override;

    /** The processor for an identifier, or null for any other. */
    std::unique_ptr<juce::AudioPluginInstance> createInternalProcessor (const juce::String& identifier) const;

protected:
    void createPluginInstance (const juce::PluginDescription& description, double initialSampleRate,
                               int initialBufferSize, PluginCreationCallback callback) override;

private:
    const juce::StringArray identifiers{ "audio.input", "audio.output", "midi.input", "midi.output" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InternalFormat)
};
