// A stored plug-in that takes the program down while it loads at start-up: the first start
// crashes (in a child process), the next comes up without it and says which one, and the one
// after is quiet.

#include "AppFixture.h"
#include "app/EngineController.h"
#include "app/Settings.h"
#include "control/EngineGraph.h"
#include "control/EngineHelpers.h"
#include "engine/plugins/PluginManager.h"
#include "model/Slugs.h"
#include "model/Tags.h"

namespace
{
juce::File testPlugins() { return qwtest::getBinaryFolder().getChildFile ("testplugins"); }

/** Links the LV2 bundles into ~/.lv2 (the test's throw-away home), where the LV2 format of each
    new plug-in manager looks; a scan of the crashing plug-in there only reads its manifest.
*/
void installLv2Bundles()
{
    const auto userFolder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".lv2");
    userFolder.createDirectory();

    for (const auto& bundle : testPlugins().getChildFile ("LV2").findChildFiles (juce::File::findDirectories, false, "*.lv2"))
        if (const auto link = userFolder.getChildFile (bundle.getFileName()); ! link.exists())
            bundle.createSymbolicLink (link, false);
}

juce::PluginDescription find (PluginManager& plugins, const juce::String& formatName, const juce::String& identifier)
{
    juce::OwnedArray<juce::PluginDescription> found;

    for (auto* format : plugins.formats().getFormats())
        if (format->getName() == formatName)
            format->findAllTypesForFile (found, identifier);

    if (found.isEmpty())
    {
        ADD_FAILURE() << "no " << formatName << " plug-in at " << identifier;
        return {};
    }

    return *found.getFirst();
}

juce::ValueTree nodeTree (int id, const juce::PluginDescription& description)
{
    juce::ValueTree node (EngineHelpers::node);
    node.setProperty (EngineHelpers::id, id, nullptr);
    node.appendChild (EngineHelpers::createPluginTree (description), nullptr);
    return node;
}

juce::ValueTree storedNode (const juce::ValueTree& graph, int id)
{
    return graph.getChildWithName (Tags::nodes).getChildWithProperty (EngineHelpers::id, id);
}
} // namespace

class StoredPluginCrashTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        installLv2Bundles();
    }

    /** A start as the program makes it, with the warnings kept. */
    void startKeepingWarnings()
    {
        build();
        controller->showWarning = [this] (const juce::String& title, const juce::String& message)
        { warnings.add (title + ": " + message); };
        controller->run();
    }

    juce::ValueTree storedGraph() const
    {
        const auto xml = storedXml ("engineGraph");
        return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
    }

    bool graphHolds (juce::uint32 nodeId) const { return world->audioEngine()->getRootGraphProcessor().getNodeForId (nodeId) != nullptr; }

    juce::StringArray warnings;
};

TEST_F (StoredPluginCrashTest, AStartAfterACrashLeavesThePluginOutAndSaysSoOnce)
{
    constexpr int gainId = 5, crashId = 6;

    {
        // A rack of two plug-ins in series, stored at the last exit; the second crashes its host.
        PluginManager plugins;
        const auto gain = find (plugins, "VST3", testPlugins().getChildFile ("VST3/QuenwaveTestGain.vst3").getFullPathName());
        const auto crash = find (plugins, "LV2", "https://quenwave.invalid/testplugins/quenwavetestcrash");
        ASSERT_EQ (crash.name, "Quenwave Test Crash");

        juce::ValueTree graph (Vornel::Slugs::graph), nodes (Tags::nodes), arcs (Tags::arcs);
        nodes.appendChild (nodeTree (gainId, gain), nullptr);
        nodes.appendChild (nodeTree (crashId, crash), nullptr);
        arcs.appendChild (juce::ValueTree (Tags::arc)
                              .setProperty ("sourceNode", gainId, nullptr)
                              .setProperty ("sourcePort", 2, nullptr)
                              .setProperty ("destNode", crashId, nullptr)
                              .setProperty ("destPort", 0, nullptr),
                          nullptr);
        graph.appendChild (nodes, nullptr);
        graph.appendChild (arcs, nullptr);
        storeXml ("engineGraph", graph.toXmlString());
    }

    // The first start goes down with the plug-in, in a process of its own.
    EXPECT_NE (runOnThisFolderElsewhere ("StoredPluginCrashTest.DISABLED_StartAndStopOnTheGivenFolder"), 0);

    const auto marker = folder.getChildFile ("loading.pedal");
    ASSERT_TRUE (marker.existsAsFile()) << "the crash leaves the name of the plug-in behind";

    // The second comes up without it, names it, and keeps it in the stored graph as failed.
    startKeepingWarnings();
    EXPECT_FALSE (marker.existsAsFile());
    ASSERT_EQ (warnings.size(), 1);
    EXPECT_TRUE (warnings[0].contains ("\"Quenwave Test Crash\"")) << warnings[0];
    EXPECT_TRUE (graphHolds (gainId)) << "the other plug-ins load as they did";
    EXPECT_FALSE (graphHolds (crashId));
    stop();

    auto stored = storedGraph();
    ASSERT_TRUE (stored.isValid());
    EXPECT_TRUE (static_cast<bool> (storedNode (stored, crashId)[EngineGraph::failed]));
    EXPECT_FALSE (static_cast<bool> (storedNode (stored, gainId)[EngineGraph::failed]));
    EXPECT_TRUE (stored.getChildWithName (Tags::arcs).getChildWithProperty ("destNode", crashId).isValid()) << "with its connection";

    // The third is quiet, and still leaves it out.
    warnings.clear();
    startKeepingWarnings();
    EXPECT_TRUE (warnings.isEmpty());
    EXPECT_TRUE (graphHolds (gainId));
    EXPECT_FALSE (graphHolds (crashId));
    EXPECT_FALSE (marker.existsAsFile());
    stop();

    stored = storedGraph();
    EXPECT_TRUE (static_cast<bool> (storedNode (stored, crashId)[EngineGraph::failed]));
}

TEST_F (StoredPluginCrashTest, StoredPluginsAreCreatedOncePerStart)
{
    start();
    ASSERT_GT (world->audioEngine()->getRootGraphProcessor().getNumNodes(), 0);
    stop();
    ASSERT_TRUE (storedGraph().isValid());

    // The program's own start: the world restores what it keeps, then the controller runs. The
    // graph's plug-ins are created by the engine controller's activation alone.
    world = std::make_unique<World> (settingsOptions());
    world->restorePersistentSettings();
    EXPECT_EQ (world->audioEngine()->getRootGraphProcessor().getNumNodes(), 0);

    controller = std::make_unique<ApplicationController> (*world);
    controller->initialize();
    controller->run();
    EXPECT_EQ (world->audioEngine()->getRootGraphProcessor().getNumNodes(), storedGraph().getChildWithName (Tags::nodes).getNumChildren());
    stop();
}

// Run by the test above only, in a process of its own.
TEST_F (StoredPluginCrashTest, DISABLED_StartAndStopOnTheGivenFolder)
{
    juce::PropertiesFile::Options options;

    if (! useFolderOfTheRunningTest (options))
        GTEST_SKIP() << "started by another test";

    World world (options);
    ApplicationController application (world);
    application.initialize();
    application.run();
    application.shutdown();
}
