/*
 * Defines the Vornel base look: the shared colour constants, a colour table set in the
 * constructor, and drawing overrides on top of the framework's V3 look. Buttons and combo-box
 * buttons share one recipe. Saturation is raised with keyboard focus and alpha lowered when
 * disabled, contrast is raised when hovered or pressed, and the result is filled with a vertical
 * gradient from lighter to darker. Subclasses such as the program's look set some of the same
 * colour ids again after this constructor runs, and theirs win.
 */
#include "gui/look/LookAndFeel_V1.h"

namespace Vornel
{
const juce::Colour LookAndFeel_V1::vornelBlue{ 0xff4765a0 };
const juce::Colour LookAndFeel_V1::backgroundColor{ 0xff16191a };
const juce::Colour LookAndFeel_V1::contentBackgroundColor{ 0xff212125 };
const juce::Colour LookAndFeel_V1::widgetBackgroundColor{ 0xff3b3b3b };
const juce::Colour LookAndFeel_V1::textColor{ 0xffcccccc };
const juce::Colour LookAndFeel_V1::textActiveColor{ 0xffe5e5e5 };
const juce::Colour LookAndFeel_V1::textBoldColor{ 0xffe4e4e4 };
// Derived from the text colour rather than written out, then darkened and made 60% opaque, so what
// lies behind a selection still shows through.
const juce::Colour LookAndFeel_V1::highlightBackgroundColor{ juce::Colour (0xffcccccc).darker (0.6000006f).withAlpha (0.6f) };

LookAndFeel_V1::LookAndFeel_V1()
{
    using namespace juce;

    setColour (TextButton::buttonColourId, Colour (0xff525252));
    setColour (TextButton::buttonOnColourId, Colour (0xff525252));
    setColour (TextButton::textColourOffId, Colours::white);
    setColour (TextButton::textColourOnId, Colours::white);

    setColour (PopupMenu::backgroundColourId, Colour (0xfff0f0f0));
    setColour (PopupMenu::textColourId, Colour (0xff1d1d1e));
    setColour (PopupMenu::headerTextColourId, Colour (0xff1d1d1e));
    setColour (PopupMenu::highlightedBackgroundColourId, vornelBlue);
    setColour (PopupMenu::highlightedTextColourId, Colour (0xfff0f0f0));

    setColour (ComboBox::backgroundColourId, Colours::black);
    setColour (ComboBox::outlineColourId, Colours::black.brighter (0.2f));
    setColour (ComboBox::buttonColourId, Colours::black.brighter (0.2f));
    setColour (ComboBox::textColourId, Colour (0xffe5e5e5));
    setColour (ComboBox::arrowColourId, Colour (0xffcccccc));

    // Transparent, so lists and trees show whatever their parent paints behind them.
    setColour (ListBox::backgroundColourId, Colours::transparentBlack);
    setColour (ListBox::textColourId, textColor);

    setColour (TextEditor::backgroundColourId, backgroundColor);
    setColour (TextEditor::highlightColourId, highlightBackgroundColor);
    // A full contrast picks black or white, whichever lies further from textColor, so selected
    // text stands apart from normal text.
    setColour (TextEditor::highlightedTextColourId, textColor.contrasting (1.0f));
    setColour (TextEditor::textColourId, textColor);

    setColour (Toolbar::backgroundColourId, backgroundColor.brighter (0.05f));
    // Pressed toolbar buttons turn lighter and hovered ones slightly darker than the toolbar's own
    // background.
    setColour (Toolbar::buttonMouseDownBackgroundColourId, backgroundColor.brighter (0.1f));
    setColour (Toolbar::buttonMouseOverBackgroundColourId, backgroundColor.darker (0.046f));

    setColour (AlertWindow::backgroundColourId, backgroundColor);
    setColour (AlertWindow::textColourId, textColor);
    setColour (Label::textColourId, textColor);
    setColour (FileSearchPathListComponent::backgroundColourId, backgroundColor);

    setColour (TreeView::backgroundColourId, Colours::transparentBlack);
    setColour (TreeView::linesColourId, textColor);
    setColour (TreeView::dragAndDropIndicatorColourId, Colours::orange.darker (0.4f));
    setColour (TreeView::selectedItemBackgroundColourId, highlightBackgroundColor);
}

LookAndFeel_V1::~LookAndFeel_V1() = default;

void LookAndFeel_V1::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Focus on the button or any of its children raises saturation by 1.3, against 0.9 otherwise;
    // disabled buttons drop to half alpha.
    auto baseColour = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f)
                          .withMultipliedAlpha (button.isEnabled() ? 0.9f : 0.5f);

    // Pressing wins over hovering: contrast is 0.2 when down and 0.1 when only highlighted.
    if (shouldDrawButtonAsDown || shouldDrawButtonAsHighlighted)
        baseColour = baseColour.contrasting (shouldDrawButtonAsDown ? 0.2f : 0.1f);

    const auto width = (float) button.getWidth();
    const auto height = (float) button.getHeight();

    // A button with no area has nothing to draw.
    if (width <= 0.0f || height <= 0.0f)
        return;

    const bool flatOnLeft = button.isConnectedOnLeft();
    const bool flatOnRight = button.isConnectedOnRight();
    const bool flatOnTop = button.isConnectedOnTop();
    const bool flatOnBottom = button.isConnectedOnBottom();

    juce::Path outline;
    // A corner stays rounded only when neither of its two edges is connected; for example, a
    // button connected on the left keeps only its top-right and bottom-right corners round.
    outline.addRoundedRectangle (0.0f, 0.0f, width, height, 2.0f, 2.0f,
                                 ! (flatOnLeft || flatOnTop), ! (flatOnRight || flatOnTop),
                                 ! (flatOnLeft || flatOnBottom), ! (flatOnRight || flatOnBottom));

    g.setGradientFill (juce::ColourGradient::vertical (baseColour.brighter (0.2f), 0.0f, baseColour.darker (0.25f), height));
    g.fillPath (outline);
}

