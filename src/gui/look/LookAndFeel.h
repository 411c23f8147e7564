#pragma once

#include "gui/look/LookAndFeel_V1.h"

namespace Quenwave
{
/** The program's look: the dark base look with the embedded faces for every font, a dark popup
    menu, and the top-bar drawing behind menu bars and toolbars. One is installed as the default
    look at start-up; views install their own subclasses where they need more.
*/
class LookAndFeel : public Vornel::LookAndFeel_V1
{
public:
    // The colour constants (backgroundColor, textColor, textActiveColor, textBoldColor,
    // highlightBackgroundColor) are those of the base look, reached through this class too.

    LookAndFeel();
    ~LookAndFeel() override;

    /** Bold fonts get the medium face, all others the light face. */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    /** The label's own height, in the medium face when its font is bold, else the light face. */
    juce::Font getLabelFont (juce::Label&) override;

    juce::Font getMenuBarFont (juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;
    juce::Font getPopupMenuFont() override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;

    void drawMenuBarBackground (juce::Graphics&, int width, int height, bool isMouseOverBar, juce::MenuBarComponent&) override;
    void paintToolbarBackground (juce::Graphics&, int width, int height, juce::Toolbar&) override;
    void paintToolbarButtonBackground (juce::Graphics&, int width, int height, bool isMouseOver, bool isMouseDown,
                                       juce::ToolbarItemComponent&) override;

    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    void drawTableHeaderBackground (juce::Graphics&, juce::TableHeaderComponent&) override;

    /** "minimise", "maximise" and "close" buttons drawn as circles in the window's colour. */
    juce::Button* createDocumentWindowButton (int buttonType) override;

private:
    void drawTopbar (juce::Graphics&, int width, int height);

    std::unique_ptr<juce::Drawable> topbar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
};
} // namespace Quenwave
