#pragma once

#include "gui/look/ControlPanelPage.h"

/** Stands in for every page while no interface is attached, and asks for one. */
class DeviceNotAvailableControlPanelPage : public ControlPanelPage
{
public:
    DeviceNotAvailableControlPanelPage();
    ~DeviceNotAvailableControlPanelPage() override;

    void resized() override;
    void paint (juce::Graphics&) override;

    const juce::Label& getTitleLabel() const noexcept { return title; }
    const juce::Label& getMessageLabel() const noexcept { return message; }

private:
    juce::Label message{ "message", "Please connect an Orvisk USB Audio Interface" };
    juce::Label title{ "title", "Device not connected..." };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceNotAvailableControlPanelPage)
};
