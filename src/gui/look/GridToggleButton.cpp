/*
 * Picks one of three images, loaded once in the constructor, on each paint and draws it scaled to
 * half size. clicked flips the toggle state silently.
 */
#include "gui/look/GridToggleButton.h"

#include "gui/look/Resources.h"

GridToggleButton::GridToggleButton (const juce::String& name)
    : juce::Button (name)
    , on (Resources::getImage ("grid_button_on"))
    , in (Resources::getImage ("grid_button_in"))
    , out (Resources::getImage ("grid_button_out"))
{
    setButtonText ({});
    // For example, an 80 by 48 picture gives a 40 by 24 button.
    setSize (out.getWidth() / 2, out.getHeight() / 2);
}

GridToggleButton::~GridToggleButton() = default;

void GridToggleButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto& picture = (getToggleState() || shouldDrawButtonAsDown) ? on
                          : shouldDrawButtonAsHighlighted              ? in
                                                                       : out;

    g.drawImage (picture, 0, 0, picture.getWidth() / 2, picture.getHeight() / 2,
                 0, 0, picture.getWidth(), picture.getHeight());
}

void GridToggleButton::clicked()
{
    // dontSendNotification means no state-change callback fires here; listeners still get the
    // click itself.
    setToggleState (! getToggleState(), juce::dontSendNotification);
}
