/*
 * Declares the panel widget that wraps a driver selector. Its type identifier is the device
 * manager tag, and stabilizing it refreshes the selector's controls.
 */
#pragma once

#include "gui/host/DriverSelectorComponent.h"
#include "gui/host/MDIPanel.h"

class ApplicationController;

/** The host's audio device settings in its panel. */
class DevicesWidget : public MDIPanel::Widget
{
public:
    explicit DevicesWidget (ApplicationController& controller);
    ~DevicesWidget() override;

    juce::Identifier getType() const override;
    void stabilizeComponents() override;
    void resized() override;

private:
    DriverSelectorComponent selector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DevicesWidget)
};
