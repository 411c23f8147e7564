/*
 * Tests the plug-in host window through its own components: the widgets it opens first and where,
 * the plug-in manager folding at the bottom, its menus and toolbar, editors reopened after a
 * recall, and plug-in scans. SetUp starts the program with windows, or skips without a display,
 * and TearDown dismisses any modal window before the program is taken down. Each test opens the
 * host with openHost() first, because panel(), manager(), menubar() and the helpers built on them
 * dereference host() without a check. dragManagerEdge sends mouse events to the window's peer, so
 * a drag takes the path a real one would.
 */
#include "HostMouse.h"
#include "RackTestSupport.h"
#include "WindowedProgramFixture.h"
#include "app/CommandManager.h"
#include "app/EngineController.h"
#include "gui/host/MDIPanel.h"
#include "gui/host/PluginHostMenu.h"
#include "gui/host/PluginHostMenubar.h"
#include "gui/host/PluginHostToolbarItemFactory.h"
#include "gui/host/PluginHostView.h"
#include "gui/host/PluginManagerComponent.h"
#include "gui/host/PluginManagerPanel.h"
#include "gui/host/PluginWindow.h"
#include "gui/host/PluginWindowPresenter.h"
#include "gui/host/RackWindow.h"
#include "model/Tags.h"

// The plug-in host window as the program opens it, with its widgets, menus and the folding
// plug-in manager, driven through its own components.

class PluginHostView_ : public WindowedProgramFixture
{
protected:
    // GTEST_SKIP here skips the test body, so no test starts without a display.
    void SetUp() override
    {
        WindowedProgramFixture::SetUp();

        if (! hasDisplay())
            GTEST_SKIP() << "needs a display";

        startWithWindows();
    }

    // Dismissing modals first matters when a test stops in the middle of a scan, with the folder
    // window still modal.
    void TearDown() override
    {
        hosttest::dismissModals();
        WindowedProgramFixture::TearDown();
    }

    // Runs the command, then runs the message loop for 50 ms so the window exists; gives nullptr
    // if none opened.
    RackWindow* openHost()
    {
        controller->getCommandManager()->invokeDirectly (Commands::showPluginHost, false);
        qwtest::runMessageLoopFor (50);
        return host();
    }

    // Looks the window up by its type each time, so it is nullptr again once the host has been
    // closed.
    RackWindow* host() const
    {
        return dynamic_cast<RackWindow*> (controller->getWindowManager()->getWindowOfType (WindowManager::pluginHostWindow));
    }

    MDIPanel& panel() const { return host()->getView().getPanel(); }
    PluginManagerPanel& manager() const { return host()->getView().getPluginManagerPanel(); }

    /** Where a widget's window sits in the panel; (-1, -1) when it is not open. */
    juce::Point<int> placeOf (const juce::Identifier& type) const
    {
        auto* widget = panel().getWidget (type);
        auto* window = widget != nullptr ? widget->findParentComponentOfClass<MDIPanel::Window>() : nullptr;
        // The position is that of the widget's MDIPanel::Window, in the panel's coordinates.
        return window != nullptr ? window->getPosition() : juce::Point<int> (-1, -1);
    }

    // The order comes from this list and not from the order of opening, so each expected array
    // follows effectsRack, globalSnapshots, patchBay, deviceManager.
    juce::StringArray openWidgets() const
    {
        juce::StringArray types;

        for (auto* type : { &Tags::effectsRack, &Tags::globalSnapshots, &Tags::patchBay, &Tags::deviceManager })
            if (host()->isWidgetVisible (*type))
                types.add (type->toString());

        return types;
    }

    // The edge is looked for among the children of the manager's parent; the first
    // ResizableEdgeComponent found is taken, or nullptr.
    juce::ResizableEdgeComponent* managerEdge() const
    {
        for (auto* child : manager().getParentComponent()->getChildren())
            if (auto* edge = dynamic_cast<juce::ResizableEdgeComponent*> (child))
                return edge;

        return nullptr;
    }

