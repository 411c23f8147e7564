#pragma once

#include "engine/graph/GraphNode.h"
#include "model/MatrixState.h"
#include "model/Snapshot.h"

#include <juce_audio_devices/juce_audio_devices.h>

class EngineGraph;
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
    EngineGraph& getRootGraphProcessor();

    /** The callbacks the device manager registers: the graph player. */
    juce::AudioIODeviceCallback* callback();
    juce::MidiInputCallback* getMidiInputCallback();

    /** The device's routing matrix (inputs by outputs), for metering. */
    void setHardwareConnectionMatrix (const Vornel::MatrixState& matrix);

    /** The level of the inputs routed to one device output. */
    float getInputRMS (int channel) const;

    /** A new global snapshot holding the whole root graph (no graph when it cannot be written). */
    Snapshot buildGlobalSnapshot() const;

    /** Rebuilds the root graph from a global snapshot, leaving out the filtered aspects; any other
        snapshot, or one without a graph, changes nothing.
    */
    void restoreGlobalSnapshot (const Snapshot& snapshot, PluginManager& plugins,
                                const juce::Array<Snapshot::FilterType>& filters);

    /** What a plug-in snapshot keeps of one node: its node tree without the metadata. */
    static juce::ValueTree createSnapshotDataForNode (const GraphNode& node);

    /** Rebuilds the root graph from the key "engineGraph", when there is one. With a load marker,
        each stored plug-in is named in it while it is created; a plug-in that an earlier process
        was creating when it ended is marked failed in the stored graph and left out.
    */
    void restoreSettings (juce::PropertySet& settings, PluginManager& plugins);

    /** The file that names the stored plug-in being created (none: no marker is written). */
    void setPluginLoadMarker (const juce::File& file);

    /** The names of the plug-ins that restoring left out for the first time since they took the
        program down; emptied by the call, so that the user hears of each once.
    */
    juce::StringArray takeNewlyFailedPlugins();

    /** Stores the root graph under the key "engineGraph" (nothing when it cannot be written). */
    void writeSettings (juce::PropertySet& settings) const;

private:
    class Impl;
    std::unique_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioEngine)
};
