/*
 * Paints the button from one of two stretched pictures, pressed or released. The text is centred
 * and faded according to the pressed state and whether the button is enabled.
 */
#include "gui/controlpanel/ApplyButton.h"

#include "gui/look/LookAndFeel.h"
#include "gui/look/Resources.h"

ApplyButton::ApplyButton (const juce::String& name, const juce::String& text)
    : juce::Button (name)
    , in (Resources::getImage ("button_med_in"))
    , out (Resources::getImage ("button_med_out"))
{
    setButtonText (text);
}

ApplyButton::~ApplyButton() = default;

void ApplyButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    // The highlighted state is ignored: there are only pressed and released pictures.
    const auto& picture = shouldDrawButtonAsDown ? in : out;

    // A disabled button says so by fading, so that "Apply" with nothing to apply looks inert.
    const auto opacity = isEnabled() ? 1.0f : 0.4f;
    g.setOpacity (opacity);
    g.drawImage (picture, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);

    // The text alpha is 0.94 released and 0.8 pressed, times the opacity. A disabled, released
    // button gets 0.94 × 0.4 ≈ 0.38.
    g.setColour (Quenwave::LookAndFeel::textColor.withMultipliedAlpha ((shouldDrawButtonAsDown ? 0.8f : 0.94f) * opacity));
    g.setFont (juce::Font (Resources::getRomanTypeface()).withHeight (10.0f));
    // A 6 px margin top and bottom, with one line shrunk to fit.
    g.drawFittedText (getButtonText(), 0, 6, getWidth(), getHeight() - 12, juce::Justification::centred, 1);
}
