/*
 * Keeps the root graph's effect list, its input and output nodes, and the links between them. The
 * graph controller and the input and output nodes are looked up again by resetIONodes after any
 * rebuild. rebuildConnections wires everything from the two matrices. insert and swapEffects edit
 * the list and then rely on connectEffects and connectEffectsDestination to add the chain links. A
 * null graph turns most calls into no-ops.
 */
#include "app/EffectsRack.h"
#include "engine/documents/GraphController.h"

namespace
{
// These look up the graph port that carries a given audio channel on the node's processor: the
// output side here, the input side in inputPort.
juce::uint32 outputPort (const GraphNode& node, int channel)
{
    return Vornel::Processor::getPortForAudioChannel (*node.getProcessor(), channel, false);
}

juce::uint32 inputPort (const GraphNode& node, int channel)
{
    return Vornel::Processor::getPortForAudioChannel (*node.getProcessor(), channel, true);
}
} // namespace

// Rows are source channels and columns are destination channels. The input matrix starts with no
// input rows feeding two effect inputs, and the output matrix with two effect outputs feeding no
// columns.
EffectsRack::EffectsRack()
    : inputMatrix (0, 2)
    , outputMatrix (2, 0)
{
}

EffectsRack::~EffectsRack() = default;

bool EffectsRack::isIONode (const GraphNode& node)
{
    return dynamic_cast<IOProcessor*> (node.getProcessor()) != nullptr;
}

void EffectsRack::connect (GraphController& controller, const GraphNode& source, int sourceChannel, const GraphNode& dest, int destChannel)
{
    controller.addConnection (source.nodeId, outputPort (source, sourceChannel), dest.nodeId, inputPort (dest, destChannel));
}

void EffectsRack::disconnectPair (GraphController& controller, const GraphNode& source, const GraphNode& dest)
{
    // The loop walks backwards because removing a connection shifts the indices of the ones after
    // it.
    for (int i = controller.getNumConnections(); --i >= 0;)
        if (const auto* arc = controller.getConnection (i); arc != nullptr && arc->sourceNode == source.nodeId && arc->destNode == dest.nodeId)
            controller.removeConnection (i);
}

//==============================================================================
GraphNode* EffectsRack::getOrCreateIONode (IOProcessor::IODeviceType type)
{
    if (graph == nullptr)
        return nullptr;

    auto& g = graph->getGraph();

    // An existing input or output node of that type is reused, so repeated resets never add
    // duplicates.
    for (int i = 0; i < g.getNumNodes(); ++i)
        if (auto* node = g.getNode (i))
            if (auto* io = dynamic_cast<IOProcessor*> (node->getProcessor()); io != nullptr && io->getType() == type)
                return node;

    auto processor = std::make_unique<IOProcessor> (type);

    // Ownership passes to the graph only once addNode accepts the processor. If it fails, the
    // unique_ptr deletes the processor.
    if (auto* node = g.addNode (processor.get(), 0))
    {
        processor.release();
        return node;
    }

    return nullptr;
}

void EffectsRack::resetIONodes()
{
    // ioNodes is indexed by the type value, and its reference-counted pointers keep the found
    // nodes alive.
    for (const auto type : { IOProcessor::AudioInput, IOProcessor::AudioOutput, IOProcessor::MidiInput, IOProcessor::MidiOutput })
        ioNodes[type] = getOrCreateIONode (type);
}

void EffectsRack::updateIONodes (juce::AudioIODevice* device)
{
    if (graph == nullptr)
        return;

    auto& g = graph->getGraph();
    // Processing is suspended while the layout is changed and the nodes are looked up, and resumed
    // afterwards.
    g.suspendProcessing (true);

    // A graph the player has prepared already has the device's layout, and the player keeps
    // it in step across device restarts; changing it here would race the audio thread and
    // could make the player's next prepare skip work it needs to do.
    if (device != nullptr && ! g.isPreparedToPlay())
        g.setPlayConfigDetails (device->getActiveInputChannels().countNumberOfSetBits(),
                                device->getActiveOutputChannels().countNumberOfSetBits(),
                                device->getCurrentSampleRate(),
                                device->getCurrentBufferSizeSamples());

    resetIONodes();
    g.suspendProcessing (false);
}

//==============================================================================
void EffectsRack::rebuildEffectsList()
{
    // The list is emptied even when disabled or without a graph, so a disabled rack reports no
    // effects.
    effects.clearQuick();

    if (! enabled || graph == nullptr)
        return;

    graph->getGraph().getOrderedNodes (effects);

    // The loop runs backwards so that removing an input or output node does not skip the entry
    // after it.
    for (int i = effects.size(); --i >= 0;)
        if (isIONode (*effects.getObjectPointerUnchecked (i)))
            effects.remove (i);
}

