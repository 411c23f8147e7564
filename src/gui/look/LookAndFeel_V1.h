/*
 * Declares the Vornel base look: a palette of shared colour constants and overrides of the
 * framework's V3 look wherever it draws differently.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Vornel
{
/** The dark base look of the mixer and host views, on top of the framework's V3 look: flat grey
    buttons, black combo boxes, light popup menus with a blue highlight, blue resizer bars.
*/
class LookAndFeel_V1 : public juce::LookAndFeel_V3
{
public:
    // These form a shared palette, reachable as LookAndFeel_V1 members or through any subclass;
    // the constructor feeds several of them into the colour table.
    static const juce::Colour vornelBlue;
    static const juce::Colour backgroundColor;
    static const juce::Colour contentBackgroundColor;
    static const juce::Colour widgetBackgroundColor;
    static const juce::Colour textColor;
    static const juce::Colour textActiveColor;
    static const juce::Colour textBoldColor;
    static const juce::Colour highlightBackgroundColor;

    // Fills the colour table; a subclass that sets the same ids after this constructor replaces
    // them.
    LookAndFeel_V1();
    ~LookAndFeel_V1() override;

    // The passed colour is only a base: the final fill also depends on focus, enabled state, hover
    // and press.
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isMouseButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;

    void drawMenuBarItem (juce::Graphics&, int width, int height, int itemIndex, const juce::String& itemText,
                          bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar, juce::MenuBarComponent&) override;

    void drawStretchableLayoutResizerBar (juce::Graphics&, int w, int h, bool isVerticalBar,
                                          bool isMouseOver, bool isMouseDragging) override;

    // Returns 1, so a tab's image keeps one pixel of space around it.
    int getTabButtonSpaceAroundImage() override;
    // Draws the framework's tab first, then edges in a colour that contrasts with the tab's own.
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;

    void drawConcertinaPanelHeader (juce::Graphics&, const juce::Rectangle<int>& area, bool isMouseOver,
                                    bool isMouseDown, juce::ConcertinaPanel&, juce::Component& panel) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel_V1)
};
} // namespace Vornel
