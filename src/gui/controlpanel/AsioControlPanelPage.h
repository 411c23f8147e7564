#pragma once

#include "gui/controlpanel/ASIOInTable.h"
#include "gui/controlpanel/ASIOOutTable.h"
#include "gui/look/ControlPanelPage.h"

/** The ASIO channels of the current driver's interfaces, inputs and outputs. Its tab is hidden
    on this platform; a saved view state naming it still shows it.
*/
class AsioControlPanelPage : public ControlPanelPage
{
public:
    AsioControlPanelPage();
    ~AsioControlPanelPage() override;

    void aboutToShow() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    ASIOInTable& getInputTable() noexcept { return inputTable; }
    ASIOOutTable& getOutputTable() noexcept { return outputTable; }

private:
    ASIOInTable inputTable;
    ASIOOutTable outputTable;
    juce::Label inputsLabel{ "inputsLabel", "ASIO IN" };
    juce::Label outputsLabel{ "outputsLabel", "ASIO OUT" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AsioControlPanelPage)
};
