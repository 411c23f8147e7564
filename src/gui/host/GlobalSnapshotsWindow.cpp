/*
 * Hosts a GlobalSnapshotsComponent inside a SingleWidgetView that the window owns; the view's
 * callback binds the component again to the controller's current project. The window holds a plain
 * pointer to the component, which the view owns. It listens to the component's size, so the window
 * grows and shrinks with the options panel.
 */
#include "gui/host/GlobalSnapshotsWindow.h"

#include "app/ApplicationController.h"
#include "app/SnapshotsController.h"
#include "gui/host/GlobalSnapshotsComponent.h"
#include "gui/host/SingleWidgetView.h"

GlobalSnapshotsWindow::GlobalSnapshotsWindow (SnapshotsController& c)
    : WindowManager::Window ({}, closeButton | minimiseButton)
    , controller (c)
{
    auto component = std::make_unique<GlobalSnapshotsComponent>();
    snapshots = component.get();
    snapshots->setProject (controller.getOwner().getCurrentProject());
    setContentOwned (new SingleWidgetView (controller.getOwner(), std::move (component), [this]
                                           { snapshots->setProject (controller.getOwner().getCurrentProject()); }),
                     true);
    setResizable (false, false);
    snapshots->addComponentListener (this);
    // The window already has the content's size, so this only centres it.
    centreWithSize (getWidth(), getHeight());
}

GlobalSnapshotsWindow::~GlobalSnapshotsWindow()
{
    snapshots->removeComponentListener (this);
}

void GlobalSnapshotsWindow::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // The view lays the component over all of it, so the view takes the component's size and
    // the window fits itself around the view.
    if (wasResized)
        if (auto* view = getContentComponent())
            view->setSize (component.getWidth(), component.getHeight());
}
