/*
 * Drives the plug-in host's windows through the program's command manager, the way a user would,
 * and checks them against the running program's rack. Each test opens windows with `invoke` and
 * reaches them through the window manager: `host` for the rack window, `rackOf` and `rows` for the
 * rack widget inside it. `SetUp` collects every warning title the controller raises, so a test can
 * require that none appeared. Without a display every test is skipped.
 */
#include "RackTestSupport.h"
#include "WindowedProgramFixture.h"
#include "app/CommandManager.h"
#include "app/EngineController.h"
#include "gui/host/CueListWindow.h"
#include "gui/host/EffectsRackComponent.h"
#include "gui/host/EffectsRackWidget.h"
#include "gui/host/GlobalSnapshotsWindow.h"
#include "gui/host/GraphEditorWindow.h"
#include "gui/host/MDIPanel.h"
#include "gui/host/PatchBayWidget.h"
#include "gui/host/PluginHostView.h"
#include "gui/host/PluginMatrixComponent.h"
#include "gui/host/PluginWindow.h"
#include "gui/host/RackWindow.h"
#include "model/Tags.h"

/** The plug-in host's windows as the program opens them: through its commands, with the rack of
    the running program in them.
*/
class PluginHostWindowsTest : public WindowedProgramFixture
{
protected:
    void SetUp() override
    {
        // The base fixture's set-up must run first, because the display check and the window start
        // depend on it.
        WindowedProgramFixture::SetUp();

        if (! hasDisplay())
            GTEST_SKIP() << "needs a display";

        // Starts the program with its windows. The third test shows that one window is already
        // open at this point, at index 0.
        startWithWindows();
        // Replaces the controller's warning dialog with a recorder, so warnings neither block the
        // test nor go unseen.
        controller->showWarning = [this] (const juce::String& title, const juce::String&)
        { warnings.add (title); };
    }

    // The `false` asks for a synchronous call, so the command's effect is in place when this
    // returns. The result is false when the command could not be invoked.
    bool invoke (juce::CommandID command) { return controller->getCommandManager()->invokeDirectly (command, false); }

    RackWindow* host() const
    {
        // Returns null once the host window has been closed. The first test relies on this after
        // `closeButtonPressed`.
        return dynamic_cast<RackWindow*> (controller->getWindowManager()->getWindowOfType (WindowManager::pluginHostWindow));
    }

    EngineController& rack() const { return *controller->getEngineController(); }

    static EffectsRackWidget& rackOf (RackWindow& window)
    {
        // Looks the rack widget up by its tag in the host view's panel. The assertion only fires
        // in debug builds, so a missing widget would be dereferenced in a release build.
        auto* rack = dynamic_cast<EffectsRackWidget*> (window.getView().getPanel().getWidget (Tags::effectsRack));
        jassert (rack != nullptr);
        return *rack;
    }

    /** The names of the rack's top-level rows, groups marked with a slash. */
    static juce::StringArray rows (RackWindow& window)
    {
        juce::StringArray names;
        auto* root = rackOf (window).getRackComponent().getTree().getRootItem();

        // Any sub-item that is not an `ItemBase` is skipped. Only items in the first level of the
        // tree are listed, not the contents of groups.
        for (int i = 0; i < root->getNumSubItems(); ++i)
            if (auto* item = dynamic_cast<EffectsRackTree::ItemBase*> (root->getSubItem (i)))
                names.add ((item->isGroup() ? "/" : "") + item->getNode()["name"].toString());

        return names;
    }

    juce::StringArray warnings;
};

