#pragma once

#include "engine/graph/AudioGraphIOProcessor.h"
#include "engine/graph/GraphNode.h"
#include "model/MatrixState.h"

#include <juce_audio_devices/juce_audio_devices.h>

class GraphController;

/** The effects of the root graph in processing order, the graph's four input and output nodes,
    and the wiring between them: the input matrix routes the audio input node to the first
    effect, the output matrix the last effect to the audio output node. The other parts of the
    engine controller find the input and output nodes here, so that after the graph was rebuilt
    behind their back they all move on to the live nodes at once. Message thread only.
*/
class EffectsRack
{
public:
    using IOProcessor = GraphProcessor::AudioGraphIOProcessor;

    EffectsRack();
    ~EffectsRack();

    /** The graph the rack edits; null before the controller is initialized. */
    void setGraphController (GraphController* controller) noexcept { graph = controller; }

    void setEnabled (bool shouldBeEnabled) noexcept { enabled = shouldBeEnabled; }
    bool isEnabled() const noexcept { return enabled; }

    //==============================================================================
    /** Finds the graph's input and output nodes again, adding those it lacks. */
    void resetIONodes();

    /** Sizes a graph that nothing plays yet to the device, then finds its input and output nodes. */
    void updateIONodes (juce::AudioIODevice* device);

    GraphNode* audioIn() const noexcept { return ioNodes[IOProcessor::AudioInput].get(); }
    GraphNode* audioOut() const noexcept { return ioNodes[IOProcessor::AudioOutput].get(); }

    //==============================================================================
    /** Every plug-in node of the graph in processing order; empty while disabled. */
    void rebuildEffectsList();

    /** Wires the effects in order and into the graph through the two matrices. */
    void rebuildConnections (bool rebuildList, bool disconnectAll);

    /** Adds the links from the input node through every effect; removes none. */
    void connectEffects();

    /** Routes the last effect's first two outputs, and nothing else, to the audio output node. */
    void connectEffectsDestination();

    /** Puts a node the graph holds already into the list at that index (out of range appends),
        taking out the link that would bypass it, and wires it in.
    */
    void insert (GraphNode& node, int index);

    /** Exchanges the list with the given one, takes out the links of the old order that the new
        one breaks, and removes from the graph every old effect that the new list leaves out; the
        caller rewires.
    */
    void swapEffects (juce::ReferenceCountedArray<GraphNode>& newList);

    /** Empties the whole graph and re-creates its input and output nodes. */
    void clear();

    const juce::ReferenceCountedArray<GraphNode>& getEffects() const noexcept { return effects; }

    Vornel::MatrixState inputMatrix, outputMatrix;

    //==============================================================================
    /** Connects an output channel of one node to an input channel of another. */
    static void connect (GraphController& controller, const GraphNode& source, int sourceChannel, const GraphNode& dest, int destChannel);

    /** Removes every connection from one node to the other. */
    static void disconnectPair (GraphController& controller, const GraphNode& source, const GraphNode& dest);

    static bool isIONode (const GraphNode& node);

private:
    GraphNode* getOrCreateIONode (IOProcessor::IODeviceType type);

    GraphController* graph = nullptr;
    bool enabled = false;
    juce::ReferenceCountedArray<GraphNode> effects;
    GraphNode::Ptr ioNodes[4];

    JUCE_DECLARE_NON_COPYABLE (EffectsRack)
};