    /** Drags the edge above the plug-in manager by dy pixels with the mouse, in a few moves. */
    void dragManagerEdge (int dy)
    {
        auto* edge = managerEdge();
        ASSERT_NE (nullptr, edge);
        auto* peer = edge->getPeer();
        ASSERT_NE (nullptr, peer);
        using Source = juce::MouseInputSource;
        // The press lands at the centre of the edge, in the coordinates of the peer's component.
        const auto start = peer->getComponent().getLocalPoint (edge, edge->getLocalBounds().getCentre()).toFloat();
        // Static, so timestamps keep rising across calls and sit a second apart from one drag to
        // the next; the press of one drag is then not counted with the previous drag as a
        // double-click, whose detection goes by time.
        static auto time = juce::Time::currentTimeMillis();
        time += 1000;
        const auto send = [&] (float offset, juce::ModifierKeys buttons)
        {
            peer->handleMouseEvent (Source::InputSourceType::mouse, start.translated (0.0f, offset), buttons, Source::defaultPressure,
                                    Source::defaultOrientation, ++time);
        };

        // A move with no button first, so the peer sees the mouse over the edge before the press.
        send (0.0f, {});
        send (0.0f, juce::ModifierKeys::leftButtonModifier);

        // Integer division picks the intermediate offsets: for dy = -50 they are -12, -25, -37 and
        // -50.
        for (int step = 1; step <= 4; ++step)
            send ((float) (dy * step / 4), juce::ModifierKeys::leftButtonModifier);

        // The release comes at the full offset, ending the drag there.
        send ((float) dy, {});
    }

    PluginHostMenubar& menubar() const
    {
        auto* bar = dynamic_cast<PluginHostMenubar*> (host()->getMenuBarComponent());
        jassert (bar != nullptr);
        return *bar;
    }

    // Finds a toolbar item by its id, or gives nullptr; callers dereference the result.
    juce::ToolbarItemComponent* toolbarItem (int itemId) const
    {
        auto& toolbar = menubar().getToolbar();

        for (int i = 0; i < toolbar.getNumItems(); ++i)
            if (auto* item = toolbar.getItemComponent (i); item != nullptr && item->getItemId() == itemId)
                return item;

        return nullptr;
    }
};

TEST_F (PluginHostView_, TheFirstOpeningShowsTheRackAndTheSnapshotsOverAnOpenPluginManager)
{
    ASSERT_NE (nullptr, openHost());
    EXPECT_EQ (juce::String (RackWindow::title), host()->getName());
    EXPECT_EQ (juce::StringArray ({ "effectsRack", "globalSnapshots" }), openWidgets());
    // The first layout places both windows at fixed pixel positions, the snapshots under the rack.
    EXPECT_EQ (juce::Point<int> (4, 120), placeOf (Tags::effectsRack));
    EXPECT_EQ (juce::Point<int> (4, 263), placeOf (Tags::globalSnapshots));

    const auto layout = panel().getState();
    ASSERT_EQ (3, layout.getNumChildren());
    // The layout state holds three children: the manager's entry comes first and is stored as not
    // visible.
    EXPECT_EQ (Tags::pluginManager, layout.getChild (0).getType()) << "stored first, never opened";
    EXPECT_FALSE ((bool) layout.getChild (0)["visible"]);

    // The manager fills the bottom 218 pixels, its list under an 18-pixel header; the panel the rest.
    auto& view = host()->getView();
    // 218 is the 18-pixel header plus the 200-pixel list, with the panel above taking view height
    // minus 218.
    EXPECT_EQ (juce::Rectangle<int> (0, view.getHeight() - 218, view.getWidth(), 218), manager().getBounds());
    EXPECT_EQ (juce::Rectangle<int> (0, 18, view.getWidth(), 200), manager().getManager().getBounds());
    EXPECT_EQ (view.getHeight() - 218, panel().getHeight());
    EXPECT_EQ (juce::String ("Plugin Manager"), manager().getName());

    const auto plugins = host()->createState().getChildWithName (Tags::view).getChildWithName ("plugins");
    EXPECT_TRUE ((bool) plugins["isOpen"]);
    // The stored lastHeight is the height of the list without the header, matching the 200 above.
    EXPECT_EQ (200, (int) plugins["lastHeight"]);

    // The toolbar's default buttons, beside menus no wider than 240 pixels.
    juce::StringArray labels;

    for (int i = 0; i < menubar().getToolbar().getNumItems(); ++i)
        labels.add (menubar().getToolbar().getItemComponent (i)->getButtonText());

    EXPECT_EQ (juce::StringArray ({ "Scan Plugs", "Add Plugin", "Close All Plugs" }), labels);
    // The menu bar takes 240 pixels, or the whole menubar if that is narrower.
    EXPECT_EQ (juce::jmin (240, menubar().getWidth()), menubar().getMenuBar().getWidth());
    EXPECT_EQ (juce::String ("pluginHostMenubar"), menubar().getName());
}

