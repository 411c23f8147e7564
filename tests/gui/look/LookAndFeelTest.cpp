/*
 * Tests the program's two look-and-feel classes and its table look. It checks exact derived colour
 * values and which embedded typefaces labels, combo boxes, menus and plain fonts get. It also
 * checks, pixel by pixel, how table headers, toolbar buttons and window buttons are drawn.
 */
#include "gui/look/LookAndFeel.h"
#include "gui/look/Resources.h"
#include "gui/look/TableBase.h"
#include "LookTestSupport.h"

#include <gtest/gtest.h>

TEST (LookAndFeel, DerivedColours)
{
    // Colours given as operations on the base colours, with the values they must come to.
    Vornel::LookAndFeel_V1 v1;
    Quenwave::LookAndFeel look;

    struct Case
    {
        juce::LookAndFeel* lf;
        int colourId;
        juce::uint32 expected;
    };

    // Each case pairs a look-and-feel with a colour id and the exact ARGB value findColour must
    // return.
    const Case cases[] = {
        { &v1, juce::ComboBox::outlineColourId, 0xff2a2a2a },
        { &v1, juce::Toolbar::backgroundColourId, 0xff212324 },
        { &v1, juce::Toolbar::buttonMouseDownBackgroundColourId, 0xff2b2d2e },
        { &v1, juce::Toolbar::buttonMouseOverBackgroundColourId, 0xff151718 },
        { &v1, juce::TreeView::dragAndDropIndicatorColourId, 0xffb67500 },
        { &v1, juce::TreeView::selectedItemBackgroundColourId, 0x997f7f7f },
        { &v1, juce::TextEditor::highlightedTextColourId, 0xff000000 },
        { &v1, juce::PopupMenu::highlightedBackgroundColourId, 0xff4765a0 },
        { &look, juce::PopupMenu::backgroundColourId, 0xff0f1112 },
        { &look, juce::PopupMenu::textColourId, 0xd6cccccc },
        { &look, juce::PopupMenu::headerTextColourId, 0xd6d4d4d4 },
        { &look, juce::PopupMenu::highlightedBackgroundColourId, 0xff0f1112 },
        { &look, juce::PopupMenu::highlightedTextColourId, 0xffa3a3a3 },
        { &look, juce::Toolbar::backgroundColourId, 0xff212324 },
        { &look, juce::TextEditor::highlightColourId, 0x997f7f7f },
    };

    for (const auto& c : cases)
        EXPECT_EQ (juce::Colour (c.expected), c.lf->findColour (c.colourId)) << std::hex << c.colourId;

    EXPECT_EQ (juce::Colour (0x997f7f7f), Quenwave::LookAndFeel::highlightBackgroundColor);
    EXPECT_EQ (juce::Colour (0x997f7f7f), Vornel::LookAndFeel_V1::highlightBackgroundColor);

    TableLookAndFeel table;
    // The table look supplies its own list background colour.
    EXPECT_EQ (juce::Colour (0x00ffffff), table.findColour (juce::ListBox::backgroundColourId));
}

TEST (LookAndFeel, LabelsKeepTheirHeightInTheEmbeddedFaces)
{
    Quenwave::LookAndFeel look;

    struct Case
    {
        juce::Font font;
        juce::Typeface::Ptr expectedFace;
    };

    // Bold fonts map to the medium face and every other style, italic included, to the light face,
    // with the label's own height kept.
    const Case cases[] = {
        { juce::Font (17.0f, juce::Font::bold), Resources::getMediumTypeface() },
        { juce::Font (13.0f), Resources::getLightTypeface() },
        { juce::Font (12.0f, juce::Font::italic), Resources::getLightTypeface() },
        { Resources::getBoldFont().withHeight (15.0f), Resources::getMediumTypeface() },
        { Resources::getNormalFont(), Resources::getLightTypeface() },
    };

    for (const auto& c : cases)
    {
        juce::Label label;
        label.setFont (c.font);
        const auto font = look.getLabelFont (label);
        EXPECT_EQ (c.expectedFace->getStyle(), font.getTypefaceStyle()) << c.font.toString();
        // Comparing typeface pointers demands the same embedded instance, not just a matching
        // style name.
        EXPECT_EQ (c.expectedFace.get(), font.getTypefacePtr().get()) << c.font.toString();
        EXPECT_FLOAT_EQ (c.font.getHeight(), font.getHeight()) << c.font.toString();
    }
}

TEST (LookAndFeel, EveryFontIsServedFromTheEmbeddedFaces)
{
    Quenwave::LookAndFeel look;
    EXPECT_EQ (Resources::getMediumTypeface().get(), look.getTypefaceForFont (juce::Font (14.0f, juce::Font::bold)).get());
    EXPECT_EQ (Resources::getLightTypeface().get(), look.getTypefaceForFont (juce::Font (14.0f)).get());

    juce::ComboBox box;
    const auto normal = Resources::getNormalFont();
    EXPECT_EQ (normal, look.getComboBoxFont (box));
    EXPECT_EQ (normal, look.getPopupMenuFont());

    // Installed as the default look, it decides the face of plain fonts everywhere.
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
    EXPECT_EQ (Resources::getLightTypeface().get(), juce::Font (11.0f).getTypefacePtr().get());
    EXPECT_EQ (Resources::getMediumTypeface().get(), juce::Font (11.0f, juce::Font::bold).getTypefacePtr().get());
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();
}

