#include "app/EngineController.h"
#include "app/ApplicationController.h"
#include "app/World.h"
#include "control/DeviceManager.h"
#include "control/EngineGraph.h"
#include "device/TarvexDriverClient.h"
#include "engine/graph/AudioGraphIOProcessor.h"
#include "model/Device.h"
#include "model/Pin.h"
#include "model/Slugs.h"
#include "model/Tags.h"

#include <cmath>

namespace
{
using IOProcessor = GraphProcessor::AudioGraphIOProcessor;

const juce::String hardwareInput ("hardwareInput");
const juce::String softwareInput ("softwareInput");
const juce::String hardwareOutput ("hardwareOutput");
const juce::String softwareOutput ("softwareOutput");

constexpr int levelTimerMilliseconds = 22;

bool isIONode (const GraphNode& node)
{
    return dynamic_cast<IOProcessor*> (node.getProcessor()) != nullptr;
}

juce::uint32 outputPort (const GraphNode& node, int channel)
{
    return Vornel::Processor::getPortForAudioChannel (*node.getProcessor(), channel, false);
}

juce::uint32 inputPort (const GraphNode& node, int channel)
{
    return Vornel::Processor::getPortForAudioChannel (*node.getProcessor(), channel, true);
}

/** A pin's gain as a linear factor, silent at or below the floor. */
float linearGain (const juce::ValueTree& pin, float floorDecibels)
{
    const auto decibels = static_cast<float> (Pin::gainInDecibels (pin));
    return decibels > floorDecibels ? std::pow (10.0f, decibels * 0.05f) : 0.0f;
}

/** A matrix of the given size routing channel 1 to 1 and 2 to 2, as far as the size allows. */
Vornel::MatrixState defaultMatrix (int rows, int columns)
{
    Vornel::MatrixState matrix (rows, columns);

    if (rows > 0 && columns > 0)
        matrix.connect (0, 0);

    if (rows >= 2 && columns >= 2)
        matrix.connect (1, 1);

    return matrix;
}
} // namespace

