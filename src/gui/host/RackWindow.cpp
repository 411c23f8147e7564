/*
 * Builds the plug-in host's window: a PluginHostMenubar above a PluginHostView, with toolbar and
 * menu commands passed on to the view's panel and plug-in manager. The window's state wraps the
 * view's own state in a "rackWindow" tree. setView replaces the whole view, and reset uses it to
 * start a new project. Moving the window moves the place where new plug-in editors open, and
 * whether this window is active decides whether the editor windows stay on top.
 */
#include "gui/host/RackWindow.h"

#include "app/ApplicationController.h"
#include "app/CommandManager.h"
#include "app/EngineController.h"
#include "gui/host/MDIPanel.h"
#include "gui/host/PluginHostMenubar.h"
#include "gui/host/PluginHostView.h"
#include "gui/host/PluginManagerPanel.h"
#include "gui/host/PluginWindow.h"
#include "model/Tags.h"

namespace
{
// Height the plug-in manager is given by resetMDILayout. togglePluginManager passes
// openingManagerHeight to setOpen when it opens the manager and 0 when it closes it.
constexpr int resetManagerHeight = 180;
constexpr int openingManagerHeight = 60;
// Where new plug-in editors open, measured from the host window's top-left. A host moved to (100,
// 50) sends editors to (360, 190).
const juce::Point<int> editorOffset{ 260, 140 };
} // namespace

RackWindow::RackWindow (ApplicationController& c)
    : WindowManager::Window (title)
    , controller (c)
{
    setResizable (true, false);
    setMenuBarComponent (new PluginHostMenubar (*this, controller));
    setView (std::make_unique<PluginHostView> (controller));
    // The view was set with resize-to-fit, so the window already has the view's size and is only
    // centred here.
    centreWithSize (getWidth(), getHeight());

    // Shortcuts reach the commands while this window has focus. There may be no command manager,
    // and then no shortcuts are added; the destructor checks again before removing them.
    if (auto* commands = controller.getCommandManager())
        addKeyListener (commands->getKeyMappings());
}

RackWindow::~RackWindow()
{
    if (auto* commands = controller.getCommandManager())
        removeKeyListener (commands->getKeyMappings());

    // The content is not owned, and the view member is destroyed after this body, so the window
    // must let go of it first.
    clearContentComponent();
}

void RackWindow::setView (std::unique_ptr<PluginHostView> newView)
{
    // The old view is detached before the move below destroys it, so the window never holds a
    // deleted component.
    clearContentComponent();
    view = std::move (newView);
    view->getPanel().togglePluginManager = [this]
    { togglePluginManager(); };
    // Not owned, because the view member owns it; true makes the window take the view's size.
    setContentNonOwned (view.get(), true);
}

bool RackWindow::canRestoreState (const juce::ValueTree& state)
{
    return state.hasType (Tags::rackWindow);
}

juce::ValueTree RackWindow::getState()
{
    juce::ValueTree state (Tags::rackWindow);
    state.appendChild (view->createState(), nullptr);
    return state;
}

void RackWindow::setState (const juce::ValueTree& state)
{
    // A state without a "view" child leaves the current layout as it is.
    if (const auto viewState = state.getChildWithName (Tags::view); viewState.isValid())
        view->restoreState (viewState);
}

void RackWindow::togglePluginManager()
{
    auto& manager = view->getPluginManagerPanel();
    const bool opening = ! manager.isOpen();
    manager.setOpen (opening, opening ? openingManagerHeight : 0);
}

bool RackWindow::isPluginManagerOpen() const
{
    return view->getPluginManagerPanel().isOpen();
}

void RackWindow::toggleEffectsRack() { view->getPanel().toggleWidget (Tags::effectsRack); }
void RackWindow::toggleGlobalSnapshots() { view->getPanel().toggleWidget (Tags::globalSnapshots); }
void RackWindow::togglePatchBay() { view->getPanel().toggleWidget (Tags::patchBay); }
void RackWindow::toggleDeviceManager() { view->getPanel().toggleWidget (Tags::deviceManager); }

bool RackWindow::isWidgetVisible (const juce::Identifier& type) const
{
    return view->getPanel().getWidget (type) != nullptr;
}

void RackWindow::scanForPlugins() { view->getPluginManagerPanel().scanForPlugins(); }

void RackWindow::showInputPatches() { view->showInputPatches(); }
void RackWindow::showOutputPatches() { view->showOutputPatches(); }
void RackWindow::showUnitPatches() { view->showUnitPatches(); }

void RackWindow::resetMDILayout()
{
    centreWithSize (PluginHostView::defaultWidth, PluginHostView::defaultHeight);
    view->getPanel().loadDefaultState (false);

    // Folded first, so that it opens at the reset height whatever height it had.
    auto& manager = view->getPluginManagerPanel();
    manager.setOpen (false, 0);
    manager.setLastHeight (resetManagerHeight);
    manager.setOpen (true, 0);
}

void RackWindow::reset()
{
    setView (std::make_unique<PluginHostView> (controller));
    resetMDILayout();
}

void RackWindow::closeButtonPressed()
{
    // Settings are saved before effects processing stops. Without an engine controller the window
    // just closes.
    if (auto* engine = controller.getEngineController())
    {
        engine->saveSettings();
        engine->setEffectsProcessingEnabled (false);
    }

    WindowManager::Window::closeButtonPressed();
}

void RackWindow::moved()
{
    WindowManager::Window::moved();
    PluginWindow::setDefaultPosition (getPosition() + editorOffset);
}

void RackWindow::activeWindowStatusChanged()
{
    WindowManager::Window::activeWindowStatusChanged();
    // Editor windows float on top only while the host window is the active one.
    PluginWindow::setAllOnTop (isActiveWindow());
}