void EffectsRack::rebuildConnections (bool rebuildList, bool disconnectAll)
{
    if (graph == nullptr)
        return;

    if (disconnectAll)
        for (int i = 0; i < graph->getNumFilters(); ++i)
            if (const auto node = graph->getNode (i))
                graph->disconnectFilter (node->nodeId);

    resetIONodes();

    if (rebuildList)
        rebuildEffectsList();

    for (int i = 0; i < effects.size(); ++i)
    {
        auto* effect = effects.getObjectPointerUnchecked (i);

        // Each effect after the first takes its input from the effect before it. Only the first
        // effect is fed from the audio input node through the input matrix.
        if (i > 0)
        {
            effects.getObjectPointerUnchecked (i - 1)->connectAudioTo (effect);
            continue;
        }

        if (audioIn() == nullptr)
            continue;

        for (int r = 0; r < inputMatrix.getNumRows(); ++r)
            for (int c = 0; c < inputMatrix.getNumColumns(); ++c)
                if (inputMatrix.isConnected (r, c))
                    connect (*graph, *audioIn(), r, *effect, c);
    }

    if (! effects.isEmpty() && audioOut() != nullptr)
    {
        const auto* last = effects.getLast().get();

        for (int r = 0; r < outputMatrix.getNumRows(); ++r)
            for (int c = 0; c < outputMatrix.getNumColumns(); ++c)
                if (outputMatrix.isConnected (r, c))
                    connect (*graph, *last, r, *audioOut(), c);
    }

    // With rebuildList false, the wiring above used the old list, and the list is read again from
    // the graph only afterwards.
    if (! rebuildList)
        rebuildEffectsList();
}

void EffectsRack::connectEffects()
{
    if (effects.isEmpty() || audioIn() == nullptr)
        return;

    audioIn()->connectAudioTo (effects.getFirst().get());

    for (int i = 1; i < effects.size(); ++i)
        effects.getObjectPointerUnchecked (i - 1)->connectAudioTo (effects.getObjectPointerUnchecked (i));
}

void EffectsRack::connectEffectsDestination()
{
    auto* out = audioOut();

    if (effects.isEmpty() || out == nullptr || graph == nullptr)
        return;

    // Every link into the output node goes here, including direct input-to-output routes, so the
    // device's matrix has to be applied again afterwards.
    for (int i = graph->getNumConnections(); --i >= 0;)
        if (const auto* arc = graph->getConnection (i); arc != nullptr && arc->destNode == out->nodeId)
            graph->removeConnection (i);

    const auto* last = effects.getLast().get();

    for (int channel = 0; channel < 2; ++channel)
        connect (*graph, *last, channel, *out, channel);
}

//==============================================================================
void EffectsRack::insert (GraphNode& node, int index)
{
    // An index below zero or above the size appends: with three effects, -1 or 5 both become 3.
    if (! juce::isPositiveAndNotGreaterThan (index, effects.size()))
        index = effects.size();

    // connectEffects only adds links: the old link that bypasses the new effect has to go.
    if (graph != nullptr && index > 0 && index < effects.size())
        disconnectPair (*graph, *effects.getObjectPointerUnchecked (index - 1), *effects.getObjectPointerUnchecked (index));

    effects.insert (index, &node);
    connectEffects();
    connectEffectsDestination();
}

void EffectsRack::swapEffects (juce::ReferenceCountedArray<GraphNode>& newList)
{
    // connectEffects only adds links: those of the old order that the new one breaks have to go,
    // or a reordered rack would play the old chain beside the new one, and in a loop.
    if (graph != nullptr)
    {
        // A link survives only if its destination is still in the new list and has the same
        // predecessor there, where null stands for the input node. Going from [A, B] to [B, A]
        // drops both input→A and A→B.
        const auto keeps = [&newList] (const GraphNode* source, const GraphNode* dest)
        {
            const auto index = newList.indexOf (dest);
            return index >= 0 && (index == 0 ? source == nullptr : newList[index - 1] == source);
        };

        for (int i = 0; i < effects.size(); ++i)
        {
            auto* source = i > 0 ? effects.getObjectPointerUnchecked (i - 1) : audioIn();
            auto* dest = effects.getObjectPointerUnchecked (i);

            if (source != nullptr && ! keeps (i > 0 ? source : nullptr, dest))
                disconnectPair (*graph, *source, *dest);
        }
    }

    // After the swap, newList holds the old order, which the loop below checks against.
    effects.swapWith (newList);

    if (graph != nullptr)
        for (const auto& old : newList)
            if (! effects.contains (old))
                graph->removeFilter (old->nodeId);
}

void EffectsRack::clear()
{
    // The list is emptied before the graph, so the rack holds no pointers to nodes that clear
    // removes.
    effects.clear();

    if (graph == nullptr)
        return;

    graph->clear();
    resetIONodes();
    rebuildEffectsList();
}
