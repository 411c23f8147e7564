#pragma once

#include "gui/controlpanel/DevicesTable.h"
#include "gui/look/ControlPanelPage.h"
#include "gui/look/GridToggleButton.h"

/** The interfaces of the current driver in a table, and the driver's "Stream All" toggle. Both
    toggles write the model only; the devices controller takes the changes further.
*/
class DevicesControlPanelPage : public ControlPanelPage, private juce::Button::Listener
{
public:
    DevicesControlPanelPage();
    ~DevicesControlPanelPage() override;

    void aboutToShow() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    DevicesTable& getDevicesTable() noexcept { return devicesTable; }
    GridToggleButton& getStreamAllButton() noexcept { return streamAllButton; }

private:
    void buttonClicked (juce::Button*) override;

    DevicesTable devicesTable;
    juce::Label streamAllLabel{ "streamAllLabel", "Stream All" };
    juce::Label streamAllNoticeLabel{ "streamAllNoticeLabel", "This requires that the sample clock of all devices is synchronized." };
    GridToggleButton streamAllButton{ "streamAllButton" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DevicesControlPanelPage)
};
