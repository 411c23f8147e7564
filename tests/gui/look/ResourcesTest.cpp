/*
 * Checks the picture, font, drawable and icon lookups the views rely on. The tests cover several
 * rules: every named picture loads with even pixel dimensions, and some pictures map to the
 * on-screen sizes the layouts assume. An unknown name gives a null image that draws nothing, and
 * repeated lookups share decoded pixels. The typefaces are loaded once and feed the three standard
 * fonts, SVG parsing rejects non-SVG text, and the icon set holds one non-empty path per id. Each
 * test stands alone and calls the static Resources functions and getIcons directly.
 */
#include "gui/look/Icons.h"
#include "gui/look/Resources.h"
#include "LookTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Every picture the views name.
const char* const pictureNames[] = {
    "button_0db_in", "button_0db_out", "button_m_in", "button_m_out", "button_med_in", "button_med_out",
    "button_no_text_in", "button_no_text_out", "dropdown_box", "fixed_tab", "grid_button_in", "grid_button_on",
    "grid_button_out", "orvisk_logo", "line_long_hrz", "line_long_vrt", "line_short_hrz", "line_short_vrt",
    "link_button_in", "link_button_out", "menu_button_off", "menu_button_on", "meter_off_hrz", "meter_off_vrt",
    "meter_on_hrz", "meter_on_vrt", "meterbar_green_hrz", "meterbar_green_vrt", "meterbar_red_hrz",
    "meterbar_red_vrt", "meterbar_yellow_hrz", "meterbar_yellow_vrt", "slider_knob", "slider_slots",
    "slider_slots_zero", "switching_tabs_hardware_inputs", "switching_tabs_software_outputs",
    "tab_hardware_outputs", "topbar_asio_off", "topbar_asio_on", "topbar_blank_off", "topbar_blank_on",
    "topbar_combo_active", "topbar_combo_inactive", "topbar_devices_off", "topbar_devices_on", "topbar_info_off",
    "topbar_info_on", "topbar_mixer_off", "topbar_mixer_on", "topbar_settings_off", "topbar_settings_on"
};
} // namespace

// Pictures are shown at half their pixel size, so an odd width or height would not halve to a
// whole screen pixel. The ASSERT ends the test at the first missing picture, so the size checks
// never run on a null image.
TEST (Resources, EveryPictureExistsWithEvenPixelSize)
{
    for (auto* name : pictureNames)
    {
        const auto picture = Resources::getImage (name);
        ASSERT_TRUE (picture.isValid()) << name;
        EXPECT_EQ (0, picture.getWidth() % 2) << name;
        EXPECT_EQ (0, picture.getHeight() % 2) << name;
    }
}

TEST (Resources, PicturesFitThePlacesTheViewsGiveThem)
{
    // Screen sizes the layouts depend on: a bigger picture would be cut off or misplaced.
    struct Case
    {
        const char* name;
        int width, height; // on screen: half the pixel size (the top-bar tabs: pixel size / 1.93)
        bool topBarTab;
    };

    const Case cases[] = {
        { "meter_on_vrt", 14, 136, false }, // 2 pixels per screen pixel along a 136 bar
        { "meter_off_vrt", 14, 136, false },
        { "meter_on_hrz", 136, 14, false },
        { "slider_knob", 14, 24, false },    // as wide as the 14-pixel fader
        { "grid_button_on", 22, 20, false }, // fits the 22 x 21 update toggle and 42 x 31 cells
        { "grid_button_out", 22, 20, false },
        { "topbar_mixer_on", 64, 38, true }, // five tabs and the 180-wide selector in 484
        { "menu_button_on", 40, 38, true },
        { "topbar_combo_active", 180, 38, false },
        { "fixed_tab", 464, 100, false },
    };

    for (const auto& c : cases)
    {
        const auto picture = Resources::getImage (c.name);
        // Worked example: a top-bar tab picture 124 pixels wide would give round(124 / 1.93) =
        // round(64.25) = 64, the mixer tab's width. Other pictures use integer halving, so 28
        // pixels become 14.
        const auto w = c.topBarTab ? juce::roundToInt (picture.getWidth() / 1.93) : picture.getWidth() / 2;
        const auto h = c.topBarTab ? juce::roundToInt (picture.getHeight() / 1.93) : picture.getHeight() / 2;
        EXPECT_EQ (c.width, w) << c.name;
        EXPECT_EQ (c.height, h) << c.name;
    }
}

// Both forms of drawImage are tried on the null image. The 20 by 20 canvas starts transparent and
// must still have zero alpha everywhere afterwards.
TEST (Resources, UnknownPictureIsNullAndDrawsNothing)
{
    const auto picture = Resources::getImage ("no_such_picture");
    EXPECT_TRUE (picture.isNull());

    const auto drawn = looktest::paintInto (20, 20, [&] (juce::Graphics& g)
                                            {
        g.drawImage (picture, 0, 0, 20, 20, 0, 0, 10, 10);
        g.drawImageAt (picture, 0, 0); });
    EXPECT_TRUE (looktest::isBlank (drawn, drawn.getBounds()));
}

