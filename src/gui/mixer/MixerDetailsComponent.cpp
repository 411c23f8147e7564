/*
 * Fills the mixer page's bottom-left corner with a caption and a value label for the streaming
 * device's SPDIF input state, and with a button that invokes the plug-in host command. The value
 * label starts with a fixed text. It only follows the device model after stabilizeComponents binds
 * it, and that call does nothing until an application controller can be found.
 */
#include "gui/mixer/MixerDetailsComponent.h"

#include "app/ApplicationController.h"
#include "app/CommandManager.h"
#include "app/Commands.h"
#include "gui/look/ViewHelpers.h"
#include "gui/mixer/MixerHelpers.h"
#include "model/Device.h"
#include "model/Driver.h"
#include "model/Tags.h"

MixerDetailsComponent::MixerDetailsComponent()
    : rackButton ("Plugin Host")
{
    const juce::Colour colour (0xffc4c6c5);
    MixerHelpers::setUpLabel (spdifInStatusLabel, "spdifInStatusLabel", "SPDIF IN Status:", 14.0f, juce::Justification::centredLeft, colour);
    MixerHelpers::setUpLabel (spdifInStatusValueLabel, "spdifInStatusValueLabel", "No Signal", 14.0f, juce::Justification::centredLeft, colour);
    addAndMakeVisible (spdifInStatusLabel);
    addAndMakeVisible (spdifInStatusValueLabel);

    rackButton.setName ("rackButton");
    rackButton.addListener (this);
    addAndMakeVisible (rackButton);

    setSize (600, 400);
}

MixerDetailsComponent::~MixerDetailsComponent()
{
    rackButton.removeListener (this);
}

void MixerDetailsComponent::stabilizeComponents()
{
    auto* controller = getApplicationController();

    if (controller == nullptr)
        return;

    // Referring the label's text shows the state at once (empty when missing); setting the text
    // first would write it into the device the label followed before.
    auto device = controller->getCurrentDriver().getStreamingDevice().node();
    spdifInStatusValueLabel.getTextValue().referTo (device.getPropertyAsValue (Tags::spdifCurrentStateString, nullptr));
}

void MixerDetailsComponent::buttonClicked (juce::Button* button)
{
    if (button != &rackButton)
        return;

    // When no command manager is found above this component, the click does nothing.
    if (auto* commands = ViewHelpers::findCommandManagerFor (this))
        commands->invokeDirectly (Commands::showPluginHost, true);
}

void MixerDetailsComponent::resized()
{
    // These are fixed pixel positions; the size set in the constructor does not change them.
    spdifInStatusLabel.setBounds (7, 100, 111, 24);
    spdifInStatusValueLabel.setBounds (92, 100, 120, 24);
    rackButton.setBounds (12, 133, 84, 20);
}