//==============================================================================
class EngineController::Impl : public juce::ValueTree::Listener
    , public juce::Timer
{
public:
    explicit Impl (EngineController& o)
        : owner (o)
        , inputMatrix (0, 2)
        , outputMatrix (2, 0)
    {
    }

    ~Impl() override
    {
        stopTimer();
        watch ({});
    }

    GraphProcessor* graph() const { return owner.engine != nullptr ? &owner.engine->getRootGraphProcessor() : nullptr; }
    GraphController& controller() const { return *owner.graphController; }

    Device currentDevice() const { return owner.owner.getCurrentDevice(); }

    void watch (const juce::ValueTree& tree)
    {
        if (watched == tree)
            return;

        watched.removeListener (this);
        watched = tree;
        watched.addListener (this);
        inputPins.clearQuick();
        outputPins.clearQuick();
    }

    /** Keeps listening to the project tree the application holds now: a replaced project brings
        its own driver trees, whose gains, mutes and matrices must reach the graph.
    */
    void followProject()
    {
        const auto current = owner.owner.getCurrentProject().node();

        if (current == watched || ! current.isValid())
            return;

        watch (current);
        applyDeviceProperties (currentDevice());
    }

    //==============================================================================
    GraphNode* getOrCreateIONode (IOProcessor::IODeviceType type)
    {
        auto* g = graph();

        if (g == nullptr)
            return nullptr;

        for (int i = 0; i < g->getNumNodes(); ++i)
            if (auto* node = g->getNode (i))
                if (auto* io = dynamic_cast<IOProcessor*> (node->getProcessor()); io != nullptr && io->getType() == type)
                    return node;

        auto processor = std::make_unique<IOProcessor> (type);

        if (auto* node = g->addNode (processor.get(), 0))
        {
            processor.release();
            return node;
        }

        return nullptr;
    }

    void resetIONodes()
    {
        for (const auto type : { IOProcessor::AudioInput, IOProcessor::AudioOutput, IOProcessor::MidiInput, IOProcessor::MidiOutput })
            ioNodes[type] = getOrCreateIONode (type);
    }

    GraphNode* audioIn() const { return ioNodes[IOProcessor::AudioInput].get(); }
    GraphNode* audioOut() const { return ioNodes[IOProcessor::AudioOutput].get(); }

    /** Sizes the root graph to the open device; without a device it keeps its size. */
    void updateIONodes()
    {
        auto* g = graph();

        if (g == nullptr)
            return;

        auto* device = owner.devices != nullptr ? owner.devices->getCurrentAudioDevice() : nullptr;
        g->suspendProcessing (true);

        // A graph the player has prepared already has the device's layout, and the player keeps
        // it in step across device restarts; changing it here would race the audio thread and
        // could make the player's next prepare skip work it needs to do.
        if (device != nullptr && ! g->isPreparedToPlay())
            g->setPlayConfigDetails (device->getActiveInputChannels().countNumberOfSetBits(),
                                     device->getActiveOutputChannels().countNumberOfSetBits(),
                                     device->getCurrentSampleRate(),
                                     device->getCurrentBufferSizeSamples());

        resetIONodes();
        g->suspendProcessing (false);
    }

    void rebuildEffectsList()
    {
        effects.clearQuick();

        if (! owner.effectsEnabled || graph() == nullptr)
            return;

        graph()->getOrderedNodes (effects);

        for (int i = effects.size(); --i >= 0;)
            if (isIONode (*effects.getObjectPointerUnchecked (i)))
                effects.remove (i);
    }

    void connect (const GraphNode& source, int sourceChannel, const GraphNode& dest, int destChannel)
    {
        controller().addConnection (source.nodeId, outputPort (source, sourceChannel),
                                    dest.nodeId, inputPort (dest, destChannel));
    }

    void rebuildConnections (bool rebuildList, bool disconnectAll)
    {
        auto* g = graph();

        if (g == nullptr)
            return;

        if (disconnectAll)
            for (int i = 0; i < controller().getNumFilters(); ++i)
                if (const auto node = controller().getNode (i))
                    controller().disconnectFilter (node->nodeId);

        resetIONodes();

        if (rebuildList)
            rebuildEffectsList();

        for (int i = 0; i < effects.size(); ++i)
        {
            auto* effect = effects.getObjectPointerUnchecked (i);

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
                        connect (*audioIn(), r, *effect, c);
        }

        if (! effects.isEmpty() && audioOut() != nullptr)
        {
            const auto* last = effects.getLast().get();

            for (int r = 0; r < outputMatrix.getNumRows(); ++r)
                for (int c = 0; c < outputMatrix.getNumColumns(); ++c)
                    if (outputMatrix.isConnected (r, c))
                        connect (*last, r, *audioOut(), c);
        }

        if (! rebuildList)
            rebuildEffectsList();
    }

    void connectEffects()
    {
        if (effects.isEmpty() || audioIn() == nullptr)
            return;

        audioIn()->connectAudioTo (effects.getFirst().get());

        for (int i = 1; i < effects.size(); ++i)
            effects.getObjectPointerUnchecked (i - 1)->connectAudioTo (effects.getObjectPointerUnchecked (i));
    }

    void connectEffectsDestination()
    {
        auto* out = audioOut();

        if (effects.isEmpty() || out == nullptr)
            return;

        for (int i = controller().getNumConnections(); --i >= 0;)
            if (const auto* arc = controller().getConnection (i); arc != nullptr && arc->destNode == out->nodeId)
                controller().removeConnection (i);

        const auto* last = effects.getLast().get();

        for (int channel = 0; channel < 2; ++channel)
            connect (*last, channel, *out, channel);
    }

    /** Removes every connection between the two nodes. */
    void disconnectPair (const GraphNode& source, const GraphNode& dest)
    {
        for (int i = controller().getNumConnections(); --i >= 0;)
            if (const auto* arc = controller().getConnection (i); arc != nullptr && arc->sourceNode == source.nodeId && arc->destNode == dest.nodeId)
                controller().removeConnection (i);
    }

    //==============================================================================
    void resetPinsFor (const Device& device)
    {
        inputPins.clearQuick();
        outputPins.clearQuick();
        device.getPins (inputPins, hardwareInput);
        device.getPins (inputPins, softwareInput);
        device.getPins (outputPins, hardwareOutput);
        device.getPins (outputPins, softwareOutput);
    }

    void applyDeviceMatrix (const Device& device)
    {
        if (device.isValid())
            replayChildAdded (device.node(), device.node().getChildWithName (Tags::matrix));
    }

    void applyDeviceProperties (const Device& device)
    {
        if (! device.isValid())
            return;

        resetIONodes();
        rebuildEffectsList();

        for (const auto& pin : device.node().getChildWithName (Tags::pins))
        {
            auto tree = pin;
            valueTreePropertyChanged (tree, Tags::gain);
            valueTreePropertyChanged (tree, Tags::muted);
        }

        applyDeviceMatrix (device);
    }

    void applyMatrix (const Device& device, const juce::ValueTree& matrixTree)
    {
        resetPinsFor (device);

        const auto numIns = device.countPins (hardwareInput) + device.countPins (softwareInput);
        const auto numOuts = device.countPins (hardwareOutput) + device.countPins (softwareOutput);
        const auto mixIns = device.getNumHardwareMixerIns();
        const auto mixOuts = device.getNumHardwareMixerOuts();

        auto* in = audioIn();
        auto* out = audioOut();

        if (in == nullptr || out == nullptr || owner.engine == nullptr)
            return;

        Vornel::MatrixState matrix;
        matrix.restoreFromValueTree (matrixTree);
        owner.engine->setHardwareConnectionMatrix (matrix);

        disconnectPair (*in, *out);

        // The cells inside the hardware mixer are routed by the interface itself.
        for (int i = 0; i < numIns; ++i)
            for (int j = 0; j < numOuts; ++j)
                if ((i >= mixIns || j >= mixOuts) && matrix.getBits()[matrix.getIndexOf (i, j)])
                    controller().addConnection (in->nodeId, outputPort (*in, i), out->nodeId, inputPort (*out, j));
    }

    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override
    {
        if (parent.hasType (Tags::device) && child.hasType (Tags::pins))
        {
            resetPinsFor (Device (parent, false));
        }
        else if (child.hasType (Tags::drivers))
        {
            const auto device = currentDevice();
            resetPinsFor (device);
            applyDeviceMatrix (device);
            applyDeviceProperties (device);
        }
        else if (parent.hasType (Tags::device) && child.hasType (Tags::matrix))
        {
            applyMatrix (Device (parent, false), child);
        }
    }

    void replayChildAdded (const juce::ValueTree& parent, const juce::ValueTree& child)
    {
        auto p = parent;
        auto c = child;
        valueTreeChildAdded (p, c);
    }

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override
    {
        if (property != Tags::gain && property != Tags::muted)
            return;

        if (! tree.hasType (Tags::pin) || ! tree.getParent().getParent().hasType (Tags::device))
            return;

        auto* out = audioOut();

        if (owner.engine == nullptr || out == nullptr)
            return;

        const auto kind = tree.getProperty (Vornel::Slugs::type).toString();
        int channel = tree.getProperty (Tags::pinNumber, -1);

        if (kind == softwareOutput)
        {
            const auto deviceId = static_cast<int> (Device (tree.getParent().getParent(), false).getIdInt64());
            channel += TarvexDriverClient::getVirtualChannelOffset (static_cast<TarvexDriverClient::DeviceId> (deviceId));
        }
        else if (kind != hardwareOutput)
        {
            return;
        }

        if (channel < 0)
            return;

        if (property == Tags::gain)
            out->setInputGain (channel, linearGain (tree, -100.0f));
        else
            out->setInputMuted (channel, tree.getProperty (Tags::muted, false));
    }

    //==============================================================================
    void timerCallback() override
    {
        followProject();
        updateLevels();
    }

    void updateLevels()
    {
        auto* in = audioIn();
        auto* out = audioOut();

        if (in == nullptr || out == nullptr || owner.engine == nullptr)
            return;

        // The pin lists are cached: looking up the device on every tick would cost allocations.
        if (outputPins.isEmpty())
            if (const auto device = currentDevice(); device.isValid())
                resetPinsFor (device);

        for (int i = 0; i < inputPins.size(); ++i)
            inputPins.getReference (i).setProperty (Tags::level, static_cast<double> (in->getOutpputRMS (i)), nullptr);

        for (int j = 0; j < outputPins.size(); ++j)
        {
            auto& pin = outputPins.getReference (j);
            double level = 0.0;

            if (! static_cast<bool> (pin.getProperty (Tags::muted, false)))
                level = linearGain (pin, -60.0f) * owner.engine->getInputRMS (j);

            pin.setProperty (Tags::level, level, nullptr);
        }
    }

    EngineController& owner;
    Vornel::MatrixState inputMatrix, outputMatrix;
    juce::ReferenceCountedArray<GraphNode> effects;
    GraphNode::Ptr ioNodes[4];
    juce::ValueTree watched;
    juce::Array<juce::ValueTree> inputPins, outputPins;

    JUCE_DECLARE_NON_COPYABLE (Impl)
};

