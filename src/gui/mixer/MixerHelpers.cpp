/*
 * Holds stateless helpers shared by the mixer's views: making a strip for an orientation, turning
 * gains and pin numbers into displayed values, showing meter levels and styling labels. Only
 * showLevel looks beyond its arguments, finding the meter's page to decide whether to repaint.
 */
#include "gui/mixer/MixerHelpers.h"

#include "gui/mixer/HorizontalMixerStrip.h"
#include "gui/mixer/MixerControlPanelPage.h"
#include "gui/mixer/VerticalMixerStrip.h"
#include "model/Slugs.h"
#include "model/Tags.h"

#include <cmath>

namespace MixerHelpers
{
std::unique_ptr<juce::Component> createMixerStrip (MixerStripContainer::MeterOrientation orientation)
{
    switch (orientation)
    {
        case MixerStripContainer::verticalStrips:
            return std::make_unique<VerticalMixerStrip>();
        case MixerStripContainer::horizontalStrips:
            return std::make_unique<HorizontalMixerStrip>();
    }

    // This is reached only for a value outside the two enumerators, and callers such as the strip
    // list skip a null strip.
    return nullptr;
}

int roundHalfToEven (double value) noexcept
{
    // The default rounding mode rounds to nearest with ties to even.
    return (int) std::nearbyint (value);
}

juce::String gainText (double hundredthsOfADecibel)
{
    // A worked case: -1250 becomes -12.5, which rounds to the even -12.
    return juce::String (roundHalfToEven (hundredthsOfADecibel * 0.01));
}

int stripDisplayIndex (const juce::ValueTree& leftPin, const juce::String& hardwareKind, const juce::String& softwareKind)
{
    const auto kind = leftPin[Vornel::Slugs::type].toString();
    const auto number = (int) leftPin[Tags::pinNumber];

    // An SPDIF pin is recognised by its label in any letter case, and only when it is of the
    // hardware kind.
    if (kind == hardwareKind && leftPin[Tags::label].toString().containsIgnoreCase ("SPDIF"))
        return 0;

    if (number <= 5)
        return number;

    // A software pin 8 counts from 2.
    if (kind == softwareKind)
        return number - 6;

    return number;
}

void showLevel (AudioMeterComponent& meter, const juce::var& level)
{
    // The level is stored at once; only the painting waits for the page to be on screen.
    meter.setValue (0, (float) (double) level);

    auto* page = meter.findParentComponentOfClass<MixerControlPanelPage>();

    // A meter that sits outside any mixer page always repaints.
    if (page == nullptr || page->isOnScreen())
        meter.repaintMovedBars();
}

void setUpLabel (juce::Label& label, const juce::String& name, const juce::String& text, float fontHeight,
                 juce::Justification justification, juce::Colour textColour)
{
    label.setName (name);
    label.setText (text, juce::dontSendNotification);
    label.setFont (juce::Font (fontHeight, juce::Font::plain));
    label.setJustificationType (justification);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, textColour);
    label.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
}
} // namespace MixerHelpers
