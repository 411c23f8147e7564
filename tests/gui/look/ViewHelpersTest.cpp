/*
 * Tests the view helper functions. It covers finding the enclosing BaseViewComponent and, through
 * it, the application controller, command manager and settings. It also covers drawing plain,
 * vertical and table text rows, drawing the fixed-tab frame around a title, and applying label
 * fonts and colours to a component's children. Page is a bare component that gains the
 * ViewHelperMixin lookups. background is the dark colour the row tests paint beneath the text. The
 * controller lookups are tested twice: once with no controller at all, and once under AppFixture,
 * whose controller and world are used after build().
 */
#include "app/BaseViewComponent.h"
#include "app/CommandManager.h"
#include "AppFixture.h"
#include "gui/look/LookAndFeel.h"
#include "gui/look/Resources.h"
#include "gui/look/ViewHelperMixin.h"
#include "gui/look/ViewHelpers.h"
#include "LookTestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct Page : juce::Component, ViewHelperMixin
{
};

const juce::Colour background (0xff16191a);
} // namespace

TEST (ViewHelpers, FindsTheViewAboveAComponent)
{
    BaseViewComponent view;
    juce::Component panel, inner;
    view.addAndMakeVisible (panel);
    panel.addAndMakeVisible (inner);

    // Lookup walks up from the component, and a view counts as its own view. An unparented
    // component, or null, gives null.
    EXPECT_EQ (&view, ViewHelpers::findViewFor (&inner));
    EXPECT_EQ (&view, ViewHelpers::findViewFor (&view));

    juce::Component outside;
    EXPECT_EQ (nullptr, ViewHelpers::findViewFor (&outside));
    EXPECT_EQ (nullptr, ViewHelpers::findViewFor (nullptr));

    // Outside a view, or in a view without a controller, there is nothing to call.
    for (auto* c : { &outside, &inner })
    {
        EXPECT_EQ (nullptr, ViewHelpers::findApplicationController (c));
        EXPECT_EQ (nullptr, ViewHelpers::findCommandManagerFor (c));
    }

    // A page with no parent view finds neither a controller nor settings.
    Page page;
    EXPECT_EQ (nullptr, page.getApplicationController());
    EXPECT_EQ (nullptr, page.getSettings());
}

// An empty subclass, so these tests get their own fixture name while reusing AppFixture's setup.
class ViewHelpersWithController : public AppFixture
{
};

TEST_F (ViewHelpersWithController, ReachTheControllerThroughTheView)
{
    build();
    // The view is built with the fixture's controller, and the page sits under it so that the
    // lookups have a view to reach.
    BaseViewComponent view (controller.get());
    Page page;
    view.addAndMakeVisible (page);

    EXPECT_EQ (controller.get(), ViewHelpers::findApplicationController (&page));
    EXPECT_EQ (controller->getCommandManager(), ViewHelpers::findCommandManagerFor (&page));
    EXPECT_NE (nullptr, ViewHelpers::findCommandManagerFor (&page));
    EXPECT_EQ (controller.get(), page.getApplicationController());
    // Settings are compared by address against the world's own settings object.
    EXPECT_EQ (&world->getSettings(), page.getSettings());
}

TEST (ViewHelpers, SelectedTextRowIsBlackOnADimmedBand)
{
    auto row = [] (bool selected)
    {
        return looktest::paintInto (
            120, 20, [&] (juce::Graphics& g)
            { ViewHelpers::drawBasicTextRow ("MMMMMM", g, 120, 20, selected, 10); },
            background);
    };

    const auto selected = row (true);
    // The expected band colour is the background mixed 60 percent of the way toward the grey
    // 0xff7f7f7f. It is compared at (118, 1), near the top right corner.
    const auto band = background.interpolatedWith (juce::Colour (0xff7f7f7f), 0.6f);
    const auto corner = selected.getPixelAt (118, 1);
    EXPECT_NEAR (band.getRed(), corner.getRed(), 2);
    EXPECT_NEAR (band.getBlue(), corner.getBlue(), 2);

    // Right of the indent the darkest pixel is near black. Left of x 10 nothing is darker than
    // 0.2, so no text ink falls before the indent of 10.
    const auto [darkest, brightest] = looktest::darkestAndBrightest (selected, { 10, 0, 110, 20 });
    EXPECT_LT (darkest.getPerceivedBrightness(), 0.05f) << "black text";
    EXPECT_TRUE (looktest::darkestAndBrightest (selected, { 0, 0, 10, 20 }).first.getPerceivedBrightness() > 0.2f)
        << "the text starts at the indent";

    const auto plain = row (false);
    EXPECT_EQ (background, plain.getPixelAt (118, 1));
    // An unselected row leaves the background untouched at the same corner pixel. Its brightest
    // text pixel has red near 0xcc.
    EXPECT_NEAR (0xcc, looktest::darkestAndBrightest (plain, { 10, 0, 110, 20 }).second.getRed(), 3) << "text in the text colour";
}

TEST (ViewHelpers, VerticalTextRowReadsDownTheColumn)
{
    const auto column = looktest::paintInto (
        20, 150, [&] (juce::Graphics& g)
        { ViewHelpers::drawVerticalTextRow ("MMMMMM", g, 20, 150, true); },
        background);

    // The band covers the whole column; the text starts 40 pixels down.
    const auto band = background.interpolatedWith (juce::Colour (0xff7f7f7f), 0.6f);
    for (auto p : { juce::Point<int> (0, 0), juce::Point<int> (19, 0), juce::Point<int> (0, 149), juce::Point<int> (19, 149) })
        EXPECT_NEAR (band.getRed(), column.getPixelAt (p.x, p.y).getRed(), 2) << p.toString();

    // The top 40 pixels hold nothing darker than 0.2, while the area from y 40 down reaches below
    // 0.05, so the black text begins at 40.
    EXPECT_GT (looktest::darkestAndBrightest (column, { 0, 0, 20, 40 }).first.getPerceivedBrightness(), 0.2f);
    EXPECT_LT (looktest::darkestAndBrightest (column, { 0, 40, 20, 110 }).first.getPerceivedBrightness(), 0.05f);
}