void LookAndFeel_V1::drawComboBox (juce::Graphics& g, int width, int height, bool isMouseButtonDown,
                                   int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    g.fillAll (box.findColour (juce::ComboBox::backgroundColourId));

    // A focused, enabled box gets a 2-pixel border in the button colour; otherwise it gets a
    // 1-pixel outline.
    if (box.isEnabled() && box.hasKeyboardFocus (false))
    {
        g.setColour (box.findColour (juce::ComboBox::buttonColourId));
        g.drawRect (0, 0, width, height, 2);
    }
    else
    {
        g.setColour (box.findColour (juce::ComboBox::outlineColourId));
        g.drawRect (0, 0, width, height);
    }

    // The button shrinks more while pressed than at rest: a 20-pixel-wide button becomes 17.6
    // pixels pressed and 19 at rest; disabled boxes use 0.3.
    const float inset = box.isEnabled() ? (isMouseButtonDown ? 1.2f : 0.5f) : 0.3f;
    const auto button = juce::Rectangle<int> (buttonX, buttonY, buttonW, buttonH).toFloat().reduced (inset);

    // The inset can leave a tiny button area empty, and then no fill is drawn.
    if (! button.isEmpty())
    {
        auto colour = box.findColour (juce::ComboBox::buttonColourId)
                          .withMultipliedSaturation (box.hasKeyboardFocus (true) ? 1.3f : 0.9f)
                          .withMultipliedAlpha (box.isEnabled() ? 0.9f : 0.5f);

        if (isMouseButtonDown)
            colour = colour.contrasting (0.2f);

        g.setGradientFill (juce::ColourGradient::vertical (colour.brighter (0.2f), button.getY(), colour.darker (0.25f), button.getBottom()));
        g.fillRoundedRectangle (button, 2.0f);
    }

    // Disabled boxes show no arrows. The arrows use the full button area, not the inset one.
    if (box.isEnabled())
    {
        const auto x = (float) buttonX, y = (float) buttonY, w = (float) buttonW, h = (float) buttonH;

        juce::Path arrows;
        // The two triangles point away from each other: one points up from 25% to 45% of the
        // height, the other down from 75% to 55%. Each spans 30% to 70% of the width, leaving a
        // 10% gap between them.
        arrows.addTriangle (x + w * 0.5f, y + h * 0.25f, x + w * 0.7f, y + h * 0.45f, x + w * 0.3f, y + h * 0.45f);
        arrows.addTriangle (x + w * 0.5f, y + h * 0.75f, x + w * 0.7f, y + h * 0.55f, x + w * 0.3f, y + h * 0.55f);

        g.setColour (box.findColour (juce::ComboBox::arrowColourId));
        g.fillPath (arrows);
    }
}

