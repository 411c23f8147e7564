#pragma once

#include "app/BaseController.h"
#include "model/Driver.h"

/** Ties the attached interfaces to the project: it hangs the driver tree of every attached
    interface into the project's "drivers", and takes them out again when it is deactivated.
*/
class DevicesController : public BaseController
{
public:
    using BaseController::BaseController;

    void activate() override;
    void deactivate() override;

    void selectDriver (const Driver& driver);

private:
    void clearDrivers();
};
