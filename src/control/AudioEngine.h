#pragma once

#include "model/MatrixState.h"

#include <juce_audio_devices/juce_audio_devices.h>

class GraphProcessor;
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

    /** The root graph that the engine plays. */
    GraphProcessor& getRootGraphProcessor();

    /** The callbacks the device manager registers: the graph player. */
    juce::AudioIODeviceCallback* callback();
    juce::MidiInputCallback* getMidiInputCallback();

    /** The device's routing matrix (inputs by outputs), for metering. */
    void setHardwareConnectionMatrix (const Vornel::MatrixState& matrix);

    /** The level of the inputs routed to one device output. */
    float getInputRMS (int channel) const;

    /** Restores the root graph from the key "engineGraph". */
    void restoreSettings (juce::PropertySet& settings, PluginManager& plugins);

    /** Stores the root graph under the key "engineGraph". */
    void writeSettings (juce::PropertySet& settings) const;

private:
    class Impl;
    std::unique_ptr<Impl> impl;

    // Until the graph can be rebuilt from it, the stored graph is kept as it was read so that
    // saving never loses a rack.
    std::unique_ptr<juce::XmlElement> storedGraph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioEngine)
};
