#include "gui/controlpanel/ControlPanelWindowFactory.h"

#include "gui/controlpanel/MainWindow.h"
#include "gui/look/LookAndFeel.h"
#include "gui/look/Resources.h"

ControlPanelWindowFactory::ControlPanelWindowFactory() = default;
ControlPanelWindowFactory::~ControlPanelWindowFactory() = default;

std::unique_ptr<juce::LookAndFeel> ControlPanelWindowFactory::createLookAndFeel()
{
    Resources::initializeFonts();
    return std::make_unique<Quenwave::LookAndFeel>();
}

std::unique_ptr<WindowManager::Window> ControlPanelWindowFactory::createMainWindow (ApplicationController& controller)
{
    return std::make_unique<MainWindow> (controller);
}
