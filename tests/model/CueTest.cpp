/*
 * Checks the cue list and cue action wrappers over project value trees. Cues and their actions are
 * appended as child trees, written with the project to an XML file and read back through fresh
 * wrappers. Action types are stored as text and read back into an enum; the shown numbers and
 * texts the program does not know read back as recallGlobalSnapshot.
 */
#include "model/CueList.h"
#include "model/CueSlugs.h"
#include "model/Project.h"
#include "model/Slugs.h"

#include <gtest/gtest.h>

#include <iterator>

TEST (Cue, AListOfCuesWithActionsSurvivesTheProjectFile)
{
    Project project;
    // The list wraps the cues child that a fresh project already has.
    CueList cues (project.node().getChildWithName (CueSlugs::cues));
    ASSERT_TRUE (cues.isValid());
    EXPECT_EQ (cues.getNumCues(), 0);

    auto first = cues.createCue();
    // A new cue is named "Cue" and has no actions, yet it already carries an empty actions child.
    EXPECT_EQ (first.getName(), "Cue");
    EXPECT_EQ (first.getNumActions(), 0);
    EXPECT_TRUE (first.node().getChildWithName (CueSlugs::actions).isValid());
    EXPECT_EQ (cues.getCue (0).node(), first.node()) << "the returned cue shares the appended tree";

    // A default-constructed juce::Uuid is random, so the round trip is checked with a real value.
    const juce::Uuid snapshot;
    // The empty tree means the recall carries no payload; the snapshot id is set on the returned
    // action and has to reach the shared tree.
    first.createAction (Cue::recallGlobalSnapshot, {}).setSnapshotId (snapshot);
    // The payload tree becomes the action's only child, which is checked after the file is read
    // back.
    first.createAction (Cue::changeAudioGraph, juce::ValueTree ("payload").setProperty ("x", 1, nullptr));
    cues.createCue().node().setProperty (Vornel::Slugs::name, "Second", nullptr);

    const auto file = juce::File::createTempFile (".xml");
    ASSERT_TRUE (project.writeToFile (file));
    // The file is parsed and deleted straight away, before the checks that could end the test.
    const auto xml = juce::XmlDocument::parse (file);
    file.deleteFile();
    ASSERT_NE (xml, nullptr);

    const CueList read (juce::ValueTree::fromXml (*xml).getChildWithName (CueSlugs::cues));
    ASSERT_EQ (read.getNumCues(), 2);
    EXPECT_EQ (read.getCue (1).getName(), "Second");
    // An index past the end gives an invalid cue rather than failing.
    EXPECT_FALSE (read.getCue (2).isValid());

    const auto cue = read.getCue (0);
    ASSERT_EQ (cue.getNumActions(), 2);
    const Cue::Action recall (cue.getActionValueTree (0));
    EXPECT_EQ (recall.getType(), Cue::recallGlobalSnapshot);
    EXPECT_EQ (recall.getSnapshotId(), snapshot);
    // The id is stored in its dashed text form.
    EXPECT_EQ (recall.node()[CueSlugs::snapshotId].toString(), snapshot.toDashedString());

    const Cue::Action graph (cue.getActionValueTree (1));
    EXPECT_EQ (graph.getType(), Cue::changeAudioGraph);
    EXPECT_EQ (graph.node().getNumChildren(), 1);
    EXPECT_EQ ((int) graph.node().getChild (0)["x"], 1);
}

TEST (Cue, ActionKindsTheirTextsAndNames)
{
    struct Case
    {
        int created;
        const char* text;
        Cue::ActionType read;
        const char* name;
    };

    const Case cases[] = {
        { 0, "recallGlobalSnapshot", Cue::recallGlobalSnapshot, "Recall Global Snapshot" },
        { 1, "recallPluginSnapshot", Cue::recallPluginSnapshot, "Recall Plugin Snapshot" },
        { 2, "changePluginGain", Cue::changePluginGain, "Change Plugin Gain" },
        { 3, "changeAudioGraph", Cue::changeAudioGraph, "Change Audio Graph" },
        { 4, "sendMidiMessage", Cue::sendMidiMessage, "Send MIDI Message" },
        { 7, "recallGlobalSnapshot", Cue::recallGlobalSnapshot, "Recall Global Snapshot" },
        { -1, "recallGlobalSnapshot", Cue::recallGlobalSnapshot, "Recall Global Snapshot" },
    };

    // A default cue has its actions child, so each created action is kept and counted.
    Cue cue;

    for (const auto& c : cases)
    {
        // The numbers 7 and -1 lie outside the enum; they are written and read back as
        // recallGlobalSnapshot.
        const auto action = cue.createAction (static_cast<Cue::ActionType> (c.created), juce::ValueTree());
        EXPECT_EQ (action.node()[Vornel::Slugs::type].toString(), c.text) << c.created;
        EXPECT_EQ (action.getType(), c.read) << c.created;
        EXPECT_EQ (action.getName(), c.name) << c.created;
        EXPECT_EQ (action.node().getNumChildren(), 0);
    }

    EXPECT_EQ (cue.getNumActions(), (int) std::size (cases));

    // Texts the program does not know, and a recall that names no snapshot.
    for (const auto* text : { "", "RecallPluginSnapshot", "playSound" })
    {
        // Type matching is on the exact text: "RecallPluginSnapshot" with a capital letter differs
        // from the stored "recallPluginSnapshot" and falls back just as an unknown text does.
        const Cue::Action action (juce::ValueTree (CueSlugs::action).setProperty (Vornel::Slugs::type, text, nullptr));
        EXPECT_EQ (action.getType(), Cue::recallGlobalSnapshot) << text;
        EXPECT_TRUE (action.getSnapshotId().isNull());
    }

    // A cue without its actions keeps nothing; the action is made all the same.
    Cue bare{ juce::ValueTree (CueSlugs::cue) };
    // The action is still returned with its type, but it has no parent, so the cue counts none.
    const auto detached = bare.createAction (Cue::sendMidiMessage, {});
    EXPECT_EQ (detached.getType(), Cue::sendMidiMessage);
    EXPECT_FALSE (detached.node().getParent().isValid());
    EXPECT_EQ (bare.getNumActions(), 0);
}
