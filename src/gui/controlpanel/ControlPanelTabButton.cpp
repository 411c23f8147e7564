/*
 * Makes the control panel's picture tabs. Each button owns a look-and-feel that loads an on and an
 * off image for its page id and paints the one matching the toggle state, instead of the usual
 * background and text. The button takes its size from the on image scaled down, not from its text.
 */
#include "gui/controlpanel/ControlPanelTabButton.h"

#include "gui/look/ControlPanelPage.h"
#include "gui/look/Resources.h"

namespace
{
// The pictures are drawn for a larger top bar than the panel's.
constexpr double pictureScale = 1.93;
} // namespace

ControlPanelTabButton::ButtonStyle::ButtonStyle (int pageId)
{
    const auto name = getPictureName (pageId);

    // An unknown page id leaves both images invalid, and drawButtonBackground then draws nothing.
    if (name.isNotEmpty())
    {
        onImage = Resources::getImage (name + "_on");
        offImage = Resources::getImage (name + "_off");
    }

    setColour (juce::TextButton::buttonColourId, juce::Colour (0xff1a1a1a));
    setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff23252d));
    setColour (juce::TextButton::textColourOffId, juce::Colour (0xffcccccc));
    setColour (juce::TextButton::textColourOnId, juce::Colour (0xffe5e5e5));
}

ControlPanelTabButton::ButtonStyle::~ButtonStyle() = default;

juce::String ControlPanelTabButton::ButtonStyle::getPictureName (int pageId)
{
    switch (pageId)
    {
        case ControlPanelPage::mixer:
            return "topbar_mixer";
        case ControlPanelPage::devices:
            return "topbar_devices";
        case ControlPanelPage::settings:
            return "topbar_settings";
        case ControlPanelPage::asio:
            return "topbar_asio";
        case ControlPanelPage::info:
            return "topbar_info";
        case ControlPanelPage::menu:
            return "menu_button";
        default:
            return {};
    }
}

void ControlPanelTabButton::ButtonStyle::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                               bool, bool)
{
    // Only the toggle state chooses the picture; hover and press are ignored.
    const auto& image = button.getToggleState() ? onImage : offImage;

    if (image.isValid())
        g.drawImage (image, button.getLocalBounds().toFloat());
}

// Draws nothing, so the caption given to the constructor never appears on screen.
void ControlPanelTabButton::ButtonStyle::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}

ControlPanelTabButton::ControlPanelTabButton (const juce::String& name, int id, const juce::String& text)
    : juce::TextButton (text)
    , pageId (id)
    , style (id)
{
    setName (name);
    setComponentID (name);
    // The style is a member of this button, so it lives as long as the button does.
    setLookAndFeel (&style);
    setConnectedEdges (ConnectedOnLeft | ConnectedOnRight);

    // For example, a 193 by 58 picture gives a 100 by 30 button: 193 / 1.93 = 100, and 58 / 1.93 ≈
    // 30.05 rounds to 30. Without a valid picture the size is left unset.
    if (const auto& image = style.getOnImage(); image.isValid())
        setSize (juce::roundToInt (image.getWidth() / pictureScale), juce::roundToInt (image.getHeight() / pictureScale));
}

ControlPanelTabButton::~ControlPanelTabButton()
{
    // Detaches the style before the style member is destroyed, so the button never points at a
    // dead look-and-feel.
    setLookAndFeel (nullptr);
}
