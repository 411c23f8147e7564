/*
 * Shows one input pair: the left pin's label as the name, the pair's two channel numbers and a
 * meter per pin. The PinLevelFollowers are bound to their meters in the header. setPins then
 * points them at the stored pin trees, so each meter tracks its pin's level.
 */
#include "gui/mixer/HorizontalMixerStrip.h"

#include "gui/look/LookAndFeel.h"
#include "gui/mixer/MixerHelpers.h"
#include "model/Tags.h"

HorizontalMixerStrip::HorizontalMixerStrip()
    : meterLeft (1, true)
    , meterRight (1, true)
{
    const auto colour = Quenwave::LookAndFeel::textActiveColor;
    MixerHelpers::setUpLabel (meterLabel1, "meterLabel1", "0", 12.0f, juce::Justification::centredRight, colour);
    MixerHelpers::setUpLabel (meterLabel2, "meterLabel2", "0", 12.0f, juce::Justification::centredRight, colour);
    MixerHelpers::setUpLabel (nameLabel, "nameLabel", "SPDIF", 14.0f, juce::Justification::centredRight, colour);

    for (auto* label : { &meterLabel1, &meterLabel2, &nameLabel })
        addAndMakeVisible (label);

    meterLeft.setName ("meterLeft");
    meterRight.setName ("meterRight");
    addAndMakeVisible (meterLeft);
    addAndMakeVisible (meterRight);

    setSize (180, 54);
}

HorizontalMixerStrip::~HorizontalMixerStrip() = default;

void HorizontalMixerStrip::setPins (const juce::ValueTree& left, const juce::ValueTree& right)
{
    const auto n = MixerHelpers::stripDisplayIndex (left, "hardwareInput", "softwareInput");
    nameLabel.setText (left[Tags::label].toString(), juce::dontSendNotification);
    // The pair's channel numbers count from one: a display index of 4 shows "5" and "6".
    meterLabel1.setText (juce::String (n + 1), juce::dontSendNotification);
    meterLabel2.setText (juce::String (n + 2), juce::dontSendNotification);

    // The pins are copied into members before follow is called, and follow receives those member
    // trees.
    leftPin = left;
    rightPin = right;
    leftLevel.follow (leftPin);
    rightLevel.follow (rightPin);
}

void HorizontalMixerStrip::resized()
{
    const auto w = getWidth(), h = getHeight(), cy = h / 2;
    // Laid out from the right edge and the vertical centre, so a wider strip grows to the left: at
    // 180 by 54 both meters span x 39 to 175, one at y 8 and one at y 32.
    nameLabel.setBounds (w - 215, cy - 12, 66, 24);
    meterLabel1.setBounds (w - 165, cy - 21, 25, 16);
    meterLabel2.setBounds (w - 165, cy + 4, 25, 16);
    meterLeft.setBounds (w - 141, cy - 19, 136, 14);
    meterRight.setBounds (w - 141, cy + 5, 136, 14);
}