TEST_F (PluginHostView_, ClosingAndReopeningKeepsTheLayoutAndTurnsEffectsBackOn)
{
    ASSERT_NE (nullptr, openHost());
    // From the first layout, these toggles hide the snapshots and show the patch bay and device
    // manager; the rack stays and is moved to (30, 40).
    host()->toggleGlobalSnapshots();
    host()->togglePatchBay();
    host()->toggleDeviceManager();
    panel().getWidget (Tags::effectsRack)->findParentComponentOfClass<MDIPanel::Window>()->setTopLeftPosition (30, 40);
    // Folding leaves only the header showing, which is checked below.
    host()->togglePluginManager();
    qwtest::runMessageLoopFor (50);

    const auto expected = openWidgets();
    EXPECT_EQ (juce::StringArray ({ "effectsRack", "patchBay", "deviceManager" }), expected);
    EXPECT_EQ (PluginManagerPanel::headerHeight, manager().getHeight());

    // Closing the host turns effects processing off; opening it again turns it back on with the
    // same widgets, place and folded manager.
    host()->closeButtonPressed();
    ASSERT_EQ (nullptr, host());
    EXPECT_FALSE (controller->getEngineController()->isEffectsProcessingEnabled());

    ASSERT_NE (nullptr, openHost());
    EXPECT_TRUE (controller->getEngineController()->isEffectsProcessingEnabled());
    EXPECT_EQ (expected, openWidgets());
    EXPECT_EQ (juce::Point<int> (30, 40), placeOf (Tags::effectsRack));
    EXPECT_FALSE (manager().isOpen());
    EXPECT_EQ (PluginManagerPanel::headerHeight, manager().getHeight());

    // A new project gives the window its first layout back, with the manager at 180 pixels.
    controller->resetRackWindow();
    // The reset brings back the two widgets of the first opening and opens the manager with a
    // 180-pixel list.
    EXPECT_EQ (juce::StringArray ({ "effectsRack", "globalSnapshots" }), openWidgets());
    EXPECT_TRUE (manager().isOpen());
    EXPECT_EQ (180, manager().getManager().getHeight());
}

TEST_F (PluginHostView_, TheManagersEdgeFoldsItBelowFortyPixelsAndOpensItAtTheDraggedHeight)
{
    ASSERT_NE (nullptr, openHost());
    auto& view = host()->getView();

    // Heights of the manager the edge is dragged to, one after the other.
    struct Step
    {
        int height;
        bool openAfter;
    };

    // Each step is applied to the state the step before it left: 41 stays open, 39 and 30 fold
    // below minimumOpenHeight, and 150 opens it again from folded.
    const Step steps[] = { { 268, true }, { 41, true }, { 39, false }, { 30, false }, { 150, true } };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.height);
        // The offset is the current height minus the target: from 218 to 268 it is -50, moving the
        // edge up 50 pixels.
        dragManagerEdge (manager().getHeight() - step.height);
        EXPECT_EQ (step.openAfter, manager().isOpen());
        EXPECT_EQ (step.openAfter, manager().getManager().isVisible());

        if (step.openAfter)
            EXPECT_EQ (step.height, manager().getHeight());
        else
            EXPECT_LT (manager().getHeight(), PluginManagerPanel::minimumOpenHeight);

        // Whatever the height, the manager stays at the bottom of the view and the panel ends
        // where the manager begins.
        EXPECT_EQ (view.getHeight(), manager().getBottom()) << "the manager stays at the bottom";
        EXPECT_EQ (manager().getY(), panel().getHeight()) << "the panel takes the rest";
    }

    // After the last step, 150 pixels less the 18-pixel header leaves 132 for the list.
    EXPECT_EQ (132, manager().getManager().getHeight());
}

