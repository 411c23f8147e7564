// The root graph's tree form with real LV2 plug-ins (mda-lv2, installed by scripts/setup): a rack
// of two effects in series between the input and output nodes is written, rebuilt and compared,
// with and without each of the aspects a snapshot recall can leave out.

#include "control/AudioEngine.h"
#include "control/EngineGraph.h"
#include "control/EngineHelpers.h"
#include "engine/graph/AudioGraphIOProcessor.h"
#include "engine/plugins/PluginManager.h"
#include "model/Slugs.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <tuple>

namespace
{
using IO = GraphProcessor::AudioGraphIOProcessor;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
const juce::String overdriveUri ("http://drobilla.net/plugins/mda/Overdrive");
const juce::String delayUri ("http://drobilla.net/plugins/mda/Delay");

constexpr float storedDrive = 0.83f;
constexpr float storedGain = 0.5f;

/** What a restore may bring back or leave out, as seen on the rebuilt graph. */
struct Aspects
{
    int numNodes = 0;
    int numConnections = 0;
    float overdriveGain = 0.0f;
    float drive = 0.0f;
    bool delaySuspended = false;
    bool hasWindowPosition = false;
    bool hasEditorPosition = false;

    auto tie() const
    {
        return std::tie (numNodes, numConnections, overdriveGain, drive, delaySuspended, hasWindowPosition, hasEditorPosition);
    }

    bool operator== (const Aspects& o) const { return tie() == o.tie(); }
};

std::ostream& operator<< (std::ostream& os, const Aspects& a)
{
    return os << "{nodes " << a.numNodes << ", connections " << a.numConnections << ", gain " << a.overdriveGain
              << ", drive " << a.drive << ", suspended " << a.delaySuspended << ", window position "
              << a.hasWindowPosition << ", editor position " << a.hasEditorPosition << "}";
}

class EngineGraphState : public ::testing::Test
{
protected:
    // One plug-in manager serves the whole suite. If no format is named "LV2", lv2 stays null and
    // every test stops at the assertion in SetUp.
    static void SetUpTestSuite()
    {
        plugins = std::make_unique<PluginManager>();

        for (auto* format : plugins->formats().getFormats())
            if (format->getName() == "LV2")
                lv2 = format;
    }

    static void TearDownTestSuite()
    {
        // The format pointer is cleared together with the manager it was taken from.
        lv2 = nullptr;
        plugins.reset();
    }

    // Builds the rack input → overdrive → delay → output in the source engine. Each node is then
    // given one value that a snapshot filter can leave out: gain, drive, suspended processing,
    // window position, editor position and a snapshots metadata child.
    void SetUp() override
    {
        ASSERT_NE (lv2, nullptr);
        source = makeEngine();
        auto& graph = source->getRootGraphProcessor();

        in = graph.addNode (new IO (IO::AudioInput));
        out = graph.addNode (new IO (IO::AudioOutput));
        // A plug-in that fails to load gives a null node, and the assertion below then stops the
        // test before any node is used.
        overdrive = addPlugin (graph, overdriveUri);
        delay = addPlugin (graph, delayUri);
        ASSERT_TRUE (in != nullptr && out != nullptr && overdrive != nullptr && delay != nullptr);

        // These three links make up the six connections that the filter test expects on the full
        // rack.
        in->connectAudioTo (overdrive);
        overdrive->connectAudioTo (delay);
        delay->connectAudioTo (out);

        // The stored gain of 0.5 differs from 1.0, the value the gain filter leaves, so the two
        // can be told apart.
        overdrive->setGain (storedGain);
        setDrive (*overdrive, storedDrive);
        // Suspending the delay is the aspect that the bypass filter drops: a restore under that
        // filter gives an unsuspended delay.
        delay->getAudioPluginInstance()->suspendProcessing (true);
        overdrive->properties.set ("uiLastX", 120);
        overdrive->properties.set ("uiLastY", 80);
        overdrive->properties.set ("x", 0.25);
        overdrive->properties.set ("y", 0.5);
        overdrive->getMetadata().appendChild (juce::ValueTree ("snapshots"), nullptr);
        // The ids are kept apart from the pointers because a restore over the source replaces its
        // nodes, while the ids stay the same.
        overdriveId = overdrive->nodeId;
        delayId = delay->nodeId;
    }

    static AudioEngine::Ptr makeEngine()
    {
        AudioEngine::Ptr engine (new AudioEngine());
        // Every engine gets two inputs, two outputs, 48 kHz and 512 frames, so rebuilt graphs
        // match the source configuration.
        engine->getRootGraphProcessor().setPlayConfigDetails (2, 2, sampleRate, blockSize);
        return engine;
    }

