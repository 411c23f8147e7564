#include "app/EngineController.h"
#include "app/ApplicationController.h"
#include "app/DirectRoutes.h"
#include "app/EffectsRack.h"
#include "app/OutputPinGains.h"
#include "app/PinLevelMeter.h"
#include "app/World.h"
#include "control/DeviceManager.h"
#include "control/EngineGraph.h"
#include "model/Device.h"
#include "model/SettingsKeys.h"
#include "model/Tags.h"

namespace
{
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

/** The stored matrix under the key when it has the size, else the default of that size. */
Vornel::MatrixState storedMatrix (juce::PropertiesFile& props, const juce::Identifier& key, int rows, int columns)
{
    Vornel::MatrixState stored;

    if (const auto xml = props.getXmlValue (key))
        stored.restoreFromValueTree (juce::ValueTree::fromXml (*xml));

    return stored.getNumRows() == rows && stored.getNumColumns() == columns ? stored : defaultMatrix (rows, columns);
}
} // namespace

//==============================================================================
/** Listens to the project and tells the parts what changed in it. */
class EngineController::Impl : public juce::ValueTree::Listener
{
public:
    explicit Impl (EngineController& o)
        : owner (o)
        , gains (rack)
        , routes (rack)
        , meter (rack)
    {
        meter.currentDevice = [this]
        { return currentDevice(); };
        meter.beforeEachTick = [this]
        { followProject(); };
    }

    ~Impl() override
    {
        meter.stop();
        watch ({});
    }

    void attach (GraphController* controller, AudioEngine* engine)
    {
        rack.setGraphController (controller);
        routes.attach (controller, engine);
        meter.setEngine (engine);
    }

    Device currentDevice() const { return owner.owner.getCurrentDevice(); }