//==============================================================================
EngineController::EngineController (ApplicationController& o, PluginManager& p)
    : owner (o)
    , plugins (p)
    , impl (std::make_unique<Impl> (*this))
{
}

EngineController::~EngineController()
{
    if (devices != nullptr)
        devices->removeChangeListener (this);

    impl.reset();
    graphController.reset();
    engine = nullptr;
    world = nullptr;
}

void EngineController::initialize (World& w)
{
    world = &w;
    engine = w.audioEngine();
    devices = &w.getDevices();
    graphController = engine != nullptr ? std::make_unique<GraphController> (engine->getRootGraphProcessor(), plugins) : nullptr;
}

void EngineController::activate()
{
    if (engine == nullptr || world == nullptr)
    {
        active = true;
        return;
    }

    impl->watch (owner.getCurrentProject().node());
    active = true;
    impl->updateIONodes();

    if (auto* props = world->getPropertiesFile())
    {
        engine->restoreSettings (*props, plugins);
        impl->resetIONodes();

        const auto ins = impl->audioIn() != nullptr ? impl->audioIn()->getNumAudioOutputs() : 0;
        const auto outs = impl->audioOut() != nullptr ? impl->audioOut()->getNumAudioInputs() : 0;

        Vornel::MatrixState stored;

        if (const auto xml = props->getXmlValue ("engineInputMatrix"))
            stored.restoreFromValueTree (juce::ValueTree::fromXml (*xml));

        impl->inputMatrix = stored.getNumRows() == ins && stored.getNumColumns() == 2 ? stored : defaultMatrix (ins, 2);

        stored = {};

        if (const auto xml = props->getXmlValue ("engineOutputMatrix"))
            stored.restoreFromValueTree (juce::ValueTree::fromXml (*xml));

        impl->outputMatrix = stored.getNumRows() == 2 && stored.getNumColumns() == outs ? stored : defaultMatrix (2, outs);
    }

    const auto device = owner.getCurrentDevice();

    // With a device, the connections restored with the graph stand and only the device's
    // direct routes are replayed; without one the rack is wired from the matrices.
    if (device.isValid())
        impl->applyDeviceProperties (device);
    else
        impl->rebuildConnections (true, true);

    if (devices != nullptr)
        devices->addChangeListener (this);

    impl->startTimer (levelTimerMilliseconds);
}

