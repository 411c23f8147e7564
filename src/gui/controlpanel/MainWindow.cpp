/*
 * Creates the control panel window, which owns a ControlPanelView as its content and adds the
 * command manager's key mappings as a key listener. Its state is saved as a mainWindow tree
 * holding the view's own state as a child, and restored by looking up that child by type. Closing
 * the window asks the application to quit. stabilizeContent keeps the view on the current project
 * and refreshes it only while the current driver has a device.
 */
#include "gui/controlpanel/MainWindow.h"

#include "app/ApplicationController.h"
#include "app/CommandManager.h"
#include "gui/controlpanel/ControlPanelView.h"
#include "model/Tags.h"

namespace
{
// setState looks up the view's state under this type.
const juce::Identifier controlPanelViewType ("controlPanelView");
} // namespace

MainWindow::MainWindow (ApplicationController& c)
    : WindowManager::Window ("Orvisk Quenwave - Control Panel", minimiseButton | closeButton)
    , controller (c)
{
    setUsingNativeTitleBar (true);
    setResizable (true, false);

    auto view = std::make_unique<ControlPanelView> (&controller);
    // The size is read before release because the unique_ptr is empty afterwards. The window is
    // then centred at the view's own size.
    const auto width = view->getWidth();
    const auto height = view->getHeight();
    setContentOwned (view.release(), true);
    centreWithSize (width, height);

    if (auto* commands = controller.getCommandManager())
    {
        keyMappings = commands->getKeyMappings();
        // The mappings belong to the command manager, so the destructor only detaches them.
        addKeyListener (keyMappings);
    }

    setVisible (true);
}

MainWindow::~MainWindow()
{
    if (keyMappings != nullptr)
        removeKeyListener (keyMappings);

    // Deletes the owned view while the window itself still exists.
    clearContentComponent();
}

ControlPanelView* MainWindow::getView() const
{
    return dynamic_cast<ControlPanelView*> (getContentComponent());
}

void MainWindow::closeButtonPressed()
{
    // Closing the control panel ends the program; the shutdown path keeps every window's state.
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}

bool MainWindow::canRestoreState (const juce::ValueTree& state)
{
    // Only a tree of the mainWindow type is accepted.
    return state.hasType (Tags::mainWindow);
}

juce::ValueTree MainWindow::getState()
{
    juce::ValueTree state (Tags::mainWindow);

    if (auto* view = getView())
        if (const auto viewState = view->createState(); viewState.isValid())
            state.appendChild (viewState, nullptr);

    return state;
}

void MainWindow::setState (const juce::ValueTree& state)
{
    if (auto* view = getView())
        if (const auto viewState = state.getChildWithName (controlPanelViewType); viewState.isValid())
            view->restoreState (viewState);
}

void MainWindow::stabilizeContent()
{
    auto* view = getView();

    if (view == nullptr)
        return;

    // A project replaced without an interface attached changes nothing on screen, but the view
    // must hear the new project, or the next interface would never reach it.
    view->followCurrentProject();

    // The view is refreshed only when the driver has at least one device child.
    if (controller.getCurrentDriver().getDevicesValueTree().getChildWithName (Tags::device).isValid())
        view->stabilizeComponents();
}
