#include "app/DevicesController.h"
#include "app/ApplicationController.h"

void DevicesController::activate()
{
    // Drivers are live objects: whatever a stored project says about them is replaced by the
    // interfaces that are attached now.
    clearDrivers();
}

void DevicesController::deactivate()
{
    clearDrivers();
}

void DevicesController::selectDriver (const Driver&)
{
}

void DevicesController::clearDrivers()
{
    auto drivers = getOwner().getCurrentProject().getDriversValueTree();
    drivers.removeAllChildren (nullptr);
}
