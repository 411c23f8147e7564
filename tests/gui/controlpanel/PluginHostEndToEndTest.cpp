#include "HostMouse.h"
#include "RackTestSupport.h"
#include "SimulatedUsb.h"
#include "WindowedProgramFixture.h"
#include "app/CommandManager.h"
#include "app/EngineController.h"
#include "app/ProjectsController.h"
#include "gui/host/CueListComponent.h"
#include "gui/host/CueListWindow.h"
#include "gui/host/EffectsRackWidget.h"
#include "gui/host/GlobalSnapshotsComponent.h"
#include "gui/host/MDIPanel.h"
#include "gui/host/PluginHostView.h"
#include "gui/host/PluginWindow.h"
#include "gui/host/RackWindow.h"
#include "gui/host/SnapshotsWidget.h"
#include "gui/mixer/MixerControlPanelPage.h"
#include "gui/mixer/MixerDetailsComponent.h"
#include "model/Tags.h"

// The plug-in host opened from the mixer page of a simulated interface, its rack and layout
// taken into a snapshot, recalled from the snapshots widget and from a cue, and carried through
// a project across a restart of the program.

class PluginHostEndToEnd : public WindowedProgramFixture
{
protected:
    MixerControlPanelPage* page() const
    {
        auto* v = view();
        return v != nullptr ? dynamic_cast<MixerControlPanelPage*> (v->getCurrentPage()) : nullptr;
    }

    RackWindow* host() const
    {
        return dynamic_cast<RackWindow*> (controller->getWindowManager()->getWindowOfType (WindowManager::pluginHostWindow));
    }

    EngineController& engine() const { return *controller->getEngineController(); }
    MDIPanel& panel() const { return host()->getView().getPanel(); }

    /** The rack's rows and the widgets that are open: what a recall must bring back. */
    juce::String scene() const
    {
        juce::StringArray parts;

        for (int i = 0; i < engine().getNumEffects(); ++i)
            parts.add (engine().getEffectsNode (i)->getProcessor()->getName());

        for (auto* type : { &Tags::effectsRack, &Tags::globalSnapshots, &Tags::patchBay, &Tags::deviceManager })
            if (host() != nullptr && host()->isWidgetVisible (*type))
                parts.add ("[" + type->toString() + "]");

        return parts.joinIntoString (" ");
    }

    /** The snapshots widget, brought to the front as a click on its window would. */
    GlobalSnapshotsComponent& snapshots() const
    {
        panel().addWidget (Tags::globalSnapshots);
        return dynamic_cast<SnapshotsWidget&> (*panel().getWidget (Tags::globalSnapshots)).getComponent();
    }

    /** Something else in the rack and on the screen. */
    void changeTheScene()
    {
        panel().loadPlugin (qwtest::describePlugin (*world, "LV2", qwtest::mdaUri ("Overdrive")));
        host()->toggleDeviceManager();
        host()->togglePatchBay();
        qwtest::runMessageLoopFor (50);
    }
};

TEST_F (PluginHostEndToEnd, RackAndLayoutComeBackFromTheSnapshotsWidgetACueAndAProject)
{
    if (! SimulatedUsb::enterSimulator ({ "--device", "11" }))
        return;

    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    startWithWindows();
    ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return page() != nullptr && page()->isShowing() && page()->getDetails() != nullptr; },
                                              20000));

    // The mixer page's button opens the host.
    hosttest::click (page()->getDetails()->getRackButton());
    ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return host() != nullptr; },
                                              5000));
    EXPECT_TRUE (engine().isEffectsProcessingEnabled());

    panel().loadPlugin (qwtest::describePlugin (*world, "VST3", qwtest::testGainFile()));
    host()->toggleDeviceManager();
    const auto captured = scene();
    ASSERT_EQ (juce::String ("Quenwave Test Gain [effectsRack] [globalSnapshots] [deviceManager]"), captured);

    hosttest::click (snapshots().getCreateButton());
    const auto stored = controller->getCurrentProject().node().getChildWithName (Tags::snapshots).getChild (0);
    ASSERT_TRUE (stored.isValid()) << controller->getCurrentProject().node().toXmlString();
    ASSERT_TRUE (stored.getChildWithName (Tags::rackWindow).isValid()) << "the layout goes with the snapshot";

    // From the snapshots widget: a double-click on its row.
    changeTheScene();
    ASSERT_NE (captured, scene());
    hosttest::doubleClickRow (snapshots().getSnapshotsList(), 0);
    qwtest::runMessageLoopFor (50);
    EXPECT_EQ (captured, scene());

    // From a cue: the snapshot's row dropped on the cue list, then a double-click on the recall.
    controller->getCommandManager()->invokeDirectly (Commands::showCueList, false);
    auto* cues = dynamic_cast<CueListWindow*> (controller->getWindowManager()->getWindow (controller->getWindowManager()->getNumWindows() - 1));
    ASSERT_NE (nullptr, cues);
    auto& cueList = cues->getCueList().getListBox();
    juce::SparseSet<int> rows;
    rows.addRange ({ 0, 1 });
    const juce::DragAndDropTarget::SourceDetails dropped (snapshots().getSnapshotsList().getDragSourceDescription (rows), &cues->getCueList(), { 10, 5 });
    ASSERT_TRUE (cueList.isInterestedInDragSource (dropped));
    cueList.itemDropped (dropped);
    ASSERT_EQ (2, cueList.getNumRows());

    changeTheScene();
    ASSERT_NE (captured, scene());

    // The display gives a click to the window on top there: the new effect's editor is in the way.
    PluginWindow::closeAllCurrentlyOpenWindows();
    hosttest::doubleClickRow (cueList, 1);
    qwtest::runMessageLoopFor (50);
    EXPECT_EQ (captured, scene());

    // Saved, and opened again after a restart with another scene on the screen.
    const auto file = folder.getChildFile ("Show.qwp");
    auto* projects = controller->findChild<ProjectsController>();
    ASSERT_NE (nullptr, projects);
    ASSERT_EQ (juce::FileBasedDocument::savedOk, projects->saveProjectAs (file, false));
    changeTheScene();

    stop();
    startWithWindows();
    ASSERT_NE (nullptr, host()) << "the host was open at the last exit";
    EXPECT_NE (captured, scene());

    projects = controller->findChild<ProjectsController>();
    ASSERT_TRUE (projects->openProject (file, false).wasOk());
    qwtest::runMessageLoopFor (50);
    EXPECT_EQ (captured, scene());
    EXPECT_EQ (1, controller->getCurrentProject().node().getChildWithName (Tags::snapshots).getNumChildren());
}
