/*
 * Checks the window manager and the application controller's window factory. `StateWindow` keeps
 * its whole state as one panel number under its own tree type, so states of different windows can
 * be told apart. `stateOf` and `childTypes` build such trees and flatten them into "type:panel"
 * strings for comparison. The tests cover the ordering of stored window states, finding windows by
 * kind, refreshing only visible windows, saving state on close and at shutdown, dialogs presented
 * twice, and when the factory's windows and hooks are made and removed over a run. Tests that put
 * windows on the desktop skip when there is no primary display.
 */
#include "AppFixture.h"
#include "app/Commands.h"
#include "app/CommandManager.h"
#include "app/EngineController.h"
#include "app/WindowManager.h"

namespace
{
/** A window that keeps one number as its state, under its own type. */
class StateWindow : public WindowManager::Window
{
public:
    explicit StateWindow (const juce::Identifier& stateType)
        : type (stateType)
    {
        setSize (300, 200);
    }

    // Only a state of this window's own type is restored, so a state stored under another type is
    // never applied here.
    bool canRestoreState (const juce::ValueTree& state) override { return state.hasType (type); }

    juce::ValueTree getState() override
    {
        juce::ValueTree state (type);
        state.setProperty ("panel", panel, nullptr);
        return state;
    }

    // A state without "panel" sets the panel to 0.
    void setState (const juce::ValueTree& state) override { panel = state["panel"]; }
    // Counts refreshes, so tests can tell which windows were refreshed.
    void stabilizeContent() override { ++stabilized; }

    const juce::Identifier type;
    int panel = 0;
    int stabilized = 0;
};

juce::ValueTree stateOf (const char* type, int panel)
{
    juce::ValueTree state (type);
    state.setProperty ("panel", panel, nullptr);
    return state;
}

juce::StringArray childTypes (const juce::ValueTree& tree)
{
    juce::StringArray types;
    for (const auto& child : tree)
        types.add (child.getType().toString() + ":" + child["panel"].toString());
    return types;
}

bool hasDisplay()
{
    // Without a display there is no primary display and this returns null.
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}
} // namespace

class WindowManagerTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Every test here starts with a controller built.
        build();
    }

    WindowManager& windows() { return *controller->getWindowManager(); }

    StateWindow* present (const char* type, int windowType)
    {
        // The cast relies on `presentWindow` returning the window it was given.
        return static_cast<StateWindow*> (windows().presentWindow (std::unique_ptr<WindowManager::Window> (std::make_unique<StateWindow> (type)), windowType));
    }
};

TEST_F (WindowManagerTest, UpdateWindowStateReplacesInPlaceOrAppends)
{
    auto& wm = windows();
    // A state replaces the stored one of its type in place, otherwise it is appended; an invalid
    // tree is ignored. So "rackWindow:2" takes the second slot.
    wm.updateWindowState (stateOf ("mainWindow", 1));
    wm.updateWindowState (stateOf ("rackWindow", 1));
    wm.updateWindowState (stateOf ("cueList", 1));
    wm.updateWindowState (stateOf ("rackWindow", 2));
    wm.updateWindowState (juce::ValueTree());

    EXPECT_EQ (juce::StringArray ({ "mainWindow:1", "rackWindow:2", "cueList:1" }), childTypes (wm.createState()));

    // A state that belongs to another tree is copied, not taken from it.
    juce::ValueTree holder ("holder");
    holder.appendChild (stateOf ("mainWindow", 3), nullptr);
    // The state is copied, so the holder keeps its child.
    wm.updateWindowState (holder.getChild (0));
    EXPECT_EQ (1, holder.getNumChildren());
    EXPECT_EQ (juce::StringArray ({ "mainWindow:3", "rackWindow:2", "cueList:1" }), childTypes (wm.createState()));
}

TEST_F (WindowManagerTest, WindowsAreFoundByTypeAndOnlyShownOnesAreStabilized)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    auto* first = present ("cueList", WindowManager::plainWindow);
    auto* host = present ("rackWindow", WindowManager::pluginHostWindow);
    auto* hidden = present ("graph", WindowManager::plainWindow);
    // The hidden window must not be refreshed below.
    hidden->setVisible (false);

    // With two plain windows, the one presented first is returned.
    EXPECT_EQ (first, windows().getWindowOfType (WindowManager::plainWindow));
    EXPECT_EQ (host, windows().getWindowOfType (WindowManager::pluginHostWindow));
    EXPECT_FALSE (windows().containsWindowOfType (WindowManager::controlPanelWindow));
    // A presented window knows the manager that holds it.
    EXPECT_EQ (&windows(), host->getWindowManager());

    windows().stabilizeVisible();
    EXPECT_EQ (1, first->stabilized);
    EXPECT_EQ (1, host->stabilized);
    EXPECT_EQ (0, hidden->stabilized);

    const auto onDesktop = juce::Desktop::getInstance().getNumComponents();
    windows().closeAll();
    EXPECT_EQ (0, windows().getNumWindows());
    // Closing removes all three windows from the desktop.
    EXPECT_EQ (onDesktop - 3, juce::Desktop::getInstance().getNumComponents());
}

