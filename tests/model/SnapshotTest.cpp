/*
 * Checks how a Snapshot reads and writes its tree, and how a Project stores and finds snapshots. A
 * snapshot's type comes from its type property and its identity from a dashed UUID.
 * setSnapshotData swaps the graph child in place. A project keeps snapshots as children of its
 * snapshots tree and looks them up by UUID.
 */
#include "model/Project.h"
#include "model/Snapshot.h"
#include "model/Slugs.h"
#include "model/Tags.h"

#include <gtest/gtest.h>

TEST (Snapshot, TypesNamesAndForeignTrees)
{
    const Snapshot plugin (SnapshotType::plugin);
    EXPECT_EQ (juce::String ("plugin"), plugin.node()[Vornel::Slugs::type].toString());
    // Even a plugin snapshot starts with the global default name.
    EXPECT_EQ (juce::String ("New Global Snapshot"), plugin.getName());
    EXPECT_EQ (SnapshotType::plugin, plugin.getType());
    EXPECT_EQ (36, plugin.node()[Tags::uuid].toString().length()) << "a dashed UUID";

    // Only the exact lower-case text plugin gives the plugin type; a capitalised word, an empty
    // string or any other text falls back to global.
    for (const auto& [text, expected] : { std::pair ("Global", SnapshotType::global), std::pair ("plugin", SnapshotType::plugin),
                                          std::pair ("", SnapshotType::global), std::pair ("PLUGIN", SnapshotType::global) })
    {
        juce::ValueTree tree (Snapshot::identifier);
        tree.setProperty (Vornel::Slugs::type, text, nullptr);
        EXPECT_EQ (expected, Snapshot (tree, false).getType()) << text;
    }

    const juce::ValueTree foreign ("graph");
    // Given a tree of another type, with true as the flag, the snapshot ends up on a tree of its
    // own identifier rather than on the one passed in.
    const Snapshot fromForeign (foreign, true);
    EXPECT_TRUE (fromForeign.node().hasType (Snapshot::identifier));
    EXPECT_NE (foreign, fromForeign.node());

    EXPECT_EQ (juce::String ("filterWindowLayout"), Snapshot::getSnapshotSlug (Snapshot::filterWindowLayout).toString());
}

TEST (Snapshot, SetSnapshotDataReplacesInPlace)
{
    Snapshot snapshot (SnapshotType::global);
    auto tree = snapshot.node();
    tree.appendChild (juce::ValueTree (Tags::rackWindow), nullptr);
    tree.appendChild (juce::ValueTree (Vornel::Slugs::graph), nullptr);

    const juce::ValueTree graph (Vornel::Slugs::graph);
    // The tree holds a rackWindow child and then a graph child, so the new graph takes index 1 in
    // place of the old one instead of being appended, and the count stays 2.
    snapshot.setSnapshotData (graph);
    EXPECT_EQ (2, tree.getNumChildren());
    EXPECT_EQ (graph, tree.getChild (1));
}

TEST (Snapshot, ProjectAddsAndFindsSnapshots)
{
    Project project;
    const Snapshot snapshot (SnapshotType::global);
    const juce::Uuid uuid (snapshot.node()[Tags::uuid].toString());

    EXPECT_TRUE (project.addSnapshot (snapshot));
    EXPECT_TRUE (project.addSnapshot (snapshot)) << "a second time it goes in as a copy";
    auto snapshots = project.node().getChildWithName (Tags::snapshots);
    ASSERT_EQ (2, snapshots.getNumChildren());
    EXPECT_EQ (snapshots.getChild (0), project.findSnapshot (uuid).node());

    // A UUID stored in undashed form is not matched by findSnapshot, which then hands back a
    // snapshot with no parent and no graph child.
    juce::ValueTree undashed (Snapshot::identifier);
    const juce::Uuid other;
    undashed.setProperty (Tags::uuid, other.toString(), nullptr);
    snapshots.appendChild (undashed, nullptr);
    const auto notFound = project.findSnapshot (other);
    EXPECT_FALSE (notFound.node().getParent().isValid());
    EXPECT_FALSE (notFound.node().getChildWithName (Vornel::Slugs::graph).isValid());

    Project bare{ juce::ValueTree (Project::identifier) };
    EXPECT_FALSE (bare.addSnapshot (snapshot));
}