    void watch (const juce::ValueTree& tree)
    {
        if (watched == tree)
            return;

        watched.removeListener (this);
        watched = tree;
        watched.addListener (this);
        meter.forgetPins();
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

    void applyDeviceMatrix (const Device& device)
    {
        if (! device.isValid())
            return;

        meter.resetPinsFor (device);
        routes.apply (device, device.node().getChildWithName (Tags::matrix));
    }

    /** Everything the device sets in the graph, on the graph's live input and output nodes. */
    void applyDeviceProperties (const Device& device)
    {
        if (! device.isValid())
            return;

        rack.resetIONodes();
        rack.rebuildEffectsList();
        gains.applyAll (device);
        applyDeviceMatrix (device);
    }

    /** The rack's wiring as the device manager's change leaves it, with the device's settings put
        back on the output node (a restart may have brought back channels that were gone).
    */
    void rewire()
    {
        const auto device = currentDevice();
        rack.connectEffects();
        rack.connectEffectsDestination();
        gains.applyAll (device);
        applyDeviceMatrix (device);
    }

    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override
    {
        if (parent.hasType (Tags::device) && child.hasType (Tags::pins))
        {
            meter.resetPinsFor (Device (parent, false));
        }
        else if (child.hasType (Tags::drivers))
        {
            applyDeviceProperties (currentDevice());
        }
        else if (parent.hasType (Tags::device) && child.hasType (Tags::matrix))
        {
            const Device device (parent, false);
            meter.resetPinsFor (device);
            routes.apply (device, child);
        }
    }

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override
    {
        gains.apply (tree, property);
    }

    EngineController& owner;
    EffectsRack rack;
    OutputPinGains gains;
    DirectRoutes routes;
    PinLevelMeter meter;
    juce::ValueTree watched;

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
    impl->attach (graphController.get(), engine.get());
}

void EngineController::activate()
{
    if (engine == nullptr || world == nullptr)
    {
        active = true;
        return;
    }

    auto& rack = impl->rack;
    impl->watch (owner.getCurrentProject().node());
    active = true;
    rack.updateIONodes (devices != nullptr ? devices->getCurrentAudioDevice() : nullptr);

    if (auto* props = world->getPropertiesFile())
    {
        engine->restoreSettings (*props, plugins);
        rack.resetIONodes();

        const auto ins = rack.audioIn() != nullptr ? rack.audioIn()->getNumAudioOutputs() : 0;
        const auto outs = rack.audioOut() != nullptr ? rack.audioOut()->getNumAudioInputs() : 0;
        rack.inputMatrix = storedMatrix (*props, SettingsKeys::engineInputMatrix, ins, 2);
        rack.outputMatrix = storedMatrix (*props, SettingsKeys::engineOutputMatrix, 2, outs);
    }

    const auto device = owner.getCurrentDevice();

    // With a device, the connections restored with the graph stand and only the device's
    // direct routes are replayed; without one the rack is wired from the matrices.
    if (device.isValid())
        impl->applyDeviceProperties (device);
    else
        rack.rebuildConnections (true, true);

    if (devices != nullptr)
        devices->addChangeListener (this);

    impl->meter.start();
}

void EngineController::deactivate()
{
    active = false;
    impl->meter.stop();

    if (devices != nullptr)
        devices->removeChangeListener (this);
}

void EngineController::addLevelViewer()
{
    if (++numLevelViewers == 1)
        impl->meter.setMetering (true);
}

void EngineController::removeLevelViewer()
{
    jassert (numLevelViewers > 0);
    numLevelViewers = juce::jmax (0, numLevelViewers - 1);

    if (numLevelViewers == 0)
        impl->meter.setMetering (false);
}

void EngineController::updateLevels()
{
    impl->meter.update();
}

void EngineController::saveSettings()
{
    if (world == nullptr || devices == nullptr || engine == nullptr)
        return;

    auto* props = world->getPropertiesFile();

    if (props == nullptr)
        return;

    engine->writeSettings (*props);

    if (const auto xml = impl->rack.inputMatrix.createValueTree ("matrix").createXml())
        props->setValue (SettingsKeys::engineInputMatrix, xml.get());

    if (const auto xml = impl->rack.outputMatrix.createValueTree ("matrix").createXml())
        props->setValue (SettingsKeys::engineOutputMatrix, xml.get());

    // The device manager's state is the world's to keep (it reads it at start-up), but the host's
    // device settings must reach the file whenever the rack's settings do, not only at exit.
    world->writePersistentSettings();
}

bool EngineController::isEffectsProcessingEnabled() const noexcept
{
    return impl->rack.isEnabled();
}

juce::File EngineController::getEffectsPlayingMarker (World& w)
{
    return w.getFileBesideSettings ("effects.playing");
}

void EngineController::setEffectsProcessingEnabled (bool shouldBeEnabled)
{
    // Written before anything can play, so that it is on the disk if a plug-in crashes the program.
    if (world != nullptr)
        if (const auto marker = getEffectsPlayingMarker (*world); marker != juce::File())
            shouldBeEnabled ? (void) marker.create() : (void) marker.deleteFile();

    auto& rack = impl->rack;

    if (rack.isEnabled() == shouldBeEnabled)
        return;

    rack.setEnabled (shouldBeEnabled);

    if (graphController == nullptr)
        return;

    rack.rebuildEffectsList();
    rack.rebuildConnections (true, true);
    rack.connectEffects();
    rack.connectEffectsDestination();
    impl->applyDeviceMatrix (owner.getCurrentDevice());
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

    impl->rack.insert (*node, index);
    impl->applyDeviceMatrix (owner.getCurrentDevice());

    if (presentEditor != nullptr)
        presentEditor (*node);

    return node;
}

void EngineController::swapEffectsList (juce::ReferenceCountedArray<GraphNode>& newList)
{
    auto& rack = impl->rack;
    rack.swapEffects (newList);
    rack.connectEffects();
    rack.connectEffectsDestination();
    impl->applyDeviceMatrix (owner.getCurrentDevice());
}

void EngineController::clearEffects()
{
    impl->rack.clear();
}

void EngineController::stabilizeEffectsList()
{
    // The graph may hold other input and output nodes now (a recall replaces them all): the
    // parts move on to the live ones, and the device's gains, mutes and direct routes go there.
    impl->rack.resetIONodes();
    impl->rack.rebuildEffectsList();
    impl->applyDeviceProperties (owner.getCurrentDevice());
}

int EngineController::getNumEffects() const noexcept { return impl->rack.getEffects().size(); }
GraphNode::Ptr EngineController::getEffectsNode (int index) const noexcept { return impl->rack.getEffects()[index]; }

void EngineController::getEffectNodeIds (juce::Array<juce::uint32>& ids) const
{
    for (const auto& node : impl->rack.getEffects())
        ids.add (node->nodeId);
}

juce::ValueTree EngineController::createDefaultWorkspace() const
{
    juce::ValueTree workspace ("workspace");

    for (const auto& node : impl->rack.getEffects())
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

const Vornel::MatrixState& EngineController::getInputMatrix() const noexcept { return impl->rack.inputMatrix; }
const Vornel::MatrixState& EngineController::getOutputMatrix() const noexcept { return impl->rack.outputMatrix; }

void EngineController::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != devices || devices == nullptr)
        return;

    impl->rewire();
}
