#pragma once

#include "app/ApplicationController.h"

/** The program's windows: its look, the control-panel window, and the plug-in host's windows
    with the hooks through which the controllers reach plug-in windows.
*/
class ControlPanelWindowFactory : public ApplicationController::WindowFactory
{
public:
    ControlPanelWindowFactory();
    ~ControlPanelWindowFactory() override;

    std::unique_ptr<juce::LookAndFeel> createLookAndFeel() override;
    std::unique_ptr<WindowManager::Window> createMainWindow (ApplicationController& controller) override;
    std::unique_ptr<WindowManager::Window> createWindow (int windowType, ApplicationController& controller) override;
    std::unique_ptr<WindowManager::Window> createWindowForCommand (juce::CommandID command, ApplicationController& controller) override;
    std::unique_ptr<juce::Component> createDialogForCommand (juce::CommandID command, ApplicationController& controller) override;
    void attach (ApplicationController& controller) override;
    void detach (ApplicationController& controller) override;
};
