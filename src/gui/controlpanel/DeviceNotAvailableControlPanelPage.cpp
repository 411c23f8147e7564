/*
 * Sets up the page shown while no interface is attached. It has two read-only labels, a title and
 * a message, placed at fractions of the page height, and paint draws nothing of its own.
 */
#include "gui/controlpanel/DeviceNotAvailableControlPanelPage.h"

DeviceNotAvailableControlPanelPage::DeviceNotAvailableControlPanelPage()
{
    message.setFont (juce::Font (15.0f));
    message.setJustificationType (juce::Justification::centred);
    title.setFont (juce::Font (18.0f));
    title.setJustificationType (juce::Justification::centredTop);

    for (auto* label : { &message, &title })
    {
        label->setEditable (false);
        addAndMakeVisible (label);
    }

    setSize (600, 400);
}

DeviceNotAvailableControlPanelPage::~DeviceNotAvailableControlPanelPage() = default;

void DeviceNotAvailableControlPanelPage::resized()
{
    const auto w = getWidth();
    const auto h = (float) getHeight();
    // Both labels span the full width and move with the height. For the 400-pixel default, the
    // message starts at y 136 (400 × 0.3402 rounded) and the title at y 109, so the title sits
    // just above the message.
    message.setBounds (0, juce::roundToInt (h * 0.3402f), w, 48);
    title.setBounds (0, juce::roundToInt (h * 0.2732f), w, 30);
}

void DeviceNotAvailableControlPanelPage::paint (juce::Graphics&)
{
    // Only the two labels: not even the page's name.
}
