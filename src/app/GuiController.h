#pragma once

#include "app/BaseController.h"

/** The child controller of the windows; the windows themselves are the window manager's. */
class GuiController : public BaseController
{
public:
    using BaseController::BaseController;
};