TEST (LookAndFeel, ComboBoxTextAndPopupItems)
{
    Quenwave::LookAndFeel look;

    juce::ComboBox box;
    box.setSize (180, 38);
    juce::Label label;
    look.positionComboBoxText (box, label);
    // The label is placed inset inside the 180 by 38 box.
    EXPECT_EQ (juce::Rectangle<int> (10, 2, 148, 34), label.getBounds());

    int width = 0, height = 0;
    // The standard height passed in is 30, but the item height must come out as 20.
    look.getIdealPopupMenuItemSize ("Plugin Host", false, 30, width, height);
    EXPECT_EQ (20, height);
    EXPECT_GT (width, 0);

    // A separator with empty text.
    look.getIdealPopupMenuItemSize ({}, true, 30, width, height);
    EXPECT_EQ (15, height) << "separators keep the framework's size";
}

TEST (LookAndFeel, TableHeaderIsOnlyALineAlongItsBottom)
{
    Quenwave::LookAndFeel look;
    juce::TableHeaderComponent header;
    header.setSize (120, 24);

    const auto drawn = looktest::paintInto (120, 24, [&] (juce::Graphics& g)
                                            { look.drawTableHeaderBackground (g, header); });
    // The top 22 rows stay blank; only the bottom two rows carry the line.
    EXPECT_TRUE (looktest::isBlank (drawn, { 0, 0, 120, 22 }));
    EXPECT_EQ (juce::Colour (0xff666666), drawn.getPixelAt (0, 22));
    EXPECT_EQ (juce::Colour (0xff666666), drawn.getPixelAt (119, 23));
}

TEST (LookAndFeel, ToolbarButtonsShowOnlyWhenTouched)
{
    Quenwave::LookAndFeel look;
    juce::ToolbarButton item (1, "Bypass", nullptr, nullptr);
    item.setLookAndFeel (&look);

    auto paint = [&] (bool over, bool down)
    {
        return looktest::paintInto (40, 24, [&] (juce::Graphics& g)
                                    { look.paintToolbarButtonBackground (g, 40, 24, over, down, item); });
    };

    // With neither hover nor press, nothing is drawn.
    EXPECT_TRUE (looktest::isBlank (paint (false, false), { 0, 0, 40, 24 }));

    const auto down = paint (true, true);
    // A pressed button is filled with two-pixel blank margins at top and bottom.
    EXPECT_EQ (juce::Colour (0xff2b2d2e), down.getPixelAt (20, 2));
    EXPECT_TRUE (looktest::isBlank (down, { 0, 0, 40, 2 }));
    EXPECT_TRUE (looktest::isBlank (down, { 0, 22, 40, 2 }));

    // Hover alone uses a different fill colour.
    EXPECT_EQ (juce::Colour (0xff151718), paint (true, false).getPixelAt (20, 12));
    item.setLookAndFeel (nullptr);
}

TEST (LookAndFeel, DocumentWindowButtons)
{
    Quenwave::LookAndFeel look;

    struct Case
    {
        int type;
        const char* name;
    };

    for (const auto& c : { Case{ juce::DocumentWindow::minimiseButton, "minimise" },
                           Case{ juce::DocumentWindow::maximiseButton, "maximise" },
                           Case{ juce::DocumentWindow::closeButton, "close" } })
    {
        // The returned raw pointer is owned by the caller, so a unique_ptr frees it on each pass
        // of the loop.
        std::unique_ptr<juce::Button> button (look.createDocumentWindowButton (c.type));
        ASSERT_NE (nullptr, button);
        EXPECT_EQ (juce::String (c.name), button->getName());

        button->setSize (20, 20);
        const auto drawn = looktest::snapshot (*button);
        EXPECT_TRUE (looktest::isBlank (drawn, { 0, 0, 3, 3 })) << "a circle, corners left clear";
        // The button has no window parent here.
        EXPECT_EQ (juce::Colours::grey, drawn.getPixelAt (10, 5)) << "outside a window the circle is grey";
    }

    // An unknown button type gives null.
    EXPECT_EQ (nullptr, std::unique_ptr<juce::Button> (look.createDocumentWindowButton (99)));
}

TEST (LookAndFeel, TablesUseTheTableLook)
{
    TableBase table ("table");
    // TableBase sets its own row height and installs the table look, so its list background colour
    // matches the table look's.
    EXPECT_EQ (26, table.getRowHeight());
    EXPECT_NE (nullptr, dynamic_cast<TableLookAndFeel*> (&table.getLookAndFeel()));
    EXPECT_EQ (juce::Colour (0x00ffffff), table.findColour (juce::ListBox::backgroundColourId));
}
