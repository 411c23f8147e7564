/*
 * Builds the cue list window. The single-widget view owns the component, a raw pointer to it is
 * kept, and the view's callback points it at the controller's current project again.
 */
#include "gui/host/CueListWindow.h"

#include "app/ApplicationController.h"
#include "gui/host/CueListComponent.h"
#include "gui/host/SingleWidgetView.h"

CueListWindow::CueListWindow (ApplicationController& controller)
    : WindowManager::Window ("Cue List")
{
    auto component = std::make_unique<CueListComponent>();
    cueList = component.get();
    cueList->setProject (controller.getCurrentProject());
    // The lambda captures the controller by reference, so the controller must outlive the window.
    setContentOwned (new SingleWidgetView (controller, std::move (component), [this, &controller]
                                           { cueList->setProject (controller.getCurrentProject()); }),
                     true);
    setResizable (true, false);
    centreWithSize (getWidth(), getHeight());
}

CueListWindow::~CueListWindow() = default;
