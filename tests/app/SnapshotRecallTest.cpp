/*
 * Checks recall of rack snapshots through the controller and its snapshots controller: from
 * snapshot objects, from snapshot files, and from a replaced project. `captureAndEmpty` is the
 * shared setup. It builds one gain effect at half gain, captures a global snapshot from the audio
 * engine, records the node ids, then clears the rack, so each recall has to rebuild everything.
 * The tests check which parts the filters leave out, that the host window takes a stored layout,
 * that every recall closes the editors once even when nothing is rebuilt, and that a recall leaves
 * the project tree unchanged.
 */
#include "RackTestSupport.h"
#include "app/SnapshotsController.h"
#include "model/Project.h"
#include "model/Tags.h"

namespace
{
juce::String xmlOf (const juce::ValueTree& tree)
{
    // Serializing the whole tree lets two project states be compared as strings, so any changed
    // property or child shows up.
    return tree.toXmlString();
}
} // namespace

class SnapshotRecallTest : public RackFixture
{
protected:
    /** A rack of one effect at half gain, captured, then emptied: a recall has all to rebuild. */
    Snapshot captureAndEmpty()
    {
        // Clearing first means that each call starts from a rack holding exactly one effect.
        rack().clearEffects();
        effect = insertTestGain();

        if (effect == nullptr)
            return Snapshot (SnapshotType::global);

        // Half gain differs from the 1.0 that a rebuilt effect has when the gain is filtered out.
        effect->setGain (0.5f);
        auto snapshot = world->audioEngine()->buildGlobalSnapshot();
        // The ids are taken before the rack is cleared, while the graph still holds the effect.
        storedIds = nodeIds();
        rack().clearEffects();
        return snapshot;
    }

    HostWindow* presentHostWindow()
    {
        auto window = std::make_unique<HostWindow>();
        window->panel = 1;
        // The cast relies on `presentWindow` returning the window it was given.
        return static_cast<HostWindow*> (controller->getWindowManager()->presentWindow (std::unique_ptr<WindowManager::Window> (std::move (window)),
                                                                                        WindowManager::pluginHostWindow));
    }

    // The effect inserted by the last `captureAndEmpty`, or null if inserting failed.
    GraphNode::Ptr effect;
    juce::Array<juce::uint32> storedIds;
};

TEST_F (SnapshotRecallTest, RecallRebuildsTheRackLeavingOutWhatIsFiltered)
{
    struct Case
    {
        juce::Array<Snapshot::FilterType> filters;
        float gain;
        bool connected;
    };

    // Filtering the gain leaves the rebuilt effect at 1.0. Filtering the audio patch leaves it
    // without connections. Filtering the window layout and bypass state changes neither value.
    const Case cases[] = {
        { {}, 0.5f, true },
        { { Snapshot::filterPluginGain }, 1.0f, true },
        { { Snapshot::filterAudioPatch }, 0.5f, false },
        { { Snapshot::filterWindowLayout, Snapshot::filterBypassState }, 0.5f, true },
    };

    for (const auto& c : cases)
    {
        // Labels each failure with the slug of its first filter.
        SCOPED_TRACE (c.filters.size() > 0 ? Snapshot::getSnapshotSlug (c.filters[0]).toString() : juce::String ("no filter"));
        const auto snapshot = captureAndEmpty();
        ASSERT_NE (effect, nullptr);
        ASSERT_EQ (rack().getNumEffects(), 0);

        const auto projectBefore = xmlOf (controller->getCurrentProject().node());
        const auto closedBefore = editorsClosed;
        controller->getSnapshotsController()->loadSnapshot (snapshot, c.filters);

        EXPECT_EQ (nodeIds(), storedIds);
        ASSERT_EQ (rack().getNumEffects(), 1) << "the rack is rebuilt from the recalled graph";
        const auto recalled = rack().getEffectsNode (0);
        EXPECT_EQ (recalled->nodeId, effect->nodeId);
        EXPECT_FLOAT_EQ (recalled->getGain (0), c.gain);
        EXPECT_EQ (connectionsOf (recalled->nodeId) > 0, c.connected);
        // Exactly one editor close per recall.
        EXPECT_EQ (editorsClosed, closedBefore + 1);
        EXPECT_EQ (xmlOf (controller->getCurrentProject().node()), projectBefore) << "a recall leaves the project alone";
    }
}

TEST_F (SnapshotRecallTest, SnapshotsWithoutAGraphChangeNothingButStillCloseTheEditors)
{
    ASSERT_NE (insertTestGain(), nullptr);
    const auto before = nodeIds();
    const auto connectionsBefore = graph().getConnections().size();

    Snapshot plugin (SnapshotType::plugin);
    // A plug-in snapshot that carries a graph tree still leaves the rack's graph alone.
    plugin.setSnapshotData (graph().createValueTree());

    // A plug-in snapshot, an empty global one, one built from a "cue" tree, and the result of
    // looking up a uuid the project does not hold.
    const Snapshot cases[] = {
        plugin,
        Snapshot (SnapshotType::global),
        Snapshot (juce::ValueTree ("cue"), true),
        controller->getCurrentProject().findSnapshot (juce::Uuid()),
    };

    for (const auto& snapshot : cases)
    {
        const auto closedBefore = editorsClosed;
        controller->loadSnapshot (snapshot, {});

        EXPECT_EQ (nodeIds(), before) << xmlOf (snapshot.node());
        EXPECT_EQ (graph().getConnections().size(), connectionsBefore);
        EXPECT_EQ (rack().getNumEffects(), 1);
        EXPECT_EQ (editorsClosed, closedBefore + 1);
    }
}

