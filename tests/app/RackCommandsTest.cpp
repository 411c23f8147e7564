/*
 * Checks how the application controller's command manager and cue actions capture the rack into
 * project snapshots, recall them, and save and open graph documents. Each test inserts a test gain
 * effect into the rack, drives the controller, then compares the project tree, the graph's node
 * ids and the rack's effects with what was stored. The `editorsClosed` counter shows whether a
 * recall ran at all. The host window part needs a display and is skipped without one.
 */
#include "RackTestSupport.h"
#include "app/CommandManager.h"
#include "app/Commands.h"
#include "model/CueList.h"
#include "model/CueSlugs.h"
#include "model/Slugs.h"
#include "model/Tags.h"

/** The commands and cue actions that capture, recall, save and load the rack. */
class RackCommandsTest : public RackFixture
{
protected:
    // The project node is read again on each call, so snapshots added by commands after the test
    // began are seen.
    juce::ValueTree snapshots() const { return controller->getCurrentProject().node().getChildWithName (Tags::snapshots); }

    // Passing false to `invokeDirectly` runs the command synchronously, so its effects can be
    // checked as soon as it returns.
    bool invoke (juce::CommandID command) const { return controller->getCommandManager()->invokeDirectly (command, false); }

    /** The "nodes" of a snapshot's graph. */
    static juce::ValueTree nodesOf (const juce::ValueTree& snapshot)
    {
        // If the snapshot has no graph, this is an invalid tree with no children.
        return snapshot.getChildWithName (Vornel::Slugs::graph).getChildWithName ("nodes");
    }
};

TEST_F (RackCommandsTest, CapturingAddsOneSnapshotOfTheRackWithTheHostWindowsLayout)
{
    ASSERT_NE (insertTestGain(), nullptr);

    // Ctrl+G.
    const juce::KeyPress ctrlG ('g', juce::ModifierKeys::commandModifier, 0);
    // Finding the command through the key mappings checks the default Ctrl+G binding, not just the
    // command.
    const auto command = controller->getCommandManager()->getKeyMappings()->findCommandForKeyPress (ctrlG);
    ASSERT_EQ (command, Commands::captureGlobalSnapshot);
    ASSERT_TRUE (invoke (command));

    ASSERT_EQ (snapshots().getNumChildren(), 1);
    const auto first = snapshots().getChild (0);
    EXPECT_EQ (first["type"].toString(), "global");
    // Compared with the whole graph's node count, not only the rack's effects.
    EXPECT_EQ (nodesOf (first).getNumChildren(), graph().getNumNodes());
    // With no host window presented, a capture stores no window layout.
    EXPECT_FALSE (first.getChildWithName (Tags::rackWindow).isValid());

    if (! hasDisplay())
        GTEST_SKIP() << "the host window needs a display";

    auto window = std::make_unique<HostWindow>();
    // 5 is a marker for the window state, to be found again in the second snapshot.
    window->panel = 5;
    controller->getWindowManager()->presentWindow (std::unique_ptr<WindowManager::Window> (std::move (window)), WindowManager::pluginHostWindow);
    ASSERT_TRUE (invoke (Commands::captureGlobalSnapshot));

    ASSERT_EQ (snapshots().getNumChildren(), 2);
    const auto second = snapshots().getChild (1);
    // Each capture is a new snapshot with its own uuid.
    EXPECT_NE (second["uuid"].toString(), first["uuid"].toString());
    EXPECT_EQ ((int) second.getChildWithName (Tags::rackWindow)["panel"], 5);
    // Closes the presented window so it does not outlive the test.
    controller->getWindowManager()->closeAll();
}

