/*
 * Draws a picture button. It sets the roman face at the normal size, or the default face if none
 * loaded, then stretches the in or out picture over the bounds and centres any text on top. Last,
 * subclasses can add overlays through postPaint, which runs inside a saved graphics state so its
 * colour and opacity changes end with it.
 */
#include "gui/look/ResourceButton.h"

#include "gui/look/LookAndFeel.h"
#include "gui/look/Resources.h"

ResourceButton::ResourceButton (const juce::String& name, const juce::Image& inPicture, const juce::Image& outPicture)
    : juce::Button (name)
    , in (inPicture)
    , out (outPicture)
{
    // juce::Button also uses its name as its text. Clearing the text here means only text set
    // later gets drawn.
    setButtonText ({});
}

ResourceButton::~ResourceButton() = default;

void ResourceButton::setResources (const juce::Image& inPicture, const juce::Image& outPicture)
{
    in = inPicture;
    out = outPicture;
    // Repaints so the new pictures show without waiting for a state change.
    repaint();
}

void ResourceButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    if (auto face = Resources::getRomanTypeface())
        g.setFont (juce::Font (face).withHeight (Resources::normalFontSize));
    else
        g.setFont (Resources::normalFontSize);

    // The in picture shows while the button is held down or toggled on.
    const auto& picture = (shouldDrawButtonAsDown || getToggleState()) ? in : out;
    // The whole source picture is scaled into the whole button, so the stored pixel size does not
    // matter.
    g.drawImage (picture, 0, 0, getWidth(), getHeight(), 0, 0, picture.getWidth(), picture.getHeight());

    const auto text = getButtonText();

    if (text.isNotEmpty())
    {
        g.setColour (Quenwave::LookAndFeel::textColor.withAlpha (shouldDrawButtonAsDown ? 0.8f : 0.94f));
        // The text area is inset 6 pixels at the top and bottom. A 24-pixel-high button leaves a
        // 12-pixel band holding one line.
        g.drawFittedText (text, 0, 6, getWidth(), getHeight() - 12, juce::Justification::centred, 1);
    }

    juce::Graphics::ScopedSaveState state (g);
    postPaint (g, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
}

void ResourceButton::postPaint (juce::Graphics&, bool, bool) {}

void ResourceButton::paintLitOverlay (juce::Graphics& g, juce::Colour colour) const
{
    g.setColour (colour);
    // setOpacity replaces the alpha of the colour set just before it, so the overlay is drawn at
    // 0.4 whatever alpha the colour had.
    g.setOpacity (0.4f);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
}
