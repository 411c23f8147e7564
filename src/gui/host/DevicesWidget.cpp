/*
 * Puts a driver selector into an MDI panel widget: 0 to 16 input and output channels as stereo
 * pairs, no MIDI controls. It fills the widget's bounds and refreshes all its controls on each
 * stabilize.
 */
#include "gui/host/DevicesWidget.h"

#include "app/ApplicationController.h"
#include "app/World.h"
#include "control/DeviceManager.h"
#include "model/Tags.h"

DevicesWidget::DevicesWidget (ApplicationController& controller)
    : selector (&controller, controller.getWorld().getDevices(), 0, 16, 0, 16, false, false, true, false)
{
    setName ("Device Manager");
    addAndMakeVisible (selector);
    setSize (300, 500);
    selector.updateAllControls();
}

DevicesWidget::~DevicesWidget() = default;

juce::Identifier DevicesWidget::getType() const { return Tags::deviceManager; }
void DevicesWidget::stabilizeComponents() { selector.updateAllControls(); }
void DevicesWidget::resized() { selector.setBounds (getLocalBounds()); }