    // LV2 plug-ins are found by URI in place of a file path. If nothing is found, an empty
    // description is returned, and createPlugin then fails and reports an error.
    static juce::PluginDescription describe (const juce::String& uri)
    {
        juce::OwnedArray<juce::PluginDescription> found;
        lv2->findAllTypesForFile (found, uri);
        return found.isEmpty() ? juce::PluginDescription() : *found.getFirst();
    }

    static GraphNode* addPlugin (GraphProcessor& graph, const juce::String& uri)
    {
        juce::String error;
        auto* processor = plugins->createPlugin (describe (uri), error);
        // EXPECT rather than ASSERT lets this helper still return a value; a failure gives null,
        // and SetUp checks for that.
        EXPECT_NE (processor, nullptr) << uri << ": " << error;
        return processor != nullptr ? graph.addNode (processor) : nullptr;
    }

    static juce::AudioProcessorParameter* driveOf (const GraphNode& node)
    {
        // The drive parameter is matched by a case-insensitive "drive" in the first 64 characters
        // of each parameter's name. If none matches, the test is marked failed and the first
        // parameter stands in, so callers still get a pointer.
        for (auto* parameter : node.getAudioPluginInstance()->getParameters())
            if (parameter->getName (64).containsIgnoreCase ("drive"))
                return parameter;

        ADD_FAILURE() << "no drive parameter";
        return node.getAudioPluginInstance()->getParameters().getFirst();
    }

    /** An LV2 plug-in takes a parameter change in its next block; its state shows it after that. */
    static void setDrive (const GraphNode& node, float value)
    {
        auto* instance = node.getAudioPluginInstance();
        // The plug-in is prepared before the change and then given one cleared block. Without that
        // block, the new drive value would not yet show in its state or in a snapshot taken from
        // it.
        instance->prepareToPlay (sampleRate, blockSize);
        driveOf (node)->setValueNotifyingHost (value);
        juce::AudioBuffer<float> buffer (instance->getTotalNumOutputChannels(), blockSize);
        buffer.clear();
        juce::MidiBuffer midi;
        instance->processBlock (buffer, midi);
    }

    // The connections are kept as (source node, source port, dest node, dest port) in the graph's
    // own order. Comparing two such vectors therefore also checks that the order matches.
    static std::vector<std::array<juce::uint32, 4>> connectionsOf (const GraphProcessor& graph)
    {
        std::vector<std::array<juce::uint32, 4>> result;

        for (const auto* c : graph.getConnections())
            result.push_back ({ c->sourceNode, c->sourcePort, c->destNode, c->destPort });

        return result;
    }

    // Nodes are looked up by id so this works on any graph. A graph without the overdrive or delay
    // keeps the defaults: zero gain, zero drive and false flags.
    Aspects observe (const GraphProcessor& graph) const
    {
        Aspects a;
        a.numNodes = graph.getNumNodes();
        a.numConnections = graph.getNumConnections();

        if (const auto* od = graph.getNodeForId (overdriveId))
        {
            a.overdriveGain = od->getGain (0);
            a.drive = driveOf (*od)->getValue();
            // Either of uiLastX and uiLastY counts as a window position, while an editor position
            // needs both x and y.
            a.hasWindowPosition = od->properties.contains ("uiLastX") || od->properties.contains ("uiLastY");
            a.hasEditorPosition = od->properties.contains ("x") && od->properties.contains ("y");
        }

        if (const auto* d = graph.getNodeForId (delayId))
            a.delaySuspended = d->getAudioPluginInstance()->isSuspended();

        return a;
    }

    static inline std::unique_ptr<PluginManager> plugins;
    static inline juce::AudioPluginFormat* lv2 = nullptr;

