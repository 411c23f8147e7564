#pragma once

#include "control/AudioEngine.h"
#include "engine/documents/GraphController.h"

#include <functional>

class ApplicationController;
class DeviceManager;
class PluginManager;
class World;

/** Turns the engine's root graph into an effects rack in the interface's signal path: the effects
    in processing order between the audio input and output nodes (EffectsRack), the software part
    of the interface's routing matrix as direct input-to-output connections (DirectRoutes), the
    output pins' gains and mutes on the audio output node (OutputPinGains), and the levels of the
    mixer's meters written back into the pins (PinLevelMeter). It listens to the project and the
    device manager and tells each part what changed. Message thread only.
*/
class EngineController : private juce::ChangeListener
{
public:
    EngineController (ApplicationController& owner, PluginManager& plugins);
    ~EngineController() override;

    /** Records the world, its engine and its device manager. */
    void initialize (World& world);

    /** Watches the current project, rebuilds the rack from the stored graph, wires it into the
        current device and starts the level timer.
    */
    void activate();
    void deactivate();
    bool isActive() const noexcept { return active; }

    /** Something on the screen shows the pins' levels from now on, until the matching
        removeLevelViewer (counted). The level timer writes levels only while the controller is
        active and at least one viewer is there; the first viewer gets fresh levels at once, and
        the last one to go leaves the pins silent. Without viewers the timer wakes only four times
        a second, to follow a replaced project.
    */
    void addLevelViewer();
    void removeLevelViewer();
    bool hasLevelViewers() const noexcept { return numLevelViewers > 0; }

    /** One tick of the level timer: writes the signal levels into the current device's pins.
        Allocates nothing beyond what the property writes themselves do.
    */
    void updateLevels();

    /** The engine graph, the device manager state and the engine's routing matrices go to the properties file. */
    void saveSettings();

    void setEffectsProcessingEnabled (bool shouldBeEnabled);
    bool isEffectsProcessingEnabled() const noexcept;

    /** A file beside the settings that exists exactly while effects processing is on. Found at a
        start, it says that the last run ended while effects were playing, without a clean
        shutdown: a plug-in may have taken the program down, and would again.
    */
    static juce::File getEffectsPlayingMarker (World& world);

    /** Adds the plug-in to the graph and to the rack at that index (out of range appends), and
        wires it in. Null when the plug-in cannot be created.
    */
    GraphNode::Ptr insertEffect (const juce::PluginDescription& description, int index);

    /** Exchanges the rack with the given list (which then holds the old order) and removes from
        the graph every old effect that the new list leaves out.
    */
    void swapEffectsList (juce::ReferenceCountedArray<GraphNode>& newList);

    /** Empties the whole root graph and re-creates its input and output nodes. */
    void clearEffects();

    /** Rebuilds the rack from the graph after it was changed elsewhere (a snapshot restore). */
    void stabilizeEffectsList();

    int getNumEffects() const noexcept;
    GraphNode::Ptr getEffectsNode (int index) const noexcept;
    void getEffectNodeIds (juce::Array<juce::uint32>& ids) const;

    /** A "workspace" tree with one "plugin" child ("nodeId", "name") per effect, in order. */
    juce::ValueTree createDefaultWorkspace() const;

    Snapshot createGlobalSnapshot() const;

    /** The current audio device's channel names; both cleared when no device is open. */
    void getAudioIONames (juce::StringArray& inputs, juce::StringArray& outputs) const;

    /** Shows the editor of an effect just inserted, reusing a window it already has. The window
        layer sets it: the controller itself knows no windows.
    */
    std::function<void (GraphNode&)> presentEditor;

    /** The editing front of the root graph (null before initialize). */
    GraphController* getGraphController() const noexcept { return graphController.get(); }

    /** The rack's routing from the audio input node and to the audio output node. */
    const Vornel::MatrixState& getInputMatrix() const noexcept;
    const Vornel::MatrixState& getOutputMatrix() const noexcept;

private:
    class Impl;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    ApplicationController& owner;
    PluginManager& plugins;
    World* world = nullptr;
    AudioEngine::Ptr engine;
    DeviceManager* devices = nullptr;
    std::unique_ptr<GraphController> graphController;
    bool active = false;
    int numLevelViewers = 0;
    std::unique_ptr<Impl> impl;

    JUCE_DECLARE_WEAK_REFERENCEABLE (EngineController)
    JUCE_DECLARE_NON_COPYABLE (EngineController)
};