void EngineController::deactivate()
{
    active = false;
    impl->stopTimer();

    if (devices != nullptr)
        devices->removeChangeListener (this);
}

void EngineController::updateLevels()
{
    impl->updateLevels();
}

void EngineController::saveSettings()
{
    if (world == nullptr || devices == nullptr || engine == nullptr)
        return;

    auto* props = world->getPropertiesFile();

    if (props == nullptr)
        return;

    engine->writeSettings (*props);

    if (const auto state = devices->createStateXml())
        props->setValue ("deviceManagerState", state.get());

    if (const auto xml = impl->inputMatrix.createValueTree ("matrix").createXml())
        props->setValue ("engineInputMatrix", xml.get());

    if (const auto xml = impl->outputMatrix.createValueTree ("matrix").createXml())
        props->setValue ("engineOutputMatrix", xml.get());
}

void EngineController::setEffectsProcessingEnabled (bool shouldBeEnabled)
{
    if (effectsEnabled == shouldBeEnabled)
        return;

    effectsEnabled = shouldBeEnabled;

    if (graphController == nullptr)
        return;

    const auto device = owner.getCurrentDevice();
    impl->rebuildEffectsList();
    impl->rebuildConnections (true, true);
    impl->connectEffects();
    impl->connectEffectsDestination();
    impl->applyDeviceMatrix (device);
}