TEST_F (WindowManagerTest, AClosedWindowComesBackWhereItWasInThisRunAndTheNext)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    auto* host = present ("rackWindow", WindowManager::pluginHostWindow);
    const juce::Rectangle<int> bounds (110, 130, 320, 210);
    host->setBounds (bounds);
    host->panel = 5;

    // Plain windows without a state are never stored.
    windows().presentWindow (std::make_unique<juce::Component>(), WindowManager::plainWindow);
    windows().presentWindow (std::make_unique<juce::Component>(), WindowManager::plainWindow);

    // Closing the window writes its state to the settings at once.
    host->closeButtonPressed();
    EXPECT_FALSE (windows().containsWindowOfType (WindowManager::pluginHostWindow));

    // Saved at once, as the next start reads it.
    const auto gui = storedXml ("gui");
    ASSERT_NE (nullptr, gui);
    const auto stored = juce::ValueTree::fromXml (*gui);
    EXPECT_EQ (juce::StringArray ({ "rackWindow:5" }), childTypes (stored));
    EXPECT_TRUE (stored.getChild (0)["position"].toString().isNotEmpty());
    EXPECT_FALSE ((bool) stored.getChild (0)["minimized"]);
    EXPECT_FALSE ((bool) stored.getChild (0)["maximized"]);

    auto expected = bounds;
    // Presenting the same type again restores both the bounds and the panel from the stored state.
    auto* again = present ("rackWindow", WindowManager::pluginHostWindow);
    EXPECT_EQ (expected, again->getBounds());
    EXPECT_EQ (5, again->panel);

    // Moved again, then the program ends: the shutdown keeps the open window's state.
    expected.translate (10, 0);
    again->setTopLeftPosition (expected.getPosition());
    // Stopping and starting again models the next run, which reads the saved state.
    stop();
    start();

    auto* nextRun = present ("rackWindow", WindowManager::pluginHostWindow);
    EXPECT_EQ (expected, nextRun->getBounds());
    EXPECT_EQ (5, nextRun->panel);
}

TEST_F (WindowManagerTest, ADialogPresentedTwiceIsShownOnce)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    auto dialog = std::make_unique<juce::DialogWindow> ("Twice", juce::Colours::darkgrey, true, false);
    dialog->setContentOwned (new juce::Component(), false);
    dialog->centreWithSize (200, 100);
    // The raw pointer goes to the window manager, which deletes the dialog once it is dismissed.
    auto* raw = dialog.release();

    const auto onDesktop = juce::Desktop::getInstance().getNumComponents();
    int dialogsInside = -1, desktopInside = -1;

    // Runs inside the modal loop of the outer `presentDialog`. The inner call returns at once
    // because the dialog is already being presented, and `exitModalState` ends the outer call.
    juce::MessageManager::callAsync ([&]
                                     {
                                         windows().presentDialog (raw); // returns at once: it is being presented
                                         dialogsInside = windows().getNumDialogs();
                                         desktopInside = juce::Desktop::getInstance().getNumComponents();
                                         raw->exitModalState (0); });

    windows().presentDialog (raw);
    EXPECT_EQ (1, dialogsInside);
    // The dialog adds exactly one component to the desktop.
    EXPECT_EQ (onDesktop + 1, desktopInside);
    EXPECT_EQ (0, windows().getNumDialogs()) << "deleted once dismissed";
    EXPECT_EQ (onDesktop, juce::Desktop::getInstance().getNumComponents());

    // A component is shown in a dialog titled with its name.
    auto content = std::make_unique<juce::Component> ("Preferences");
    content->setSize (240, 120);
    juce::String title;
    // Hiding the modal component ends the loop, so `presentDialog` returns.
    juce::MessageManager::callAsync ([&]
                                     {
                                         if (auto* modal = juce::Component::getCurrentlyModalComponent())
                                         {
                                             title = modal->getName();
                                             modal->setVisible (false);
                                         } });
    windows().presentDialog (std::move (content));
    EXPECT_EQ (juce::String ("Preferences"), title);
    EXPECT_EQ (0, windows().getNumDialogs());
}

TEST_F (WindowManagerTest, ShowingThePluginHostAgainOnlyBringsItsWindowForward)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    auto* host = present ("rackWindow", WindowManager::pluginHostWindow);
    // Puts the host behind another window, to check that the command only brings it forward.
    host->toBehind (present ("cueList", WindowManager::plainWindow));

    EXPECT_TRUE (controller->getCommandManager()->invokeDirectly (Commands::showPluginHost, false));
    EXPECT_EQ (2, windows().getNumWindows());
    // Neither the engine nor effects processing is started by showing the host again.
    EXPECT_FALSE (controller->getEngineController()->isActive()) << "nothing else happens";
    EXPECT_FALSE (controller->getEngineController()->isEffectsProcessingEnabled());
}

