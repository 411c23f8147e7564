/*
 * Tests for the global snapshots window over an active rack, driven through its buttons, list rows
 * and dialogs with the hosttest helpers. The fixture presents the window in SetUp and skips the
 * test when there is no display. Helpers seed snapshots straight into the current project, read
 * back the names stored there, open a host window and fetch a gain node's first parameter. Each
 * test checks the project's snapshots tree, the list and the rack against each other after a
 * click. TearDown closes any modal dialog left open before the rack fixture tears down.
 */
#include "HostMouse.h"
#include "RackTestSupport.h"

#include "app/SnapshotsController.h"
#include "gui/host/GlobalSnapshotRenameBox.h"
#include "gui/host/GlobalSnapshotsComponent.h"
#include "gui/host/GlobalSnapshotsWindow.h"
#include "gui/host/SingleWidgetView.h"
#include "model/Project.h"
#include "model/Slugs.h"
#include "model/Tags.h"

// The global snapshots window over an active rack, driven with the mouse through its window.

class GlobalSnapshots : public RackFixture
{
protected:
    void SetUp() override
    {
        RackFixture::SetUp();

        // GTEST_SKIP in SetUp ends SetUp and the test body is not run, so the null window is never
        // reached.
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display";

        // The unique_ptr hands ownership to the window manager, and the static_cast treats the
        // window it returns as the GlobalSnapshotsWindow made here.
        window = static_cast<GlobalSnapshotsWindow*> (controller->getWindowManager()->presentWindow (
            std::unique_ptr<WindowManager::Window> (std::make_unique<GlobalSnapshotsWindow> (*controller->getSnapshotsController())), WindowManager::plainWindow));
        ASSERT_NE (window, nullptr);
    }

    void TearDown() override
    {
        // Update and rename leave modal windows open, so they are closed before the rack they
        // refer to goes.
        hosttest::dismissModals();
        RackFixture::TearDown();
    }

    GlobalSnapshotsComponent& snapshots() const { return window->getSnapshots(); }
    GlobalSnapshotsList& list() const { return snapshots().getSnapshotsList(); }
    // A ValueTree handle shares its data, so the tests edit the project's snapshots through this
    // value. If there is no snapshots child, the tree is invalid and reads as having no children.
    juce::ValueTree stored() const { return controller->getCurrentProject().node().getChildWithName (Tags::snapshots); }

    HostWindow* presentHostWindow()
    {
        return static_cast<HostWindow*> (controller->getWindowManager()->presentWindow (std::unique_ptr<WindowManager::Window> (std::make_unique<HostWindow>()),
                                                                                        WindowManager::pluginHostWindow));
    }

    // Each name becomes a new global snapshot added to the project in the order given, without
    // going through the window.
    void addSnapshots (const juce::StringArray& names)
    {
        auto project = controller->getCurrentProject();

        for (const auto& name : names)
        {
            Snapshot snapshot (SnapshotType::global);
            snapshot.node().setProperty (Vornel::Slugs::name, name, nullptr);
            project.addSnapshot (snapshot);
        }
    }

    // Stored names in order joined by spaces, e.g. "A B C"; an empty string when there are none.
    juce::String names() const
    {
        juce::StringArray result;

        for (const auto& child : stored())
            result.add (child[Vornel::Slugs::name].toString());

        return result.joinIntoString (" ");
    }

    // Null when there is no node, no plug-in instance or no parameter, because JUCE Array's
    // operator[] gives nullptr past the end.
    static juce::AudioProcessorParameter* gainParameter (const GraphNode::Ptr& node)
    {
        auto* instance = node != nullptr ? node->getAudioPluginInstance() : nullptr;
        return instance != nullptr ? instance->getParameters()[0] : nullptr;
    }

    GlobalSnapshotsWindow* window = nullptr;
};

