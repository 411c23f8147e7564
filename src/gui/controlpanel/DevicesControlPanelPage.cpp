/*
 * Shows the current driver's devices in a table and binds a toggle to the driver's streamAll
 * property. Each time the page is about to show, it asks the application controller for the
 * current driver, refills the table and rebinds the toggle. After that, a click writes the driver
 * node through the shared Value, and buttonClicked only saves the user settings file when needed.
 * Without a controller the page keeps whatever it showed before.
 */
#include "gui/controlpanel/DevicesControlPanelPage.h"

#include "app/ApplicationController.h"
#include "app/Settings.h"
#include "gui/look/ViewHelpers.h"
#include "model/Tags.h"

DevicesControlPanelPage::DevicesControlPanelPage()
{
    setName ("Devices");
    addAndMakeVisible (devicesTable);

    streamAllLabel.setFont (juce::Font (14.0f));
    streamAllLabel.setJustificationType (juce::Justification::centred);
    streamAllLabel.setColour (juce::Label::textColourId, juce::Colour (0xffe5e5e5));
    streamAllNoticeLabel.setFont (juce::Font (12.0f));
    streamAllNoticeLabel.setJustificationType (juce::Justification::topRight);
    streamAllNoticeLabel.setColour (juce::Label::textColourId, juce::Colour (0xff999999));

    for (auto* label : { &streamAllLabel, &streamAllNoticeLabel })
    {
        label->setEditable (false);
        addAndMakeVisible (label);
    }

    streamAllButton.setTooltip ("Stream all devices");
    streamAllButton.addListener (this);
    addAndMakeVisible (streamAllButton);

    ViewHelpers::setLabelFontsFor (this, true);
    setSize (600, 400);
}

DevicesControlPanelPage::~DevicesControlPanelPage()
{
    // Detached here because the button is a member and is destroyed after this body runs.
    streamAllButton.removeListener (this);
}

void DevicesControlPanelPage::aboutToShow()
{
    auto* controller = getApplicationController();

    if (controller == nullptr)
        return;

    const auto driver = controller->getCurrentDriver();
    devicesTable.update (driver);
    // The toggle takes the driver's current value without notifying listeners, so showing the page
    // is never reported as a click.
    streamAllButton.setToggleState (driver.streamAll(), juce::dontSendNotification);

    // The toggle's state is the driver's property from now on: a click writes it.
    streamAllButton.getToggleStateValue().referTo (driver.node().getPropertyAsValue (Tags::streamAll, nullptr));
}

void DevicesControlPanelPage::buttonClicked (juce::Button* button)
{
    // The model change has already happened through the shared Value by the time this runs, so all
    // that is left is persisting the settings file.
    if (button != &streamAllButton)
        return;

    if (auto* settings = getSettings())
        if (auto* file = settings->getUserSettings())
            file->saveIfNeeded();
}

void DevicesControlPanelPage::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The table keeps a 12-pixel margin on each side and leaves 66 pixels at the bottom for the
    // label, the notice and the toggle, which are pinned to the bottom-right corner.
    devicesTable.setBounds (12, 2, w - 24, h - 66);
    streamAllLabel.setBounds (w - 79, h - 51, 75, 19);
    streamAllNoticeLabel.setBounds (w - 247, h - 33, 190, 31);
    streamAllButton.setBounds (w - 51, h - 26, 22, 21);
}

void DevicesControlPanelPage::paint (juce::Graphics&)
{
    // The table and the toggle are all there is.
}