void LookAndFeel_V1::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

void LookAndFeel_V1::drawMenuBarItem (juce::Graphics& g, int width, int height, int itemIndex, const juce::String& itemText,
                                      bool, bool, bool, juce::MenuBarComponent& menuBar)
{
    // Every item is drawn alike, in textBoldColor at 90% opacity on one centred line, whatever its
    // hover or open state.
    g.setColour (textBoldColor);
    g.setOpacity (0.9f);
    g.setFont (getMenuBarFont (menuBar, itemIndex, itemText));
    g.drawFittedText (itemText, 0, 0, width, height, juce::Justification::centred, 1);
}

void LookAndFeel_V1::drawStretchableLayoutResizerBar (juce::Graphics& g, int, int, bool,
                                                      bool isMouseOver, bool isMouseDragging)
{
    // Idle resizer bars paint nothing, so they stay invisible over what lies behind them.
    if (isMouseOver || isMouseDragging)
        g.fillAll (vornelBlue.withAlpha (0.4f));
}

int LookAndFeel_V1::getTabButtonSpaceAroundImage()
{
    return 1;
}

void LookAndFeel_V1::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    {
        // The framework's tab: the fill (flat when chosen, else shaded towards the content)
        // and the text. It leaves a transform behind, hence the saved state.
        juce::Graphics::ScopedSaveState state (g);
        LookAndFeel_V3::drawTabButton (button, g, isMouseOver, isMouseDown);
    }

    // Edges in the tab's own colour made to stand out, on every side but the content's.
    g.setColour (button.getTabBackgroundColour().contrasting (0.3f));

    const auto o = button.getTabbedButtonBar().getOrientation();
    // Each edge is cut off r as it is drawn, so later edges do not overlap the ones before. For
    // example, TabsAtTop draws the top edge, then left and right edges that start below it, and no
    // bottom edge.
    auto r = button.getActiveArea();

    if (o != juce::TabbedButtonBar::TabsAtBottom)
        g.fillRect (r.removeFromTop (1));
    if (o != juce::TabbedButtonBar::TabsAtTop)
        g.fillRect (r.removeFromBottom (1));
    if (o != juce::TabbedButtonBar::TabsAtRight)
        g.fillRect (r.removeFromLeft (1));
    if (o != juce::TabbedButtonBar::TabsAtLeft)
        g.fillRect (r.removeFromRight (1));
}

void LookAndFeel_V1::drawConcertinaPanelHeader (juce::Graphics& g, const juce::Rectangle<int>& area, bool isMouseOver,
                                                bool, juce::ConcertinaPanel&, juce::Component& panel)
{
    // Hovering doubles the alpha at the top of the gradient, from 0.2 to 0.4.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (isMouseOver ? 0.4f : 0.2f), (float) area.getY(),
                                                       juce::Colours::darkgrey.withAlpha (0.2f), (float) area.getBottom()));
    g.fillAll();

    g.setColour (juce::Colours::black.withAlpha (0.04f));
    g.fillRect (area.withHeight (1));
    g.fillRect (area.withTop (area.getBottom() - 1));

    g.setColour (juce::Colours::black);
    // The name is bold at 60% of the header's height: a 20-pixel header gets a 12-pixel font,
    // drawn from x = 4 in a width 6 pixels less than the area's.
    g.setFont (juce::Font ((float) area.getHeight() * 0.6f).boldened());
    g.drawFittedText (panel.getName(), 4, 0, area.getWidth() - 6, area.getHeight(), juce::Justification::centredLeft, 1);
}
} // namespace Vornel