TEST_F (GlobalSnapshots, ADoubleClickRecallsWhatTheTogglesLetThrough)
{
    auto* host = presentHostWindow();
    ASSERT_NE (host, nullptr);

    struct Case
    {
        bool togglesOn;
        float parameter; // the test gain's own setting: 0.5 is its default
        bool suspended;
        int panel;
    };

    // Whatever the toggles, the plug-ins, their connections and their gains come back.
    const Case cases[] = {
        { false, 0.5f, false, 1 },
        { true, 0.25f, true, 7 },
    };

    // Every case rebuilds one gain, sets gain, parameter, suspension and panel 7, snapshots it,
    // then clears the rack and sets panel 1, so whatever matches the stored values after recall
    // came from the snapshot.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.togglesOn ? "toggles on" : "toggles off");
        rack().clearEffects();
        auto effect = insertTestGain();
        ASSERT_NE (gainParameter (effect), nullptr);
        effect->setGain (0.5f);
        gainParameter (effect)->setValue (0.25f);
        effect->getAudioPluginInstance()->suspendProcessing (true);
        host->panel = 7;

        hosttest::click (snapshots().getCreateButton());
        ASSERT_EQ (list().getNumRows(), stored().getNumChildren());
        // The newest snapshot is the last stored child, and the list is expected to show it on the
        // same row.
        const auto row = stored().getNumChildren() - 1;
        ASSERT_GE (row, 0);

        rack().clearEffects();
        host->panel = 1;

        // The toggles change only after the create, so they filter what the recall applies and not
        // what was saved.
        for (int f = 0; f < Snapshot::numFilterTypes; ++f)
            snapshots().setFilterToggled (static_cast<Snapshot::FilterType> (f), c.togglesOn);

        hosttest::doubleClickRow (list(), row);

        ASSERT_EQ (rack().getNumEffects(), 1);
        const auto recalled = rack().getEffectsNode (0);
        // The recalled node comes back under its old node id, and with a non-zero gain and
        // connections in both cases.
        EXPECT_EQ (recalled->nodeId, effect->nodeId);
        EXPECT_FLOAT_EQ (recalled->getGain (0), 0.5f);
        EXPECT_GT (connectionsOf (recalled->nodeId), 0);
        ASSERT_NE (gainParameter (recalled), nullptr);
        EXPECT_FLOAT_EQ (gainParameter (recalled)->getValue(), c.parameter);
        EXPECT_EQ (recalled->getAudioPluginInstance()->isSuspended(), c.suspended);
        EXPECT_EQ (host->panel, c.panel);
    }
}

TEST_F (GlobalSnapshots, CreateKeepsTheHostLayoutOnlyWhileTheHostWindowIsOpen)
{
    ASSERT_NE (insertTestGain(), nullptr);

    // The host-closed pass runs first, so no host window from the other pass can leak into it.
    for (const auto hostOpen : { false, true })
    {
        SCOPED_TRACE (hostOpen ? "host open" : "host closed");
        auto* host = hostOpen ? presentHostWindow() : nullptr;

        hosttest::click (snapshots().getCreateButton());

        const auto snapshot = stored().getChild (stored().getNumChildren() - 1);
        EXPECT_EQ (snapshot.getChildWithName (Tags::rackWindow).isValid(), hostOpen);
        // The saved graph holds one node entry per node in the live graph, input and output nodes
        // included.
        EXPECT_EQ (snapshot.getChildWithName (Vornel::Slugs::graph).getChildWithName (Tags::nodes).getNumChildren(), graph().getNumNodes());
        EXPECT_EQ (list().getNumRows(), stored().getNumChildren()) << "the list shows the new snapshot";

        if (host != nullptr)
            controller->getWindowManager()->closeWindow (host);
    }
}

