#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

class PluginManager;

/** The process-wide audio engine: the root processing graph and the device callback that plays it.
    Shared by the world and the engine controller.
*/
class AudioEngine : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<AudioEngine>;

    AudioEngine();
    ~AudioEngine() override;

    /** The callbacks the device manager registers; null while the engine has nothing to play. */
    juce::AudioIODeviceCallback* callback();
    juce::MidiInputCallback* getMidiInputCallback();

    /** Restores the root graph from the key "engineGraph". */
    void restoreSettings (juce::PropertySet& settings, PluginManager& plugins);

    /** Stores the root graph under the key "engineGraph". */
    void writeSettings (juce::PropertySet& settings) const;

private:
    // Until the graph can be rebuilt from it, the stored graph is kept as it was read so that
    // saving never loses a rack.
    std::unique_ptr<juce::XmlElement> storedGraph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioEngine)
};
