/*
 * Gives every child controller empty lifecycle hooks to override, and reaches the world through
 * the application controller it keeps as owner.
 */
#include "app/BaseController.h"
#include "app/ApplicationController.h"

BaseController::BaseController (ApplicationController& o)
    : owner (o)
{
}

BaseController::~BaseController() = default;

void BaseController::initialize() {}
void BaseController::activate() {}
void BaseController::deactivate() {}
void BaseController::shutdown() {}

World& BaseController::getWorld() const
{
    return owner.getWorld();
}
