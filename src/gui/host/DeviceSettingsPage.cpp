#include "gui/host/DeviceSettingsPage.h"

#include "app/World.h"
#include "control/DeviceManager.h"

DeviceSettingsPage::DeviceSettingsPage (World& world)
    : selector (world.getDevices(), 2, 2, 2, 2, true, true, true, false)
{
    viewport.setScrollBarsShown (true, false);
    viewport.setViewedComponent (&selector, false);
    addAndMakeVisible (viewport);
    setSize (300, 400);
}

DeviceSettingsPage::~DeviceSettingsPage() = default;

void DeviceSettingsPage::resized()
{
    viewport.setBounds (getLocalBounds());
    // The selector sets its own height from its width; room is kept for the scroll bar it may need.
    selector.setSize (juce::jmax (0, getWidth() - viewport.getScrollBarThickness()), selector.getHeight());
}