TEST_F (PluginHostWindowsTest, TheHostWindowShowsTheRackKeepsItsGroupsAndTurnsEffectsOffWhenClosed)
{
    ASSERT_TRUE (invoke (Commands::showPluginHost));
    ASSERT_NE (nullptr, host());
    // Showing the host window switches effects processing on. Closing it, further down, switches
    // it off again.
    EXPECT_TRUE (rack().isEffectsProcessingEnabled());

    // Inserted through the engine, as the graph editor or a recall would: the window catches up.
    ASSERT_TRUE (rack().insertEffect (qwtest::describePlugin (*world, "VST3", qwtest::testGainFile()), -1) != nullptr);
    // Exactly one editor window opens for the single inserted effect.
    EXPECT_EQ (1, PluginWindow::getNumWindows()) << "an inserted effect shows its editor";
    // Brings the window's content up to date with the engine before the rack component is read.
    host()->stabilizeContent();
    auto& component = rackOf (*host()).getRackComponent();
    component.addGroup();
    // The group is added after the effect, so it comes second. Its slash comes from `rows`.
    EXPECT_EQ (juce::StringArray ({ "Quenwave Test Gain", "/New Group" }), rows (*host()));

    host()->closeButtonPressed();
    EXPECT_EQ (nullptr, host());
    EXPECT_FALSE (rack().isEffectsProcessingEnabled());

    ASSERT_TRUE (invoke (Commands::showPluginHost));
    ASSERT_NE (nullptr, host());
    EXPECT_TRUE (rack().isEffectsProcessingEnabled());
    // The group belongs to the rack itself, not to the window, so it survives a close and reopen
    // of the window.
    EXPECT_EQ (juce::StringArray ({ "Quenwave Test Gain", "/New Group" }), rows (*host())) << "the group comes back with the window";

    const auto state = host()->createState();
    EXPECT_TRUE (state.hasType (Tags::rackWindow));
    // The rack widget's saved state is nested as window, then view, then MDI panel, then rack, and
    // it holds a "workspace" child.
    const auto rackState = state.getChildWithName (Tags::view).getChildWithName (Tags::mdi).getChildWithName (Tags::effectsRack);
    EXPECT_TRUE (rackState.getChildWithName ("workspace").isValid());

    // Shutdown closes the plug-in windows before the engine goes, and leaves no hooks behind.
    controller->shutdown();
    EXPECT_EQ (0, PluginWindow::getNumWindows());
    // Shutdown clears the controller's `closeAllPluginWindows` callback as well as closing the
    // windows.
    EXPECT_EQ (nullptr, controller->closeAllPluginWindows);
    // Joins the titles into the failure message, so a failing run names the warnings that
    // appeared.
    EXPECT_TRUE (warnings.isEmpty()) << warnings.joinIntoString (", ");
}

TEST_F (PluginHostWindowsTest, ThePatchCommandsShareOnePatchBayThatSeesTheRack)
{
    ASSERT_TRUE (invoke (Commands::showPluginHost));
    // A second effect is inserted here, an LV2 plug-in rather than the test gain, so the patch
    // grid has channels of its own to show.
    ASSERT_TRUE (rack().insertEffect (qwtest::describePlugin (*world, "LV2", qwtest::mdaUri ("Overdrive")), -1) != nullptr);

    // Input, output and unit patches each give the same host window a single patch bay.
    for (auto command : { Commands::showHostInputPatches, Commands::showHostOutputPatches, Commands::showHostUnitPatches })
        ASSERT_TRUE (invoke (command));

    auto* patchBay = dynamic_cast<PatchBayWidget*> (host()->getView().getPanel().getWidget (Tags::patchBay));
    ASSERT_NE (nullptr, patchBay);
    // The two windows are the one open from the start and the host. No third window opened for the
    // patches.
    EXPECT_EQ (2, controller->getWindowManager()->getNumWindows()) << "the patch bay is a widget of the host";

    // Without an audio device the graph's input and output nodes have no channels: the grid is
    // the effect's two outputs by its two inputs.
    auto& patches = *patchBay->getMatrix().getPatches();
    // Two rows and two columns make a 2×2 grid, one cell per output/input pair of the effect.
    EXPECT_EQ (2, patches.getNumRows());
    EXPECT_EQ (2, patches.getNumColumns());
}

TEST_F (PluginHostWindowsTest, TheSnapshotsCueListAndGraphEditorCommandsOpenTheirWindows)
{
    auto& windows = *controller->getWindowManager();
    ASSERT_TRUE (invoke (Commands::showGlobalSnapshots));
    ASSERT_TRUE (invoke (Commands::showCueList));
    ASSERT_TRUE (invoke (Commands::showGraphEditor));
    // The count starts from the one window that was already open, so each command adds exactly one
    // window.
    ASSERT_EQ (4, windows.getNumWindows());
    // New windows take indices in the order their commands ran: snapshots 1, cue list 2, graph
    // editor 3.
    EXPECT_NE (nullptr, dynamic_cast<GlobalSnapshotsWindow*> (windows.getWindow (1)));
    EXPECT_NE (nullptr, dynamic_cast<CueListWindow*> (windows.getWindow (2)));
    EXPECT_NE (nullptr, dynamic_cast<GraphEditorWindow*> (windows.getWindow (3)));
    EXPECT_TRUE (windows.getWindow (3)->isOnDesktop());
}
