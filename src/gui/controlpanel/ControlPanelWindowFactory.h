#pragma once

#include "app/ApplicationController.h"

/** The program's windows as far as the control panel goes: its look and the control-panel window. */
class ControlPanelWindowFactory : public ApplicationController::WindowFactory
{
public:
    ControlPanelWindowFactory();
    ~ControlPanelWindowFactory() override;

    std::unique_ptr<juce::LookAndFeel> createLookAndFeel() override;
    std::unique_ptr<WindowManager::Window> createMainWindow (ApplicationController& controller) override;
};