    AudioEngine::Ptr source;
    // The nodes of the source rack, until something restores over it; the ids stay.
    GraphNode *in = nullptr, *out = nullptr, *overdrive = nullptr, *delay = nullptr;
    juce::uint32 overdriveId = 0, delayId = 0;
};

TEST_F (EngineGraphState, RoundTripKeepsIdsConnectionsGainsAndStates)
{
    // Written from the graph built in SetUp. This is compared at the end with a second write from
    // the rebuilt graph.
    const auto tree = source->getRootGraphProcessor().createValueTree();
    ASSERT_TRUE (tree.isValid());

    // Through the text form, as the properties file and snapshot files keep it.
    const auto reread = juce::ValueTree::fromXml (tree.toXmlString());
    auto restored = makeEngine();
    auto& graph = restored->getRootGraphProcessor();
    // The empty braces pass no filter, so every aspect is expected back.
    graph.restoreFromValueTree (reread, *plugins, {});

    ASSERT_EQ (graph.getNumNodes(), 4);

    // The source engine is still alive here, so the SetUp pointers are valid and each one is
    // paired with its copy through the shared node id.
    for (const auto* node : { in, out, overdrive, delay })
    {
        const auto* copy = graph.getNodeForId (node->nodeId);
        ASSERT_NE (copy, nullptr) << node->nodeId;
        EXPECT_EQ (copy->getProcessor()->getName(), node->getProcessor()->getName());
        EXPECT_EQ (copy->getGain (0), node->getGain (0));

        juce::MemoryBlock before, after;
        node->getProcessor()->getStateInformation (before);
        copy->getProcessor()->getStateInformation (after);
        // As text: comparing two empty blocks (the IO nodes keep no state) hands memcmp a null.
        EXPECT_EQ (after.toBase64Encoding(), before.toBase64Encoding()) << node->getProcessor()->getName();
    }

    // The rebuilt graph must take the restored IO nodes as its own input and output, not just hold
    // nodes with those ids.
    EXPECT_EQ (graph.getAudioInputNode()->nodeId, in->nodeId);
    EXPECT_EQ (graph.getAudioOutputNode()->nodeId, out->nodeId);
    EXPECT_EQ (connectionsOf (graph), connectionsOf (source->getRootGraphProcessor()));
    EXPECT_EQ (observe (graph), observe (source->getRootGraphProcessor()));
    // The metadata child is checked on its own, since observe does not look at metadata.
    EXPECT_TRUE (graph.getNodeForId (overdrive->nodeId)->getMetadata().getChildWithName ("snapshots").isValid());

    // Written again, the rebuilt graph is the same tree.
    EXPECT_TRUE (graph.createValueTree().isEquivalentTo (tree)) << graph.createValueTree().toXmlString() << tree.toXmlString();
}

TEST_F (EngineGraphState, EachFilterLeavesItsAspectInTheDefaultForm)
{
    // Stored with a state the fresh plug-in does not have, so that leaving it out shows.
    const auto freshDrive = driveOf (*addPlugin (makeEngine()->getRootGraphProcessor(), overdriveUri))->getValue();
    // If the stored drive matched the fresh default, the settings-filter case could not show that
    // drive was left out.
    ASSERT_NE (freshDrive, storedDrive);

    const Aspects everything{ 4, 6, storedGain, storedDrive, true, true, true };
    ASSERT_EQ (observe (source->getRootGraphProcessor()), everything);

    struct Case
    {
        Snapshot::FilterType filter;
        Aspects expected;
    };

    // Each case differs from everything in exactly one field. The audio patch filter gives 0
    // connections, bypass gives an unsuspended delay, gain gives 1.0, settings gives the fresh
    // drive, and window layout drops the window position but keeps the editor position.
    const Case cases[] = {
        { Snapshot::filterAudioPatch, { 4, 0, storedGain, storedDrive, true, true, true } },
        { Snapshot::filterBypassState, { 4, 6, storedGain, storedDrive, false, true, true } },
        { Snapshot::filterPluginGain, { 4, 6, 1.0f, storedDrive, true, true, true } },
        { Snapshot::filterPluginSettings, { 4, 6, storedGain, freshDrive, true, true, true } },
        { Snapshot::filterWindowLayout, { 4, 6, storedGain, storedDrive, true, false, true } },
    };

    // One snapshot of the full rack is restored under each filter in turn.
    const auto snapshot = source->buildGlobalSnapshot();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (Snapshot::getSnapshotSlug (c.filter).toString());
        // Each case restores into a new engine, so no case starts from what an earlier one left.
        auto restored = makeEngine();
        restored->restoreGlobalSnapshot (snapshot, *plugins, { c.filter });
        EXPECT_EQ (observe (restored->getRootGraphProcessor()), c.expected);
    }

    // Restoring over a rack brings the filtered aspect back in its default form, not as it was.
    source->restoreGlobalSnapshot (snapshot, *plugins, { Snapshot::filterPluginGain });
    // The overdrive is found by its id, because the restore has replaced the node the SetUp
    // pointer named.
    EXPECT_EQ (source->getRootGraphProcessor().getNodeForId (overdriveId)->getGain (0), 1.0f);
}