TEST (Resources, PicturesAreDecodedOnce)
{
    const auto a = Resources::getImage ("slider_knob");
    const auto b = Resources::getImage ("slider_knob");
    // Equal pixel-data pointers show that the two lookups share one decoded image. Comparing pixel
    // values alone would also pass if the file were decoded twice.
    EXPECT_EQ (a.getPixelData(), b.getPixelData());
}

TEST (Resources, FontsUseTheEmbeddedFaces)
{
    const auto light = Resources::getLightTypeface();
    const auto roman = Resources::getRomanTypeface();
    const auto medium = Resources::getMediumTypeface();
    ASSERT_TRUE (light != nullptr);
    ASSERT_TRUE (roman != nullptr);
    ASSERT_TRUE (medium != nullptr);
    EXPECT_EQ (juce::String ("Light"), light->getStyle());
    EXPECT_EQ (juce::String ("Regular"), roman->getStyle());
    EXPECT_EQ (juce::String ("Medium"), medium->getStyle());

    // initializeFonts runs after the getters have already handed out faces. The light face pointer
    // must not change, so a later call does not replace faces that are already in use.
    Resources::initializeFonts();
    EXPECT_EQ (light.get(), Resources::getLightTypeface().get()) << "the faces are loaded once";

    struct Case
    {
        juce::Font font;
        juce::Typeface::Ptr face;
        float height;
    };

    const Case cases[] = {
        { Resources::getNormalFont(), light, 10.0f },
        { Resources::getBoldFont(), medium, 10.0f },
        { Resources::getLargeFont(), light, 12.0f },
    };

    for (const auto& c : cases)
    {
        // Each standard font must carry the very same typeface object, not just a matching style
        // name. The normal and large fonts use the light face at 10 and 12, and the bold font uses
        // the medium face at 10.
        EXPECT_EQ (c.face->getStyle(), c.font.getTypefaceStyle());
        EXPECT_EQ (c.face.get(), c.font.getTypefacePtr().get());
        EXPECT_FLOAT_EQ (c.height, c.font.getHeight());
    }

    EXPECT_FLOAT_EQ (10.0f, Resources::normalFontSize);
    EXPECT_TRUE (Resources::getText ("Roboto_LICENSE_txt").contains ("Apache License"));
}

TEST (Resources, Drawables)
{
    EXPECT_NE (nullptr, Resources::createBackgroundDrawable());
    EXPECT_NE (nullptr, Resources::createTopbarDrawable());
    EXPECT_NE (nullptr, Resources::createSVGDrawable (R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4"/></svg>)"));

    // Empty text, plain text and a non-SVG XML element must each yield null, not an empty
    // drawable.
    for (auto* notSvg : { "", "plain text", "<html/>" })
        EXPECT_EQ (nullptr, Resources::createSVGDrawable (notSvg)) << notSvg;

    // The top bar is drawn stretched over bars of any height.
    auto topbar = Resources::createTopbarDrawable();
    const auto drawn = looktest::paintInto (300, 24, [&] (juce::Graphics& g)
                                            { topbar->drawWithin (g, { 300.0f, 24.0f }, juce::RectanglePlacement::stretchToFit, 1.0f); });
    // The four corners and the centre of the 300 by 24 canvas must be nearly opaque (alpha at
    // least 250). This shows that stretchToFit covers the whole area and leaves no transparent
    // margin.
    for (auto p : { juce::Point<int> (0, 0), juce::Point<int> (299, 0), juce::Point<int> (0, 23), juce::Point<int> (299, 23), juce::Point<int> (150, 12) })
        EXPECT_GE (drawn.getPixelAt (p.x, p.y).getAlpha(), 250) << p.toString();
}

TEST (Resources, IconsHoldEverySymbol)
{
    auto& icons = getIcons();
    EXPECT_EQ (&icons, &getIcons());
    // The path count must equal numIcons, and every id from 0 up to numIcons - 1 must have a
    // non-empty path.
    ASSERT_EQ ((int) Icons::numIcons, icons.getNumPaths());

    for (int id = 0; id < Icons::numIcons; ++id)
        EXPECT_FALSE (icons.getPath (static_cast<Icons::Id> (id)).isEmpty()) << id;

    // The folder comes first: the effects rack draws it for groups.
    const auto folder = icons.getPath (Icons::folder).getBounds();
    EXPECT_GT (folder.getWidth(), folder.getHeight());
    // Asking for numIcons itself, one past the last id, returns an empty path rather than failing.
    EXPECT_TRUE (icons.getPath (Icons::numIcons).isEmpty());
}
