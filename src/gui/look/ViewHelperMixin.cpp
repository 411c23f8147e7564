/*
 * Finds the controller by cross-casting itself to a component. The result is null unless the
 * object is mixed into a component placed inside a view. Settings are then read through the
 * controller's world.
 */
#include "gui/look/ViewHelperMixin.h"

#include "app/ApplicationController.h"
#include "app/World.h"
#include "gui/look/ViewHelpers.h"

ViewHelperMixin::~ViewHelperMixin() = default;

ApplicationController* ViewHelperMixin::getApplicationController()
{
    return ViewHelpers::findApplicationController (dynamic_cast<juce::Component*> (this));
}

Settings* ViewHelperMixin::getSettings()
{
    auto* controller = getApplicationController();
    return controller != nullptr ? &controller->getWorld().getSettings() : nullptr;
}