namespace
{
/** The windows of a program as the controller reaches them: one per kind, and counts of the hooks. */
struct CountingFactory : public ApplicationController::WindowFactory
{
    std::unique_ptr<juce::LookAndFeel> createLookAndFeel() override { return nullptr; }

    std::unique_ptr<WindowManager::Window> createMainWindow (ApplicationController&) override
    {
        return std::make_unique<WindowManager::Window> ("Main");
    }

    std::unique_ptr<WindowManager::Window> createWindow (int windowType, ApplicationController&) override
    {
        created.add (windowType);
        // A null result for plain windows shows that the controller does not ask `createWindow`
        // for them.
        return windowType == WindowManager::plainWindow ? nullptr : std::make_unique<WindowManager::Window> ("Made");
    }

    std::unique_ptr<WindowManager::Window> createWindowForCommand (juce::CommandID command, ApplicationController&) override
    {
        commandWindows.add (command);
        return std::make_unique<WindowManager::Window> ("Plain");
    }

    void attach (ApplicationController& c) override
    {
        ++attached;
        // These hooks exist only between `attach` and `detach`.
        c.closeAllPluginWindows = [this]
        { ++pluginWindowsClosed; };
        c.showPluginHostPatches = [this] (WindowManager::Window&, juce::CommandID command)
        { patchCommands.add (command); };
    }

    void detach (ApplicationController& c) override
    {
        ++detached;
        // Only this hook is cleared, which the test checks after shutdown.
        c.closeAllPluginWindows = nullptr;
    }

    juce::Array<int> created, commandWindows, patchCommands;
    int attached = 0, detached = 0, pluginWindowsClosed = 0;
};
} // namespace

using WindowFactoryTest = AppFixture;

TEST_F (WindowFactoryTest, TheHostCommandsOpenTheFactorysWindowsOnceAndTheHooksFollowTheRun)
{
    if (! juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        GTEST_SKIP() << "needs a display";

    world = std::make_unique<World> (settingsOptions());
    // The factory is moved into the controller; the reference still reaches it to read its counts.
    auto owned = std::make_unique<CountingFactory>();
    auto& factory = *owned;
    controller = std::make_unique<ApplicationController> (*world, std::move (owned));
    controller->initialize();
    controller->run();
    EXPECT_EQ (1, factory.attached);
    EXPECT_TRUE (factory.created.isEmpty()) << "only the main window at start";

    auto* commands = controller->getCommandManager();

    // The patches belong to the host window: without it, nothing to show them in.
    for (auto command : { Commands::showHostInputPatches, Commands::showPluginHost, Commands::showHostInputPatches,
                          Commands::showPluginHost, Commands::showHostOutputPatches, Commands::showHostUnitPatches })
        EXPECT_TRUE (commands->invokeDirectly (command, false));

    // The host window is made only once, by the first `showPluginHost`. Patch commands before it
    // record nothing; later ones reach the `showPluginHostPatches` hook.
    EXPECT_EQ (juce::Array<int> ({ WindowManager::pluginHostWindow }), factory.created);
    EXPECT_EQ (juce::Array<int> ({ Commands::showHostInputPatches, Commands::showHostOutputPatches, Commands::showHostUnitPatches }),
               factory.patchCommands);
    // Showing the host for the first time enables effects processing.
    EXPECT_TRUE (controller->getEngineController()->isEffectsProcessingEnabled());
    // The main window and the host window.
    EXPECT_EQ (2, controller->getWindowManager()->getNumWindows());

    // The cue list, the snapshots and the graph editor: a new plain window every time.
    for (auto command : { Commands::showCueList, Commands::showGlobalSnapshots, Commands::showCueList, Commands::showGraphEditor })
        EXPECT_TRUE (commands->invokeDirectly (command, false));

    EXPECT_EQ (juce::Array<int> ({ Commands::showCueList, Commands::showGlobalSnapshots, Commands::showCueList, Commands::showGraphEditor }),
               factory.commandWindows);
    // The main window, the host window and the four command windows.
    EXPECT_EQ (6, controller->getWindowManager()->getNumWindows());

    controller->shutdown();
    // Shutdown calls the hook to close plug-in windows exactly once.
    EXPECT_EQ (1, factory.pluginWindowsClosed) << "plug-in windows go before the engine";
    EXPECT_EQ (1, factory.detached);
    // `detach` cleared the hook.
    EXPECT_EQ (nullptr, controller->closeAllPluginWindows);
    EXPECT_EQ (0, controller->getWindowManager()->getNumWindows());
}