GraphNode::Ptr EngineController::insertEffect (const juce::PluginDescription& description, int index)
{
    if (graphController == nullptr)
        return nullptr;

    const auto nodeId = graphController->addFilter (&description, 0.0, 0.0);

    if (nodeId == -1)
        return nullptr;

    GraphNode::Ptr node = graphController->getNodeForId (static_cast<juce::uint32> (nodeId));

    if (node == nullptr)
        return nullptr;

    auto& effects = impl->effects;

    if (! juce::isPositiveAndNotGreaterThan (index, effects.size()))
        index = effects.size();

    // connectEffects only adds links: the old link that bypasses the new effect has to go.
    if (index > 0 && index < effects.size())
        impl->disconnectPair (*effects.getObjectPointerUnchecked (index - 1), *effects.getObjectPointerUnchecked (index));

    effects.insert (index, node.get());
    impl->connectEffects();
    impl->connectEffectsDestination();
    impl->applyDeviceMatrix (owner.getCurrentDevice());

    if (presentEditor != nullptr)
        presentEditor (*node);

    return node;
}

void EngineController::swapEffectsList (juce::ReferenceCountedArray<GraphNode>& newList)
{
    impl->effects.swapWith (newList);

    if (graphController != nullptr)
        for (const auto& old : newList)
            if (! impl->effects.contains (old))
                graphController->removeFilter (old->nodeId);

    impl->connectEffects();
    impl->connectEffectsDestination();
    impl->applyDeviceMatrix (owner.getCurrentDevice());
}

void EngineController::clearEffects()
{
    impl->effects.clear();

    if (graphController == nullptr)
        return;

    graphController->clear();
    impl->resetIONodes();
    impl->rebuildEffectsList();
}

void EngineController::stabilizeEffectsList()
{
    impl->rebuildEffectsList();
}

int EngineController::getNumEffects() const noexcept { return impl->effects.size(); }
GraphNode::Ptr EngineController::getEffectsNode (int index) const noexcept { return impl->effects[index]; }

void EngineController::getEffectNodeIds (juce::Array<juce::uint32>& ids) const
{
    for (const auto& node : impl->effects)
        ids.add (node->nodeId);
}

juce::ValueTree EngineController::createDefaultWorkspace() const
{
    juce::ValueTree workspace ("workspace");

    for (const auto& node : impl->effects)
    {
        juce::ValueTree plugin ("plugin");
        plugin.setProperty ("nodeId", static_cast<int> (node->nodeId), nullptr);
        plugin.setProperty ("name", node->getProcessor() != nullptr ? node->getProcessor()->getName() : juce::String(), nullptr);
        workspace.appendChild (plugin, nullptr);
    }

    return workspace;
}

Snapshot EngineController::createGlobalSnapshot() const
{
    return engine != nullptr ? engine->buildGlobalSnapshot() : Snapshot (juce::ValueTree(), false);
}

void EngineController::getAudioIONames (juce::StringArray& inputs, juce::StringArray& outputs) const
{
    inputs.clearQuick();
    outputs.clearQuick();

    if (devices == nullptr)
        return;

    if (auto* device = devices->getCurrentAudioDevice())
    {
        inputs = device->getInputChannelNames();
        outputs = device->getOutputChannelNames();
    }
}

const Vornel::MatrixState& EngineController::getInputMatrix() const noexcept { return impl->inputMatrix; }
const Vornel::MatrixState& EngineController::getOutputMatrix() const noexcept { return impl->outputMatrix; }

void EngineController::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != devices || devices == nullptr)
        return;

    impl->connectEffects();
    impl->connectEffectsDestination();
    impl->applyDeviceMatrix (owner.getCurrentDevice());
}