TEST_F (PluginHostView_, MenusAndToolbarShowAndHideWhatTheyName)
{
    ASSERT_NE (nullptr, openHost());
    auto& menu = menubar().getMenu();
    EXPECT_EQ (juce::StringArray ({ "Project", "View", "Options" }), menu.getMenuBarNames());

    // The cue list, the graph editor and the settings are reached from these menus, through their commands.
    const auto itemsOf = [&] (int index)
    {
        juce::StringArray items;
        const auto popup = menu.getMenuForIndex (index, menu.getMenuBarNames()[index]);

        // Separators are skipped, so only the texts of items are compared.
        for (juce::PopupMenu::MenuItemIterator it (popup); it.next();)
            if (! it.getItem().isSeparator)
                items.add (it.getItem().text);

        return items;
    };

    EXPECT_EQ (juce::StringArray ({ "New Project", "Open Project", "Save Project", "Save as...", "Hide Project", "Exit" }), itemsOf (0));
    EXPECT_EQ (juce::StringArray ({ "Plugin Manager", "Effects Rack", "Global Snapshots", "Patch Bay", "Device Manager", "Cue List", "Audio Graph" }),
               itemsOf (1));
    EXPECT_EQ (juce::StringArray ({ "Reset Window", "Close All Plugins", "Scan Plugins", "Add VST", "Preferences", "Getting started guide" }),
               itemsOf (2));

    // The whole view state as XML, so that any change to it shows up in the comparison.
    const auto viewState = [&]
    { return host()->createState().getChildWithName (Tags::view).toXmlString(); };

    // "Add Plugin" and "Add VST" only ever open the manager.
    const auto before = viewState();
    hosttest::click (*toolbarItem (PluginHostToolbarItemFactory::addPluginItem));
    // The second argument is the index of the top-level menu the item is chosen from.
    menu.menuItemSelected (PluginHostMenu::addPluginItem, 2);
    // With the manager already open, neither the toolbar button nor the menu item changes anything
    // in the view state.
    EXPECT_EQ (before, viewState()) << "the manager was open already";

    host()->togglePluginManager();
    ASSERT_FALSE (manager().isOpen());
    // From folded, the button opens the manager again with its 200-pixel list.
    hosttest::click (*toolbarItem (PluginHostToolbarItemFactory::addPluginItem));
    EXPECT_TRUE (manager().isOpen());
    EXPECT_EQ (200, manager().getManager().getHeight());

    struct Case
    {
        int item;
        juce::StringArray widgetsAfter;
    };

    // The cases run in order and each toggles one widget from the state the case before it left;
    // the reset then gives back the first two widgets.
    const Case cases[] = {
        { PluginHostMenu::effectsRackItem, { "globalSnapshots" } },
        { PluginHostMenu::deviceManagerItem, { "globalSnapshots", "deviceManager" } },
        { PluginHostMenu::patchBayItem, { "globalSnapshots", "patchBay", "deviceManager" } },
        { PluginHostMenu::globalSnapshotsItem, { "patchBay", "deviceManager" } },
        { PluginHostMenu::resetWindowItem, { "effectsRack", "globalSnapshots" } },
    };

    for (const auto& c : cases)
    {
        menu.menuItemSelected (c.item, 1);
        qwtest::runMessageLoopFor (20);
        EXPECT_EQ (c.widgetsAfter, openWidgets()) << "item " << c.item;
    }

    // The reset left the manager open, so this item folds it.
    menu.menuItemSelected (PluginHostMenu::pluginManagerItem, 1);
    EXPECT_FALSE (manager().isOpen());

    // Editors close from the menu and from the toolbar.
    ASSERT_TRUE (controller->getEngineController()->insertEffect (qwtest::describePlugin (*world, "VST3", qwtest::testGainFile()), -1) != nullptr);
    // Inserting the effect opens one editor window, which the toolbar's close-all button then
    // closes.
    ASSERT_EQ (1, PluginWindow::getNumWindows());
    hosttest::click (*toolbarItem (PluginHostToolbarItemFactory::closeAllPluginsItem));
    EXPECT_EQ (0, PluginWindow::getNumWindows());
}

TEST_F (PluginHostView_, EditorsThatWereShowingOpenAgainWhenTheViewIsStabilized)
{
    ASSERT_NE (nullptr, openHost());
    auto& engine = *controller->getEngineController();
    const auto gain = engine.insertEffect (qwtest::describePlugin (*world, "VST3", qwtest::testGainFile()), -1);
    const auto overdrive = engine.insertEffect (qwtest::describePlugin (*world, "LV2", qwtest::mdaUri ("Overdrive")), -1);
    ASSERT_TRUE (gain != nullptr && overdrive != nullptr);

    // The second effect took over the targeted window; the first gets one of its own again.
    ASSERT_EQ (1, PluginWindow::getNumWindows());
    // Presenting the first effect again gives it a window of its own, making two.
    ViewHelpers::presentPluginWindow (gain, true);
    ASSERT_EQ (2, PluginWindow::getNumWindows());

    // The user closes one; a recall closes the rest without the user's say.
    PluginWindow::getWindowFor (overdrive.get())->closeButtonPressed();
    // Closes the remaining editor the way a recall does, not through its close button.
    PluginWindow::closeAllCurrentlyOpenWindows();
    ASSERT_EQ (0, PluginWindow::getNumWindows());

    // Only the editor the recall closed opens again; the one the user closed stays shut, and a
    // second call opens nothing more.
    host()->stabilizeContent();
    EXPECT_EQ (1, PluginWindow::getNumWindows());
    EXPECT_NE (nullptr, PluginWindow::getWindowFor (gain.get()));

    host()->stabilizeContent();
    EXPECT_EQ (1, PluginWindow::getNumWindows()) << "an editor that shows is not opened twice";
}