TEST_F (RackCommandsTest, OnlyARecallThatNamesASnapshotIsPerformed)
{
    const auto effect = insertTestGain();
    ASSERT_NE (effect, nullptr);
    ASSERT_TRUE (invoke (Commands::captureGlobalSnapshot));
    const auto stored = juce::Uuid (snapshots().getChild (0)["uuid"].toString());

    // `CueList` works on the project's own cues node, so the cue and its actions are created
    // inside the project.
    CueList cues (controller->getCurrentProject().node().getChildWithName (CueSlugs::cues));
    auto cue = cues.createCue();

    struct Case
    {
        const char* what;
        Cue::ActionType type;
        juce::String snapshotId;
        bool recalls, closesEditors;
    };

    // Only the last case rebuilds the effect. A fresh random uuid names a snapshot the project
    // does not hold, yet the recall still runs and closes the editors.
    const Case cases[] = {
        { "no snapshot named", Cue::recallGlobalSnapshot, {}, false, false },
        { "the null UUID", Cue::recallGlobalSnapshot, juce::Uuid::null().toDashedString(), false, false },
        { "another kind", Cue::sendMidiMessage, stored.toDashedString(), false, false },
        // An empty snapshot is recalled: the editors close, the rack stays.
        { "a snapshot the project lacks", Cue::recallGlobalSnapshot, juce::Uuid().toDashedString(), false, true },
        { "the stored snapshot", Cue::recallGlobalSnapshot, stored.toDashedString(), true, true },
    };

    for (const auto& c : cases)
    {
        // Emptying the rack first means that an effect count of 1 can only come from this case's
        // recall.
        rack().clearEffects();
        auto action = cue.createAction (c.type, {});

        // An empty id leaves the property unset, which is different from the null uuid case.
        if (c.snapshotId.isNotEmpty())
            action.node().setProperty (CueSlugs::snapshotId, c.snapshotId, nullptr);

        const auto closedBefore = editorsClosed;
        controller->triggerCueAction (action);

        EXPECT_EQ (rack().getNumEffects(), c.recalls ? 1 : 0) << c.what;
        EXPECT_EQ (editorsClosed, closedBefore + (c.closesEditors ? 1 : 0)) << c.what;

        if (c.recalls)
        {
            // The recalled effect keeps the node id it was captured with.
            EXPECT_EQ (rack().getEffectsNode (0)->nodeId, effect->nodeId);
        }
    }
}

TEST_F (RackCommandsTest, GraphDocumentsAreSavedAndOpenedThroughTheCommandsFunctions)
{
    const auto effect = insertTestGain();
    ASSERT_NE (effect, nullptr);
    const auto stored = nodeIds();
    const auto file = folder.getChildFile ("rack.graph");
    // Writes the current graph to a file in the fixture's folder.
    ASSERT_TRUE (controller->saveGraphDocument (file));

    const auto xml = DataModel::parseXmlFile (file);
    ASSERT_NE (xml, nullptr);
    // The saved document's root tag is "graph".
    EXPECT_EQ (xml->getTagName(), "graph");

    rack().clearEffects();
    ASSERT_EQ (rack().getNumEffects(), 0);
    const auto closedBefore = editorsClosed;

    // `openGraphDocument` returns a `juce::Result`, so a failure is reported through `wasOk`
    // rather than thrown.
    ASSERT_TRUE (controller->openGraphDocument (file).wasOk());
    EXPECT_EQ (nodeIds(), stored);
    ASSERT_EQ (rack().getNumEffects(), 1) << "the rack follows the loaded graph";
    EXPECT_EQ (rack().getEffectsNode (0)->nodeId, effect->nodeId);
    // The effect's connections come back with the nodes.
    EXPECT_GT (connectionsOf (effect->nodeId), 0);
    // Opening a graph closes the editors once, as a recall does.
    EXPECT_EQ (editorsClosed, closedBefore + 1);

    // A file that is not a graph leaves the graph as it is.
    const auto notAGraph = folder.getChildFile ("project.graph");
    // A well-formed document whose root is not "graph".
    ASSERT_TRUE (notAGraph.replaceWithText ("<cpanel/>"));
    EXPECT_FALSE (controller->openGraphDocument (notAGraph).wasOk());
    EXPECT_EQ (nodeIds(), stored);
    EXPECT_EQ (rack().getNumEffects(), 1);

    // Saving into folders that do not exist fails and returns false.
    EXPECT_FALSE (controller->saveGraphDocument (folder.getChildFile ("missing/folder/rack.graph")));
}
