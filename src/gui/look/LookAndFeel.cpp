/*
 * Builds the program's look on top of the Vornel base look. The constructor swaps in dark
 * popup-menu, table-header and toolbar-label colours. Every font query resolves to the embedded
 * light or medium face from Resources, and menu bars and toolbars share one top-bar drawable.
 * Window title-bar buttons are built here from stroked paths. When Resources has no face, fonts
 * fall back to the base look or to the label's own font.
 */
#include "gui/look/LookAndFeel.h"

#include "gui/look/OrviskDocumentWindowButton.h"
#include "gui/look/Resources.h"

namespace Quenwave
{
namespace
{
    bool usesMediumFace (const juce::Font& font)
    {
        // The program's own bold font names the medium face instead of a bold style.
        const auto medium = Resources::getMediumTypeface();
        // A label already set to the medium face by name keeps that face even when its font is not
        // flagged bold; with no medium face, only the bold flag counts.
        return font.isBold() || (medium != nullptr && font.getTypefaceName() == medium->getName() && font.getTypefaceStyle() == medium->getStyle());
    }
} // namespace

LookAndFeel::LookAndFeel()
    : topbar (Resources::createTopbarDrawable())
{
    using namespace juce;

    // Over the base look's colours, which it shares otherwise: a dark popup menu whose
    // highlighted item only dims its text.
    setColour (PopupMenu::backgroundColourId, backgroundColor.darker (0.4f));
    setColour (PopupMenu::textColourId, textColor.withAlpha (0.84f));
    setColour (PopupMenu::headerTextColourId, textColor.brighter (0.2f).withAlpha (0.84f));
    setColour (PopupMenu::highlightedBackgroundColourId, backgroundColor.darker (0.4f));
    setColour (PopupMenu::highlightedTextColourId, textActiveColor.darker (0.4f));

    // Column titles and toolbar labels would otherwise be dark on the dark background.
    setColour (TableHeaderComponent::textColourId, textColor);
    setColour (TableHeaderComponent::highlightColourId, textColor.withAlpha (0.08f));
    setColour (Toolbar::labelTextColourId, textColor);

    // Fonts resolved earlier through another look keep their face in the framework's cache.
    Typeface::clearTypefaceCache();
}

LookAndFeel::~LookAndFeel() = default;

juce::Typeface::Ptr LookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // Only the bold flag picks the face here; a null face from Resources hands the choice to the
    // base look.
    if (auto face = font.isBold() ? Resources::getMediumTypeface() : Resources::getLightTypeface())
        return face;

    return LookAndFeel_V1::getTypefaceForFont (font);
}

juce::Font LookAndFeel::getLabelFont (juce::Label& label)
{
    const auto font = label.getFont();
    const auto face = usesMediumFace (font) ? Resources::getMediumTypeface() : Resources::getLightTypeface();
    // Keeps the label's height and swaps only the face; without a face, the label's font comes
    // back unchanged.
    return face != nullptr ? juce::Font (face).withHeight (font.getHeight()) : font;
}

juce::Font LookAndFeel::getMenuBarFont (juce::MenuBarComponent&, int, const juce::String&) { return Resources::getNormalFont(); }
juce::Font LookAndFeel::getPopupMenuFont() { return Resources::getNormalFont(); }
juce::Font LookAndFeel::getComboBoxFont (juce::ComboBox&) { return Resources::getNormalFont(); }

void LookAndFeel::drawTopbar (juce::Graphics& g, int width, int height)
{
    // The drawable is stretched over the full area whatever its aspect ratio; with no drawable,
    // nothing is painted.
    if (topbar != nullptr)
        topbar->drawWithin (g, juce::Rectangle<int> (width, height).toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
}

void LookAndFeel::drawMenuBarBackground (juce::Graphics& g, int width, int height, bool, juce::MenuBarComponent&)
{
    drawTopbar (g, width, height);
}

void LookAndFeel::paintToolbarBackground (juce::Graphics& g, int width, int height, juce::Toolbar&)
{
    drawTopbar (g, width, height);
}

void LookAndFeel::paintToolbarButtonBackground (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDown,
                                                juce::ToolbarItemComponent& item)
{
    // Only hover and press get a fill, with press taking precedence; an idle button lets the
    // toolbar background show through.
    if (isMouseDown)
        g.setColour (item.findColour (juce::Toolbar::buttonMouseDownBackgroundColourId, true));
    else if (isMouseOver)
        g.setColour (item.findColour (juce::Toolbar::buttonMouseOverBackgroundColourId, true));
    else
        return;

    // The fill is inset 2 pixels top and bottom: a 30-pixel-high button gets a 26-pixel fill
    // starting at y = 2.
    g.fillRect (0, 2, width, height - 4);
}

void LookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Text starts about 5.6% across and ends short of the square arrow button: a 100 by 24 box
    // gives x = round(5.6) = 6, width 100 - 24 + 6 = 82, and height 20 at y = 2.
    label.setBounds (juce::roundToInt ((float) box.getWidth() * 0.056f), 2,
                     box.getWidth() - box.getHeight() + 6, box.getHeight() - 4);
    label.setFont (getComboBoxFont (box));
}

void LookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                             int& idealWidth, int& idealHeight)
{
    // The base look sets the width and the separator height; every other item is then 20 pixels
    // high whatever the standard height.
    LookAndFeel_V1::getIdealPopupMenuItemSize (text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);

    if (! isSeparator)
        idealHeight = 20;
}

void LookAndFeel::drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header)
{
    // Only a 2-pixel strip along the bottom is painted; the rest of the header is left untouched.
    g.setColour (juce::Colour (0xff666666));
    g.fillRect (header.getLocalBounds().removeFromBottom (2));
}

juce::Button* LookAndFeel::createDocumentWindowButton (int buttonType)
{
    // Button shapes are line segments in a unit square; the close cross is stroked 1.4 times
    // thicker than the others.
    const float thickness = 0.25f;
    juce::Path shape;

    if (buttonType == juce::DocumentWindow::closeButton)
    {
        shape.addLineSegment ({ 0.0f, 0.0f, 1.0f, 1.0f }, thickness * 1.4f);
        shape.addLineSegment ({ 1.0f, 0.0f, 0.0f, 1.0f }, thickness * 1.4f);
        return new OrviskDocumentWindowButton ("close", textColor, shape, shape);
    }

    if (buttonType == juce::DocumentWindow::minimiseButton)
    {
        shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, thickness);
        return new OrviskDocumentWindowButton ("minimise", textColor, shape, shape);
    }

    if (buttonType == juce::DocumentWindow::maximiseButton)
    {
        shape.addLineSegment ({ 0.5f, 0.0f, 0.5f, 1.0f }, thickness);
        shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, thickness);

        // The maximise button's last shape is an open corner frame plus an overlapping square in 0
        // to 100 units, turned into an outline by a 30-unit stroke.
        juce::Path fullscreen;
        fullscreen.startNewSubPath (45.0f, 100.0f);
        fullscreen.lineTo (0.0f, 100.0f);
        fullscreen.lineTo (0.0f, 0.0f);
        fullscreen.lineTo (100.0f, 0.0f);
        fullscreen.lineTo (100.0f, 45.0f);
        fullscreen.addRectangle (45.0f, 45.0f, 100.0f, 100.0f);
        juce::PathStrokeType (30.0f).createStrokedPath (fullscreen, fullscreen);

        return new OrviskDocumentWindowButton ("maximise", textColor, shape, fullscreen);
    }

    // Other button types get no button from this look.
    return nullptr;
}
} // namespace Quenwave