TEST_F (EngineGraphState, SnapshotsCarryTheGraphAndOnlyGlobalOnesRestoreIt)
{
    const auto snapshot = source->buildGlobalSnapshot();
    EXPECT_EQ (snapshot.getType(), SnapshotType::global);
    // The graph child of a global snapshot is the same tree that createValueTree writes for the
    // root graph.
    EXPECT_TRUE (snapshot.node().getChildWithName (Vornel::Slugs::graph).isEquivalentTo (source->getRootGraphProcessor().createValueTree()));

    // A plug-in snapshot, even one holding a graph, and a global one without a graph change nothing.
    Snapshot pluginSnapshot (SnapshotType::plugin);
    pluginSnapshot.setSnapshotData (snapshot.node().getChildWithName (Vornel::Slugs::graph).createCopy());
    auto untouched = makeEngine();
    // Both restores leave the engine's graph at zero nodes: the first because the snapshot is of
    // plugin type, and the second because its global snapshot holds no graph.
    untouched->restoreGlobalSnapshot (pluginSnapshot, *plugins, {});
    untouched->restoreGlobalSnapshot (Snapshot (SnapshotType::global), *plugins, {});
    EXPECT_EQ (untouched->getRootGraphProcessor().getNumNodes(), 0);

    // What a plug-in snapshot keeps of a node: everything but the metadata.
    const auto data = AudioEngine::createSnapshotDataForNode (*overdrive);
    EXPECT_EQ ((int) data[EngineHelpers::id], (int) overdrive->nodeId);
    EXPECT_TRUE (data.getChildWithName (EngineHelpers::plugin).isValid());
    EXPECT_FALSE (data.getChildWithName (EngineHelpers::metadata).isValid());
}

TEST_F (EngineGraphState, NodeTreeDescribesThePlugin)
{
    const auto tree = EngineHelpers::createValueTreeForNode (*overdrive, EngineHelpers::node);
    const auto plugin = tree.getChildWithName (EngineHelpers::plugin);
    const auto description = describe (overdriveUri);

    EXPECT_EQ (plugin["format"].toString(), "LV2");
    EXPECT_EQ (plugin["file"].toString(), overdriveUri);
    // The uid is stored as the hex text of the description's unique id.
    EXPECT_EQ (plugin["uid"].toString(), juce::String::toHexString (description.uniqueId));
    EXPECT_EQ ((double) tree[EngineHelpers::gain], (double) storedGain);

    // A descriptive name that says nothing more than the name is not stored.
    EXPECT_EQ (plugin.hasProperty ("descriptiveName"), description.descriptiveName != description.name);

    // A node whose free values hold a stale id or gain is written with its own.
    overdrive->properties.set ("id", 999);
    overdrive->properties.set ("gain", 0.1);
    const auto again = EngineHelpers::createValueTreeForNode (*overdrive, EngineHelpers::node);
    EXPECT_EQ ((int) again[EngineHelpers::id], (int) overdrive->nodeId);
    EXPECT_EQ ((double) again[EngineHelpers::gain], (double) storedGain);
}

TEST_F (EngineGraphState, StoredGraphSurvivesThePropertiesFile)
{
    qwtest::TemporaryFolder folder;
    juce::PropertiesFile::Options options;
    // XML storage is used so that the graph is written as text in the file.
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    const auto file = folder.getChildFile ("settings.xml");

    {
        // This scope makes the first properties object save and go away before the same file is
        // opened again below.
        juce::PropertiesFile props (file, options);
        source->writeSettings (props);
        ASSERT_TRUE (props.saveIfNeeded());
    }

    juce::PropertiesFile props (file, options);
    auto restored = makeEngine();
    restored->restoreSettings (props, *plugins);
    EXPECT_TRUE (restored->getRootGraphProcessor().createValueTree().isEquivalentTo (source->getRootGraphProcessor().createValueTree()));

    // A stored value that is not a graph leaves an empty graph; no value leaves the graph alone.
    props.setValue ("engineGraph", "<notAGraph/>");
    restored->restoreSettings (props, *plugins);
    EXPECT_EQ (restored->getRootGraphProcessor().getNumNodes(), 0);

    juce::PropertiesFile empty (folder.getChildFile ("empty.xml"), options);
    // A properties file with no "engineGraph" value leaves the source rack as it was, with its
    // four nodes.
    source->restoreSettings (empty, *plugins);
    EXPECT_EQ (source->getRootGraphProcessor().getNumNodes(), 4);
}
} // namespace
