/*
 * Lays out the info page: a status table plus the driver's firmware, build and interface versions.
 * All of these are reread from the application controller's current driver by stabilizeComponents,
 * which aboutToShow calls. A toggle mirrors the settings' periodic update-check flag and writes it
 * back on click. The check button starts the shared UpdateCheck, stays disabled while that check
 * runs, and is re-enabled through the check's change messages.
 */
#include "gui/controlpanel/InfoControlPanelPage.h"

#include "app/ApplicationController.h"
#include "app/Settings.h"
#include "gui/controlpanel/UpdateDialog.h"
#include "gui/look/ViewHelpers.h"

InfoControlPanelPage::InfoControlPanelPage()
    : updateCheck (UpdateCheck::getShared())
{
    setName ("Info");

    for (auto* title : { &statusInfoLabel, &driverInfoLabel })
        title->setJustificationType (juce::Justification::topLeft);

    for (auto* label : { &driverVersionLabel, &driverVersionValue, &buildTypeLabel, &buildTypeValue, &interfaceVersionLabel,
                         &interfaceVersionValue, &checkUpdatesLabel })
        label->setJustificationType (juce::Justification::centredLeft);

    driverInfoLabel.setColour (juce::Label::textColourId, juce::Colour (0xffe5e5e5));
    interfaceVersionValue.setColour (juce::Label::textColourId, juce::Colour (0xff999999));

    for (auto* label : { &statusInfoLabel, &driverInfoLabel, &driverVersionLabel, &driverVersionValue, &buildTypeLabel, &buildTypeValue,
                         &interfaceVersionLabel, &interfaceVersionValue, &checkUpdatesLabel })
    {
        label->setEditable (false);
        addAndMakeVisible (label);
    }

    addAndMakeVisible (statusInfoTable);

    checkUpdatesButton.setName ("checkUpdatesButton");

    // An explicit element type is needed because the two buttons have different classes, and a
    // braced list of their addresses would not deduce one pointer type.
    for (auto* button : std::initializer_list<juce::Button*>{ &checkUpdatesToggle, &checkUpdatesButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }

    ViewHelpers::setLabelFontsFor (this, false);

    // A check started on an earlier page may still run.
    updateCheck.addChangeListener (this);
    showCheckState();
    setSize (600, 400);
}

InfoControlPanelPage::~InfoControlPanelPage()
{
    updateCheck.removeChangeListener (this);
    checkUpdatesToggle.removeListener (this);
    checkUpdatesButton.removeListener (this);
}

void InfoControlPanelPage::aboutToShow()
{
    stabilizeComponents();
}

void InfoControlPanelPage::stabilizeComponents()
{
    auto* controller = getApplicationController();

    // Without a controller the labels keep their earlier or built-in texts.
    if (controller == nullptr)
        return;

    const auto driver = controller->getCurrentDriver();
    driverVersionValue.setText (driver.getVersion(), juce::dontSendNotification);
    buildTypeValue.setText (driver.getBuildType(), juce::dontSendNotification);
    interfaceVersionValue.setText (driver.getInterfaceVersion(), juce::dontSendNotification);

    // Without settings the toggle keeps its last state.
    if (auto* settings = getSettings())
        checkUpdatesToggle.setToggleState (settings->checkForUpdates(), juce::dontSendNotification);

    statusInfoTable.update (driver);
}

void InfoControlPanelPage::buttonClicked (juce::Button* button)
{
    if (button == &checkUpdatesToggle)
    {
        if (auto* settings = getSettings())
            settings->setCheckForUpdates (checkUpdatesToggle.getToggleState());
    }
    else if (button == &checkUpdatesButton)
    {
        // The user asked: the answer is shown even if the page is gone by then.
        updateCheck.start ([] (const CurrentVersions& versions)
                           { UpdateDialog::showReportFor (versions); });
        // Called right after start so the button greys out at once instead of waiting for the
        // first change message.
        showCheckState();
    }
}

void InfoControlPanelPage::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Any change of the shared check, whether started here or on another page, re-evaluates the
    // button.
    showCheckState();
}

void InfoControlPanelPage::showCheckState()
{
    // One check at a time: the button waits for the answer.
    const auto idle = ! updateCheck.isChecking();
    checkUpdatesButton.setEnabled (idle);
    // Half opacity makes the disabled state visible as well.
    checkUpdatesButton.setAlpha (idle ? 1.0f : 0.5f);
}

void InfoControlPanelPage::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    statusInfoLabel.setBounds (8, 16, 150, 24);
    // The table's height follows the page: at 400 high it gets 132 pixels (400 − 268), leaving the
    // rest below for the driver rows and the update controls.
    statusInfoTable.setBounds (16, 25, w - 30, h - 268);
    driverInfoLabel.setBounds (8, h - 224, 150, 24);
    driverVersionLabel.setBounds (13, h - 211, 107, 25);
    driverVersionValue.setBounds (126, h - 210, 74, 24);
    buildTypeLabel.setBounds (13, h - 188, 91, 24);
    buildTypeValue.setBounds (126, h - 188, 66, 24);
    interfaceVersionLabel.setBounds (13, h - 164, 163, 24);
    interfaceVersionValue.setBounds (126, h - 164, 74, 24);
    checkUpdatesToggle.setBounds (201, h - 199, 22, 21);
    checkUpdatesLabel.setBounds (225, h - 202, 191, 24);
    checkUpdatesButton.setBounds (201, h - 172, 111, 20);
}

void InfoControlPanelPage::paint (juce::Graphics& g)
{
    // The first frame reaches from the status title down to 12 pixels above the driver title. At
    // 400 high that is 176 − 12 − 16 = 148 pixels, so it grows with the table.
    ViewHelpers::drawFixedTabAround2 (g, statusInfoLabel, driverInfoLabel.getY() - 12 - statusInfoLabel.getY());
    // The second frame has a fixed height because the driver rows are pinned to the bottom.
    ViewHelpers::drawFixedTabAround2 (g, driverInfoLabel, 97);
}