TEST_F (GlobalSnapshots, RenamingWritesEveryKeystrokeAndEscapePutsTheOldNameBack)
{
    addSnapshots ({ "Verse" });

    struct Case
    {
        juce::KeyPress key;
        const char* nameAfter;
    };

    const Case cases[] = {
        { juce::KeyPress (juce::KeyPress::escapeKey), "Verse" },
        { juce::KeyPress (juce::KeyPress::returnKey), "Chorus" },
    };

    for (const auto& c : cases)
    {
        list().selectRow (0);
        hosttest::click (snapshots().getRenameButton());

        auto* dialog = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->getName(), juce::String ("Rename Snapshot"));
        auto* box = dynamic_cast<GlobalSnapshotRenameBox*> (dialog->getContentComponent());
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getEditor().getText(), juce::String ("Verse"));
        // The whole name starts highlighted, so inserting text at the caret replaces "Verse"
        // instead of appending to it.
        EXPECT_EQ (box->getEditor().getHighlightedText(), juce::String ("Verse")) << "typing replaces the whole name";

        box->getEditor().insertTextAtCaret ("Chorus");
        // The stored name already changes before any key ends the dialog.
        EXPECT_EQ (names(), juce::String ("Chorus"));

        // Escape must restore "Verse" while Return keeps "Chorus"; both close the modal dialog.
        box->getEditor().keyPressed (c.key);
        ASSERT_TRUE (qwtest::runMessageLoopUntil ([]
                                                  { return juce::Component::getCurrentlyModalComponent() == nullptr; },
                                                  2000));
        EXPECT_EQ (names(), juce::String (c.nameAfter)) << c.key.getTextDescription();

        // The name is reset so that the next case starts from "Verse" again.
        stored().getChild (0).setProperty (Vornel::Slugs::name, "Verse", nullptr);
    }
}

TEST_F (GlobalSnapshots, DeleteRemovesTheSelectedSnapshotAndKeepsARowSelected)
{
    struct Case
    {
        int selected;
        const char* namesAfter;
        int selectedAfter;
    };

    // Deleting the last of three selects the new last row (2 becomes 1); deleting row 0 leaves row
    // 0 selected, now "B".
    const Case cases[] = {
        { 2, "A B", 1 }, // the last of three: the new last row
        { 0, "B C", 0 },
        { -1, "A B C", -1 }, // nothing selected: nothing deleted
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.selected);
        stored().removeAllChildren (nullptr);
        addSnapshots ({ "A", "B", "C" });
        list().selectRow (c.selected);

        // The selection may be left by the previous case, so it is cleared explicitly for the
        // nothing-selected case.
        if (c.selected < 0)
            list().deselectAllRows();

        hosttest::click (snapshots().getDeleteButton());

        EXPECT_EQ (names(), juce::String (c.namesAfter));
        EXPECT_EQ (list().getNumRows(), stored().getNumChildren());
        EXPECT_EQ (list().getSelectedRow(), c.selectedAfter);
    }

    list().selectRow (0);

    // With the selection kept after each delete, three clicks empty the store: 3 becomes 2, then
    // 1, then 0.
    for (const auto expected : { 2, 1, 0 })
    {
        hosttest::click (snapshots().getDeleteButton());
        EXPECT_EQ (stored().getNumChildren(), expected);
    }

    EXPECT_EQ (list().getSelectedRow(), -1);
    EXPECT_EQ (snapshots().getPluginsList().getNumRows(), 0) << "no plug-ins of a deleted snapshot";
}

