/*
 * Declares the info page, which shows the driver's status counters and version labels, the
 * update-check toggle and a button for an immediate check. The value labels start with fixed texts
 * that stabilizeComponents replaces from the current driver whenever the page is about to show and
 * a controller is there. The page listens to its own two buttons and to the shared update check,
 * whose reference is bound in the constructor. Getters expose the table, value labels and buttons
 * to outside callers.
 */
#pragma once

#include "app/UpdateCheck.h"
#include "gui/controlpanel/StatusInfoTable.h"
#include "gui/look/ControlPanelPage.h"
#include "gui/look/GridToggleButton.h"
#include "gui/look/MediumButton.h"

/** The driver's status counters, its firmware version, build type and interface version, the
    update-check setting and a button that asks the version service at once.
*/
class InfoControlPanelPage : public ControlPanelPage, private juce::Button::Listener, private juce::ChangeListener
{
public:
    InfoControlPanelPage();
    ~InfoControlPanelPage() override;

    void aboutToShow() override;

    /** Rereads the driver's values and counters and the update setting. */
    void stabilizeComponents();

    void resized() override;
    void paint (juce::Graphics&) override;

    /* These hand out the live child components, so callers can read or drive them directly. */
    StatusInfoTable& getStatusInfoTable() noexcept { return statusInfoTable; }
    const juce::Label& getDriverVersionValue() const noexcept { return driverVersionValue; }
    const juce::Label& getBuildTypeValue() const noexcept { return buildTypeValue; }
    const juce::Label& getInterfaceVersionValue() const noexcept { return interfaceVersionValue; }
    GridToggleButton& getCheckUpdatesToggle() noexcept { return checkUpdatesToggle; }
    MediumButton& getCheckUpdatesButton() noexcept { return checkUpdatesButton; }

private:
    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    /* Enables the check button only while no check is running. */
    void showCheckState();

    juce::Label statusInfoLabel{ "statusInfoLabel", "Status Info" };
    StatusInfoTable statusInfoTable;
    juce::Label driverInfoLabel{ "driverInfoLabel", "Driver Info" };
    juce::Label driverVersionLabel{ "driverVersionLabel", "Driver Version:" };
    juce::Label driverVersionValue{ "driverVersionValue", "1.35.20" };
    juce::Label buildTypeLabel{ "buildTypeLabel", "Build Type:" };
    juce::Label buildTypeValue{ "buildTypeValue", "release" };
    juce::Label interfaceVersionLabel{ "interfaceVersionLabel", "Interface Version:" };
    juce::Label interfaceVersionValue{ "interfaceVersionValue", "2.0" };
    GridToggleButton checkUpdatesToggle{ "checkUpdatesToggle" };
    juce::Label checkUpdatesLabel{ "checkUpdatesLabel", "Periodically check for updates" };
    MediumButton checkUpdatesButton{ "Check for updates" };

    /* Bound once in the constructor, so the page neither owns nor replaces the check. */
    UpdateCheck& updateCheck;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoControlPanelPage)
};
