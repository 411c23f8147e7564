/*
 * Tests for the cue list window: each test shows a CueListWindow for the controller's current
 * project and works it the way a user would, by clicking the toolbar's first button, dropping drag
 * descriptions on the list box, and double-clicking rows. The rows helper turns the list into one
 * line of text, so one comparison checks both the order of the rows and their content. Cues live
 * in the project's cues node, so tests check that node directly and clear it between cases.
 */
#include "HostMouse.h"
#include "RackTestSupport.h"

#include "gui/host/CueListComponent.h"
#include "gui/host/CueListWindow.h"
#include "gui/host/GlobalSnapshotsComponent.h"
#include "model/CueSlugs.h"
#include "model/Project.h"
#include "model/Slugs.h"
#include "model/Tags.h"

// The cue list window over the current project and an active rack.

class CueListTest : public RackFixture
{
protected:
    void SetUp() override
    {
        RackFixture::SetUp();

        // The base fixture is set up first, so TearDown still has a complete fixture to take down
        // when the test is skipped.
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display";

        // The window manager takes ownership of the window as a generic Window; casting it back is
        // valid because a CueListWindow was just made.
        window = static_cast<CueListWindow*> (
            controller->getWindowManager()->presentWindow (std::unique_ptr<WindowManager::Window> (std::make_unique<CueListWindow> (*controller)), WindowManager::plainWindow));
        ASSERT_NE (window, nullptr);
    }

    void TearDown() override
    {
        // Open modals are dismissed before the base fixture tears down the controller and the
        // rack.
        hosttest::dismissModals();
        RackFixture::TearDown();
    }

    CueListBox& list() const { return window->getCueList().getListBox(); }
    juce::ValueTree cues() const { return controller->getCurrentProject().node().getChildWithName (CueSlugs::cues); }

    juce::Component& plusButton() const
    {
        // If toolbar item 0 is not a text button, the expectation records the failure, and the cue
        // list component is returned so callers still have something to click.
        auto* item = dynamic_cast<CueListToolbarItemFactory::TextButtonItem*> (window->getCueList().getToolbar().getItemComponent (0));
        EXPECT_NE (item, nullptr);
        return item != nullptr ? static_cast<juce::Component&> (item->getButton()) : window->getCueList();
    }

    /** Every row as the list paints it: cue names plain, actions indented with "> ", and the
        snapshot a recall names.
    */
    juce::String rows() const
    {
        juce::StringArray result;

        for (int row = 0; row < list().getNumRows(); ++row)
        {
            if (list().isCueRow (row))
            {
                result.add (list().getOrCreateCueForRow (row).node()[Vornel::Slugs::name].toString());
                continue;
            }

            const auto action = list().getCueActionForRow (row);
            const auto data = action.node().getChild (0);
            // The snapshot id is added only when it is set, and the type of the action's first
            // child node is shown in angle brackets. The snapshot XML case, for example, reads ">
            // Recall Global Snapshot <snapshot>".
            result.add ("> " + action.getName() + (action.getSnapshotId().isNull() ? juce::String() : " " + action.getSnapshotId().toDashedString()) + (data.isValid() ? " <" + data.getType().toString() + ">" : juce::String()));
        }

        return result.joinIntoString (" | ");
    }

    void drop (const juce::var& description, int y)
    {
        const juce::DragAndDropTarget::SourceDetails details (description, &window->getCueList(), { 10, y });

        // The drop is attempted only when the list accepts the description, as a real drag would
        // be, so rejected descriptions leave the rows as they were.
        if (list().isInterestedInDragSource (details))
            list().itemDropped (details);
    }

    // This is five pixels below the bottom of the last row. With two rows of 20 pixels it is 45,
    // which falls on no row.
    int belowTheLastRow() const { return list().getNumRows() * list().getRowHeight() + 5; }

    /** A drag description of two values. */
    static juce::var pair (const juce::String& kind, const juce::String& text)
    {
        juce::Array<juce::var> values;
        // The first value is the kind and the second is the text; the "no reference" case leaves
        // out the second.
        values.add (kind, text);
        return values;
    }

    static juce::var reference (const juce::String& text) { return pair ("snapshot", text); }

    CueListWindow* window = nullptr;
};