TEST_F (GlobalSnapshots, UpdateReplacesTheSelectedSnapshotsGraphAndSaysSo)
{
    // With nothing selected, Update opens no notice at all.
    hosttest::click (snapshots().getUpdateButton());
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << "without a selected row nothing happens";

    ASSERT_NE (insertTestGain(), nullptr);
    hosttest::click (snapshots().getCreateButton());
    ASSERT_EQ (stored().getNumChildren(), 1);
    const auto before = stored().getChild (0).createCopy();

    // A second plug-in makes the live graph larger than the one saved, so a replaced graph is
    // visible in the node count.
    ASSERT_NE (insertMda ("Delay"), nullptr);
    list().selectRow (0);
    hosttest::click (snapshots().getUpdateButton());

    const auto updated = stored().getChild (0);
    // The update keeps the snapshot's uuid and name and puts the new graph as its first child.
    EXPECT_EQ (updated[Tags::uuid], before[Tags::uuid]);
    EXPECT_EQ (updated[Vornel::Slugs::name], before[Vornel::Slugs::name]);
    EXPECT_EQ (updated.indexOf (updated.getChildWithName (Vornel::Slugs::graph)), 0);
    EXPECT_EQ (updated.getChildWithName (Vornel::Slugs::graph).getChildWithName (Tags::nodes).getNumChildren(), graph().getNumNodes());
    EXPECT_GT (graph().getNumNodes(), before.getChildWithName (Vornel::Slugs::graph).getChildWithName (Tags::nodes).getNumChildren());

    auto& plugins = snapshots().getPluginsList();
    ASSERT_EQ (plugins.getNumRows(), graph().getNumNodes());
    EXPECT_TRUE (plugins.getPluginName (plugins.getNumRows() - 1).isNotEmpty());

    // The update ends by showing a modal alert, which TearDown dismisses.
    auto* notice = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (notice, nullptr);
    EXPECT_EQ (notice->getName(), juce::String ("Global Snapshot"));
}

TEST_F (GlobalSnapshots, UpdateStoresTheHostLayoutOnlyFromInsideTheHostWindow)
{
    // The host window with the snapshots panel in it, as the host's panel will show it.
    auto* host = presentHostWindow();
    ASSERT_NE (host, nullptr);
    auto panel = std::make_unique<GlobalSnapshotsComponent>();
    auto& inHost = *panel;
    // The view takes the panel, so inHost stays valid while the host window holds its content. The
    // panel is given the project by hand.
    host->setContentOwned (new SingleWidgetView (*controller, std::move (panel), nullptr), false);
    inHost.setProject (controller->getCurrentProject());
    host->panel = 5;

    addSnapshots ({ "A" });

    for (auto* where : { &snapshots(), &inHost })
    {
        const auto fromHost = where == &inHost;
        SCOPED_TRACE (fromHost ? "inside the host window" : "own window");
        // Any layout from an earlier pass is removed, so the check sees only what this update
        // stored. Removing an invalid child does nothing.
        stored().getChild (0).removeChild (stored().getChild (0).getChildWithName (Tags::rackWindow), nullptr);

        where->getSnapshotsList().selectRow (0);
        hosttest::click (where->getUpdateButton());
        hosttest::dismissModals();

        const auto layout = stored().getChild (0).getChildWithName (Tags::rackWindow);
        EXPECT_EQ (layout.isValid(), fromHost);
        // An invalid tree reads "panel" as void, which casts to 0.
        EXPECT_EQ ((int) layout["panel"], fromHost ? 5 : 0);
    }
}

TEST_F (GlobalSnapshots, OptionsWidenTheWindowAndShowTheFilters)
{
    const auto narrow = window->getWidth();
    // The panel is 251 wide when narrow and 600 with options, and always 300 high, so the window
    // grows by the same 349.
    EXPECT_EQ (snapshots().getWidth(), 251);

    for (const auto visible : { true, false })
    {
        // Each click toggles the options: the first shows them, the second hides them again.
        hosttest::click (snapshots().getOptionsButton());

        EXPECT_EQ (snapshots().areOptionsVisible(), visible);
        EXPECT_EQ (snapshots().getOptionsButton().getToggleState(), visible);
        EXPECT_EQ (snapshots().getWidth(), visible ? 600 : 251);
        EXPECT_EQ (snapshots().getHeight(), 300);
        EXPECT_EQ (window->getWidth(), narrow + snapshots().getWidth() - 251) << "the window follows";
        EXPECT_EQ (snapshots().getPluginsList().isVisible(), visible);
        EXPECT_EQ (snapshots().getFilterToggle (Snapshot::filterWindowLayout)->isVisible(), visible);
    }
}
