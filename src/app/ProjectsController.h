#pragma once

#include "app/BaseController.h"

/** Opens and saves project files. */
class ProjectsController : public BaseController
{
public:
    using BaseController::BaseController;
};
