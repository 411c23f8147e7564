/*
 * The private part is itself the root graph, with a graph player as device callback, an optional
 * load marker and the names found failed. Snapshots and the settings key go through the graph's
 * createValueTree and restoreFromValueTree. Crash detection needs setPluginLoadMarker before
 * restoreSettings: a plug-in the marker still names is marked failed in the stored graph and
 * saved, then the graph is rebuilt with the marker naming each plug-in as it is created.
 * takeNewlyFailedPlugins drains the names.
 */
#include "control/AudioEngine.h"

#include "control/EngineCallback.h"
#include "control/EngineGraph.h"
#include "control/EngineHelpers.h"
#include "control/PluginLoadMarker.h"
#include "model/SettingsKeys.h"
#include "model/Slugs.h"

#include <juce_data_structures/juce_data_structures.h>

class AudioEngine::Impl : public EngineGraph
{
public:
    Impl()
    {
        // Bases are built before members, so the graph part of this object is whole when the
        // player takes it.
        player.setRootGraph (this);
    }

    ~Impl() override
    {
        // The player lets go of the graph before the graph goes.
        player.setRootGraph (nullptr);
    }

    EngineCallback player;
    // Null until setPluginLoadMarker gets a non-empty file; restoreSettings then neither checks
    // for a left-over plug-in nor names any.
    std::unique_ptr<PluginLoadMarker> marker;
    juce::StringArray newlyFailed;
};

namespace
{
// A graph whose XML text cannot be parsed back leaves the key as it was.
void storeGraph (juce::PropertySet& settings, const juce::ValueTree& graph)
{
    if (const auto xml = juce::XmlDocument::parse (graph.toXmlString()))
        settings.setValue (SettingsKeys::engineGraph, xml.get());
}
} // namespace

AudioEngine::AudioEngine()
    : impl (std::make_unique<Impl>())
{
}

AudioEngine::~AudioEngine() = default;

EngineGraph& AudioEngine::getRootGraphProcessor() { return *impl; }
juce::AudioIODeviceCallback* AudioEngine::callback() { return &impl->player; }
juce::MidiInputCallback* AudioEngine::getMidiInputCallback() { return &impl->player; }

void AudioEngine::setHardwareConnectionMatrix (const Vornel::MatrixState& matrix)
{
    impl->player.setConnectionMatrix (matrix);
}

float AudioEngine::getInputRMS (int channel) const
{
    return impl->player.getInputRMS (channel);
}

Snapshot AudioEngine::buildGlobalSnapshot() const
{
    Snapshot snapshot (SnapshotType::global);
    const auto graph = impl->createValueTree();

    if (graph.isValid())
        snapshot.setSnapshotData (graph);

    return snapshot;
}

void AudioEngine::restoreGlobalSnapshot (const Snapshot& snapshot, PluginManager& plugins,
                                         const juce::Array<Snapshot::FilterType>& filters)
{
    if (snapshot.getType() != SnapshotType::global)
        return;

    const auto graph = snapshot.node().getChildWithName (Vornel::Slugs::graph);

    if (graph.isValid())
        impl->restoreFromValueTree (graph, plugins, filters);
}

juce::ValueTree AudioEngine::createSnapshotDataForNode (const GraphNode& node)
{
    auto tree = EngineHelpers::createValueTreeForNode (node, EngineHelpers::node);
    tree.removeChild (tree.getChildWithName (EngineHelpers::metadata), nullptr);
    return tree;
}

void AudioEngine::restoreSettings (juce::PropertySet& settings, PluginManager& plugins)
{
    if (! settings.containsKey (SettingsKeys::engineGraph))
        return;

    juce::ValueTree graph;

    // Unreadable XML leaves the tree invalid, and restoring an invalid tree leaves the graph
    // empty.
    if (const auto xml = settings.getXmlValue (SettingsKeys::engineGraph))
        graph = juce::ValueTree::fromXml (*xml);

    if (impl->marker != nullptr)
    {
        // Only a left-over plug-in that matches a node of the stored graph counts; its name goes
        // into the list once.
        if (const auto crashed = impl->marker->takeLeftOver(); crashed.isValid() && EngineGraph::markFailed (graph, crashed))
        {
            impl->newlyFailed.addIfNotAlreadyThere (crashed[Vornel::Slugs::name].toString());

            // Stored at once, and written when the settings are a file: the mark must hold
            // whatever becomes of this run.
            storeGraph (settings, graph);

            if (auto* file = dynamic_cast<juce::PropertiesFile*> (&settings))
                file->saveIfNeeded();
        }
    }

    impl->restoreFromValueTree (graph, plugins, {}, impl->marker.get());
}

void AudioEngine::setPluginLoadMarker (const juce::File& file)
{
    // Reset first, so an empty file leaves the engine without a marker.
    impl->marker.reset();

    if (file != juce::File())
        impl->marker = std::make_unique<PluginLoadMarker> (file);
}

juce::StringArray AudioEngine::takeNewlyFailedPlugins()
{
    juce::StringArray names;
    // Swapping leaves the member empty, so each name is reported once.
    names.swapWith (impl->newlyFailed);
    return names;
}

void AudioEngine::writeSettings (juce::PropertySet& settings) const
{
    const auto graph = impl->createValueTree();

    if (graph.isValid())
        storeGraph (settings, graph);
}