TEST_F (SnapshotRecallTest, TheHostWindowTakesTheStoredLayoutUnlessItIsFiltered)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    auto* host = presentHostWindow();
    ASSERT_NE (host, nullptr);

    auto withLayout = captureAndEmpty();
    ASSERT_NE (effect, nullptr);
    // The captured snapshot gets a window layout with panel 7.
    withLayout.replaceChildWith (juce::ValueTree ("rackWindow").setProperty ("panel", 7, nullptr));

    Snapshot plugin (SnapshotType::plugin);
    plugin.replaceChildWith (juce::ValueTree ("rackWindow").setProperty ("panel", 9, nullptr));

    struct Case
    {
        const char* what;
        Snapshot snapshot;
        juce::Array<Snapshot::FilterType> filters;
        int panel;
    };

    const Case cases[] = {
        { "stored layout", withLayout, {}, 7 },
        { "layout filtered", withLayout, { Snapshot::filterWindowLayout }, 1 },
        { "no layout stored", Snapshot (SnapshotType::global), {}, 1 },
        // The graph is left alone, the window is not.
        { "plug-in snapshot", plugin, {}, 9 },
    };

    for (const auto& c : cases)
    {
        // Resetting to 1 before each case shows whether a case left the layout alone.
        host->panel = 1;
        const auto stabilized = host->stabilized;
        controller->loadSnapshot (c.snapshot, c.filters);

        EXPECT_EQ (host->panel, c.panel) << c.what;
        // The window content is refreshed even when no layout is applied.
        EXPECT_EQ (host->stabilized, stabilized + 1) << c.what << ": the content is refreshed in every case";
    }

    controller->getWindowManager()->closeAll();
}

TEST_F (SnapshotRecallTest, SnapshotFilesAreRecalledAndUnreadableOnesIgnored)
{
    const auto snapshot = captureAndEmpty();
    ASSERT_NE (effect, nullptr);
    const auto written = folder.getChildFile ("rack.snapshot");
    ASSERT_TRUE (snapshot.writeToFile (written));

    // Filters given with a file apply to the snapshot read from it.
    controller->loadSnapshotFile (written, { Snapshot::filterPluginGain });
    ASSERT_EQ (rack().getNumEffects(), 1);
    EXPECT_FLOAT_EQ (rack().getEffectsNode (0)->getGain (0), 1.0f) << "the filters go with the file";
    // `captureAndEmpty` closes no editors, so this one load leaves the counter at 1.
    EXPECT_EQ (editorsClosed, 1);

    struct Case
    {
        const char* name;
        const char* content;
        bool recalled; // as an empty snapshot: editors closed, rack untouched
    };

    // The first six cases cannot be read as a snapshot, so nothing is recalled. The last two
    // parse, are recalled as empty snapshots, and only close the editors.
    const Case cases[] = {
        { "missing.snapshot", nullptr, false },
        { "empty.snapshot", "", false },
        { "text.snapshot", "not xml at all", false },
        { "cut.snapshot", "<snapshot type=\"global\"><graph>", false },
        { "instruction.snapshot", "<snapshot><?pi x?>text</snapshot>", false },
        { "reference.snapshot", "<snapshot name=\"&am", false },
        { "project.snapshot", "<cpanel><snapshot><graph><nodes/></graph></snapshot></cpanel>", true },
        { "plugin.snapshot", "<snapshot type=\"plugin\"><graph><nodes/></graph></snapshot>", true },
    };

    // The ids after the file recall above; no case below may change them.
    const auto before = nodeIds();

    for (const auto& c : cases)
    {
        const auto file = folder.getChildFile (c.name);

        // A null content means the file is never created.
        if (c.content != nullptr)
        {
            ASSERT_TRUE (file.replaceWithText (c.content));
        }

        const auto closedBefore = editorsClosed;
        controller->loadSnapshotFile (file, {});

        EXPECT_EQ (nodeIds(), before) << c.name;
        EXPECT_EQ (rack().getNumEffects(), 1) << c.name;
        EXPECT_EQ (editorsClosed, closedBefore + (c.recalled ? 1 : 0)) << c.name;
    }
}

TEST_F (SnapshotRecallTest, AReplacedProjectBringsTheRackItCarries)
{
    const auto snapshot = captureAndEmpty();
    ASSERT_NE (effect, nullptr);

    Project without;
    // A project without a snapshot leaves the rack as `captureAndEmpty` left it: empty.
    controller->updateProject (without);
    EXPECT_EQ (rack().getNumEffects(), 0) << "without a snapshot the rack stays as it was";

    Project with;
    // The captured snapshot goes into the project, which carries it to the rack on update.
    with.replaceChildWith (snapshot.node());
    controller->updateProject (with);
    EXPECT_EQ (nodeIds(), storedIds);
    EXPECT_EQ (rack().getNumEffects(), 1);
    EXPECT_FLOAT_EQ (rack().getEffectsNode (0)->getGain (0), 0.5f);
}
