#include "gui/host/RackWindow.h"

#include "app/ApplicationController.h"
#include "app/EngineController.h"
#include "gui/host/EffectsRackWidget.h"
#include "gui/host/SingleWidgetView.h"
#include "model/Tags.h"

RackWindow::RackWindow (ApplicationController& c)
    : WindowManager::Window ("Plugin Host")
    , controller (c)
{
    auto widget = std::make_unique<EffectsRackWidget> (&controller);
    rack = widget.get();
    setContentOwned (new SingleWidgetView (controller, std::move (widget), [this]
                                           { rack->updateEffectsList(); }),
                     false);
    setResizable (true, false);
    setResizeLimits (210, 160, 4096, 4096);
    centreWithSize (320, 480);
    resetLayout();
}

RackWindow::~RackWindow() = default;

bool RackWindow::canRestoreState (const juce::ValueTree& state)
{
    return state.hasType (Tags::rackWindow);
}

juce::ValueTree RackWindow::getState()
{
    juce::ValueTree state (Tags::rackWindow);
    rack->getState (state);
    return state;
}

void RackWindow::setState (const juce::ValueTree& state)
{
    rack->setState (state);
}

void RackWindow::resetLayout()
{
    rack->setState (juce::ValueTree (Tags::rackWindow));
}

void RackWindow::closeButtonPressed()
{
    if (auto* engine = controller.getEngineController())
    {
        engine->saveSettings();
        engine->setEffectsProcessingEnabled (false);
    }

    WindowManager::Window::closeButtonPressed();
}