// The text is far wider than the 110 pixels left after the indent. The 10 pixels left of the
// indent must still stay transparent, while the rest shows ink.
TEST (ViewHelpers, BasicTableCellKeepsLeftOfItsIndentClear)
{
    const auto cell = looktest::paintInto (120, 26, [&] (juce::Graphics& g)
                                           {
        g.setFont (Resources::getNormalFont());
        ViewHelpers::drawBasicTableCell (g, "A rather long channel name that does not fit", 120, 26, 10, juce::Justification::centredLeft); });

    EXPECT_TRUE (looktest::isBlank (cell, { 0, 0, 10, 26 }));
    EXPECT_FALSE (looktest::isBlank (cell, { 10, 0, 110, 26 }));
}

TEST (ViewHelpers, FixedTabFrameIsClosedAroundTitleAndContent)
{
    juce::Component page, title;
    page.setSize (480, 300);
    title.setBounds (8, 16, 150, 24);
    page.addAndMakeVisible (title);

    const int height = 120;
    const auto frame = looktest::paintInto (480, 300, [&] (juce::Graphics& g)
                                            { ViewHelpers::drawFixedTabAround2 (g, title, height); });

    // From 4 above the title down to 4 below the height, 2 left of it, half the picture wide.
    const auto width = Resources::getImage ("fixed_tab").getWidth() / 2;
    // Worked example: with the title at (8, 16) and a height of 120, the frame starts at (6, 12)
    // and is 128 tall. Its bottom at 140 is the title top 16 plus 120 plus 4.
    const juce::Rectangle<int> expected (6, 12, width, height + 8);
    EXPECT_TRUE (looktest::isBlank (frame, { 0, 0, 480, 12 }));
    EXPECT_TRUE (looktest::isBlank (frame, { 0, expected.getBottom(), 480, 300 }));
    EXPECT_TRUE (looktest::isBlank (frame, { expected.getRight(), 0, 480, 300 }));

    // Only the left column is checked, from 4 pixels inside the top to 4 inside the bottom. Each
    // pixel must have alpha above 200.
    for (int y = expected.getY() + 4; y < expected.getBottom() - 4; ++y)
        EXPECT_GT (frame.getPixelAt (expected.getX(), y).getAlpha(), 200) << "left edge open at " << y;

    // A height below 1 takes the picture's own.
    const auto own = looktest::paintInto (480, 300, [&] (juce::Graphics& g)
                                          { ViewHelpers::drawFixedTabAround2 (g, title, 0); });
    const auto ownHeight = Resources::getImage ("fixed_tab").getHeight() / 2;
    // With a height of 0, the 4-pixel band just below 16 plus the picture's half height has ink,
    // and everything further down is blank.
    EXPECT_FALSE (looktest::isBlank (own, { 0, 16 + ownHeight, 480, 4 }));
    EXPECT_TRUE (looktest::isBlank (own, { 0, 16 + ownHeight + 4, 480, 100 }));
}

TEST (ViewHelpers, LabelFontsAndColours)
{
    juce::Component page, group;
    juce::Label direct, nested;
    juce::ToggleButton toggle, nestedToggle;
    page.addAndMakeVisible (direct);
    page.addAndMakeVisible (toggle);
    page.addAndMakeVisible (group);
    group.addAndMakeVisible (nested);
    group.addAndMakeVisible (nestedToggle);

    const auto startFont = juce::Font (14.0f, juce::Font::bold);
    direct.setFont (startFont);
    nested.setFont (startFont);

    // Without recursion, only the direct child label gets the normal font, and the nested label
    // keeps its bold 14.
    ViewHelpers::setLabelFontsFor (&page, false);
    EXPECT_EQ (Resources::getNormalFont(), direct.getFont());
    EXPECT_EQ (startFont, nested.getFont()) << "only direct children without recursion";

    ViewHelpers::setLabelFontsFor (&page, true);
    EXPECT_EQ (Resources::getNormalFont(), nested.getFont());

    const juce::Colour labelColour (0xffebebeb);
    // Labels get 0xffebebeb and toggle text gets that colour 15 percent darker. Without recursion,
    // the nested label has no text colour set at all.
    ViewHelpers::setLabelColorsFor (&page, false);
    EXPECT_EQ (labelColour, direct.findColour (juce::Label::textColourId));
    EXPECT_EQ (labelColour.darker (0.15f), toggle.findColour (juce::ToggleButton::textColourId));
    EXPECT_FALSE (nested.isColourSpecified (juce::Label::textColourId));

    ViewHelpers::setLabelColorsFor (&page, true);
    EXPECT_EQ (labelColour, nested.findColour (juce::Label::textColourId));
    EXPECT_EQ (labelColour.darker (0.15f), nestedToggle.findColour (juce::ToggleButton::textColourId));

    // A null component is passed to both setters; the test only requires that they return.
    ViewHelpers::setLabelFontsFor (nullptr, true);
    ViewHelpers::setLabelColorsFor (nullptr, true);
}