TEST_F (CueListTest, PlusAddsACueToTheProject)
{
    for (int i = 0; i < 3; ++i)
        hosttest::click (plusButton());

    EXPECT_EQ (rows(), juce::String ("Cue | Cue | Cue"));
    EXPECT_EQ (cues().getNumChildren(), 3) << "the cues are the project's";
}

TEST_F (CueListTest, DroppedSnapshotReferencesBecomeRecallActions)
{
    const juce::Uuid id;
    const auto dashed = id.toDashedString();
    const auto recall = "> Recall Global Snapshot " + dashed;

    struct Case
    {
        const char* what;
        int cuesBefore;
        juce::var description;
        bool belowTheLast;
        juce::String rowsAfter;
    };

    const Case cases[] = {
        { "a UUID on an empty list", 0, reference (dashed), false, "Cue | " + recall },
        { "below the last row", 2, reference (dashed), true, "Cue | Cue | " + recall },
        { "on the first row", 2, reference (dashed), false, "Cue | " + recall + " | Cue" },
        { "a UUID without dashes, in braces", 1, reference ("{" + id.toString() + "}"), false, "Cue | " + recall },
        // Its hexadecimal letters do not make a UUID of it.
        { "snapshot XML", 0, reference ("<snapshot name=\"face\" type=\"global\"/>"), false, "Cue | > Recall Global Snapshot <snapshot>" },
        { "text", 1, reference ("a verse"), false, "Cue" },
        { "another kind", 1, pair ("preset", dashed), false, "Cue" },
        { "no reference", 1, juce::Array<juce::var>{ juce::var ("snapshot") }, false, "Cue" },
        { "not an array", 1, juce::var ("snapshot"), false, "Cue" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from an empty cue list, so cuesBefore counts from zero.
        cues().removeAllChildren (nullptr);

        for (int i = 0; i < c.cuesBefore; ++i)
            hosttest::click (plusButton());

        // A y of 5 falls on the first row, or on the empty area when there are no cues.
        drop (c.description, c.belowTheLast ? belowTheLastRow() : 5);
        EXPECT_EQ (rows(), c.rowsAfter);
    }
}

TEST_F (CueListTest, TheSnapshotListsRowsCanBeDroppedOnACue)
{
    GlobalSnapshotsComponent snapshots;
    snapshots.setProject (controller->getCurrentProject());
    controller->captureGlobalSnapshot();
    const auto uuid = controller->getCurrentProject().node().getChildWithName (Tags::snapshots).getChild (0)[Tags::uuid].toString();
    ASSERT_TRUE (uuid.isNotEmpty());

    juce::SparseSet<int> rows;
    // A range's end is exclusive, so this selects only row 0, the snapshot just captured.
    rows.addRange ({ 0, 1 });
    drop (snapshots.getSnapshotsList().getDragSourceDescription (rows), 5);

    EXPECT_EQ (this->rows(), "Cue | > Recall Global Snapshot " + uuid);
}

TEST_F (CueListTest, ADoubleClickOnARecallActionRecallsItsSnapshot)
{
    ASSERT_NE (insertTestGain(), nullptr);
    controller->captureGlobalSnapshot();
    const auto uuid = controller->getCurrentProject().node().getChildWithName (Tags::snapshots).getChild (0)[Tags::uuid].toString();
    drop (reference (uuid), 5);
    // The second reference is a new UUID that names no snapshot in the project, giving the rows:
    // cue, recall, unknown recall.
    drop (reference (juce::Uuid().toDashedString()), belowTheLastRow());
    ASSERT_EQ (list().getNumRows(), 3);

    struct Case
    {
        const char* what;
        int row;
        int effectsAfter;
    };

    const Case cases[] = {
        { "the cue row", 0, 0 },
        { "a snapshot that is not in the project", 2, 0 },
        { "the recall", 1, 1 },
    };

    for (const auto& c : cases)
    {
        // The effects are cleared before each double-click, so the effect count shows only whether
        // that click restored the snapshot that held the test gain.
        rack().clearEffects();
        hosttest::doubleClickRow (list(), c.row);
        EXPECT_EQ (rack().getNumEffects(), c.effectsAfter) << c.what;
    }
}