TEST_F (PluginHostView_, ScanPlugsAndScanPluginsScanEveryFormatWithTheManagerFolded)
{
    ASSERT_NE (nullptr, openHost());
    auto* scanner = dynamic_cast<PluginManagerComponent*> (&manager().getManager());
    ASSERT_NE (nullptr, scanner);
    auto& known = world->getPlugins().availablePlugins();

    // Only the test gain, which this process may load to scan it.
    qwtest::TemporaryFolder folder;
    const juce::File gain (qwtest::testGainFile());
    // The scan folder holds only a link to the test gain, so exactly one plug-in can be found.
    ASSERT_TRUE (gain.createSymbolicLink (folder.getChildFile (gain.getFileName()), true));

    // Both routes are driven through the same steps below.
    const std::pair<const char*, std::function<void()>> commands[] = {
        { "toolbar", [this]
          { hosttest::click (*toolbarItem (PluginHostToolbarItemFactory::scanPluginsItem)); } },
        { "Options menu", [this]
          { menubar().getMenu().menuItemSelected (PluginHostMenu::scanPluginsItem, 2); } },
    };

    for (const auto& [name, command] : commands)
    {
        SCOPED_TRACE (name);
        // Cleared each round, so one known type proves that this round's scan found it.
        known.clear();

        // The manager is folded before each command, and the check at the end shows that the scan
        // leaves it folded.
        if (manager().isOpen())
            host()->togglePluginManager();

        command();

        // VST3 first: its folders, then the progress while the gain is scanned.
        ASSERT_TRUE (scanner->isScanning());
        ASSERT_NE (nullptr, scanner->getFolderWindow());
        ASSERT_TRUE (scanner->getFolderWindow()->isCurrentlyModal());
        // The path must be set before "Scan" is clicked, or the folder window would scan its own
        // folders.
        scanner->getFolderList()->setPath (juce::FileSearchPath (folder.getFolder().getFullPathName()));
        scanner->getFolderWindow()->triggerButtonClick ("Scan");

        // Then LV2 asks for its folders; cancelling it ends the round.
        ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                                  { return known.getNumTypes() == 1 && scanner->getFolderWindow()->isCurrentlyModal(); },
                                                  60000));
        EXPECT_EQ (juce::String ("Quenwave Test Gain"), known.getTypes()[0].name);
        // Cancelling the LV2 folder window ends the scan, which the wait below confirms.
        scanner->getFolderWindow()->triggerButtonClick ("Cancel");
        ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                                  { return ! scanner->isScanning(); },
                                                  10000));
        EXPECT_FALSE (manager().isOpen());
    }
}

TEST_F (PluginHostView_, ThePanelsPluginManagerItemFoldsAndOpensTheManager)
{
    ASSERT_NE (nullptr, openHost());

    // Through the item the right-click menu shows, in the first view and in a fresh one.
    for (const bool freshView : { false, true })
    {
        SCOPED_TRACE (freshView ? "fresh view" : "first view");

        // reset() gives the host a fresh view, so the item is tried in both.
        if (freshView)
            host()->reset();

        juce::Array<juce::PluginDescription> plugins;
        const auto menu = panel().createMenu (plugins);
        int item = 0;

        // Iterating with true searches submenus as well, in case the item sits in one.
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().text == "Plugin Manager")
                item = it.getItem().itemID;

        // An item id of 0 means the text was not found in the menu.
        ASSERT_NE (0, item);
        ASSERT_TRUE (manager().isOpen());
        // Each handling of the same item toggles the manager: the first folds it, the second opens
        // it again.
        panel().handleMenuResult (item, plugins);
        EXPECT_FALSE (manager().isOpen());
        panel().handleMenuResult (item, plugins);
        EXPECT_TRUE (manager().isOpen());
    }
}
