/*
 * Builds a resizable window whose content is a single-widget view around a new plug-in matrix.
 */
#include "gui/host/PatchBayWindow.h"

#include "gui/host/PluginMatrixComponent.h"
#include "gui/host/SingleWidgetView.h"

PatchBayWindow::PatchBayWindow (ApplicationController& controller)
    : WindowManager::Window ("Patch Bay")
{
    auto matrix = std::make_unique<PluginMatrixComponent>();
    // The raw pointer is taken before the unique_ptr moves into the view. Both getPatchBay and the
    // view's stabilize callback use it afterwards.
    patchBay = matrix.get();
    setContentOwned (new SingleWidgetView (controller, std::move (matrix), [this]
                                           { patchBay->stabilizeComponents(); }),
                     true);
    setResizable (true, false);
    setResizeLimits (240, 240, 4096, 4096);
    centreWithSize (getWidth(), getHeight());
}

PatchBayWindow::~PatchBayWindow() = default;
