/*
 * Paints static mock-ups of the program's screens as contact-sheet samples, placing the embedded
 * pictures where the views put them so sizes and alignment can be judged side by side.
 * addMockViews registers four samples, each a lambda that Sheet::add runs at once inside a
 * clipped, translated graphics state, and each lambda calls one of the file-local painters. The
 * painters draw pictures at half their pixel size and share drawText, drawMeter, drawStretched and
 * overlay for labels, meter bars, scaled pictures and lit tints.
 */
#include "Sections.h"

#include "gui/look/LookAndFeel.h"
#include "gui/look/Resources.h"

// Mock-ups that put the pictures where the views place them (positions from the views' layouts),
// to judge sizes and alignment together. The real views live in their own libraries.

namespace
{
void drawHalf (juce::Graphics& g, const juce::Image& picture, int x, int y)
{
    // Integer division halves both sides, so a 41-pixel-wide picture is drawn 20 units wide, with
    // the whole source scaled into that.
    g.drawImage (picture, x, y, picture.getWidth() / 2, picture.getHeight() / 2, 0, 0, picture.getWidth(), picture.getHeight());
}

// Defaults to the active text colour in the normal font, and leaves that colour and font set on g
// afterwards; text too long for the area ends in an ellipsis.
void drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Justification j,
               juce::Colour colour = Quenwave::LookAndFeel::textActiveColor)
{
    g.setColour (colour);
    g.setFont (Resources::getNormalFont());
    g.drawText (text, area, j, true);
}

/** A level meter bar as the meters draw it: unlit picture stretched, the lit one revealed two
    source pixels per screen pixel from the quiet end, up to the level on the IEC scale.
*/
void drawMeter (juce::Graphics& g, juce::Rectangle<int> bar, bool vertical, float dB)
{
    const auto off = Resources::getImage (vertical ? "meter_off_vrt" : "meter_off_hrz");
    const auto on = Resources::getImage (vertical ? "meter_on_vrt" : "meter_on_hrz");

    // f is the lit fraction on a piecewise-linear curve whose pieces meet at -60 → 0.025, -50 →
    // 0.075, -40 → 0.15, -30 → 0.3 and -20 → 0.5, reaching 1.0 at 0 dB; below -60 dB f stays 0 and
    // nothing is lit.
    float f = 0.0f;
    if (dB >= -20.0f)
        f = (dB + 20.0f) * 0.025f + 0.5f;
    else if (dB >= -30.0f)
        f = (dB + 30.0f) * 0.02f + 0.3f;
    else if (dB >= -40.0f)
        f = (dB + 40.0f) * 0.015f + 0.15f;
    else if (dB >= -50.0f)
        f = (dB + 50.0f) * 0.0075f + 0.075f;
    else if (dB >= -60.0f)
        f = (dB + 60.0f) * 0.005f + 0.025f;

    const int length = vertical ? bar.getHeight() : bar.getWidth();
    // Only 85% of the bar can light, reached at 0 dB. Example: -9 dB on a 136-unit bar gives f =
    // 11 * 0.025 + 0.5 = 0.775, so e = (int) (0.775 * 0.85 * 136) = 89 units.
    const int e = (int) (f * 0.85f * (float) length);

    g.drawImage (off, bar.getX(), bar.getY(), bar.getWidth(), bar.getHeight(), 0, 0, off.getWidth(), off.getHeight());

    // Vertical bars fill upward, putting the last 2 * e source rows of the lit picture into the
    // bottom e units; horizontal bars take the first 2 * e source columns from the left.
    if (vertical)
        g.drawImage (on, bar.getX(), bar.getBottom() - e, bar.getWidth(), e, 0, on.getHeight() - 2 * e, on.getWidth(), 2 * e);
    else
        g.drawImage (on, bar.getX(), bar.getY(), e, bar.getHeight(), 0, 0, 2 * e, on.getHeight());
}

void drawStretched (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> area)
{
    g.drawImage (picture, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0, 0, picture.getWidth(), picture.getHeight());
}

void overlay (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour colour)
{
    // The saved state restores colour and opacity on return, so the 40% tint does not carry into
    // later drawing.
    juce::Graphics::ScopedSaveState s (g);
    g.setColour (colour);
    g.setOpacity (0.4f);
    g.fillRoundedRectangle (area.toFloat(), 3.0f);
}

void controlPanel (juce::Graphics& g, int w, int h)
{
    // The top bar is 40 units high and the background fills everything below it, both stretched to
    // fit.
    const int barHeight = 38 + 2;
    Resources::createBackgroundDrawable()->drawWithin (g, juce::Rectangle<int> (0, barHeight, w, h - barHeight).toFloat(),
                                                       juce::RectanglePlacement::stretchToFit, 1.0f);
    Resources::createTopbarDrawable()->drawWithin (g, juce::Rectangle<int> (0, 0, w, barHeight).toFloat(),
                                                   juce::RectanglePlacement::stretchToFit, 1.0f);

    // Tabs are laid from the right edge leftwards, each shrunk by 1.93 as on the picture sheet;
    // afterwards x is the left edge of the leftmost tab.
    int x = w;
    for (auto* name : { "menu_button_off", "topbar_info_off", "topbar_settings_off", "topbar_devices_off", "topbar_mixer_on" })
    {
        const auto picture = Resources::getImage (name);
        const auto size = juce::Rectangle<int> (juce::roundToInt (picture.getWidth() / 1.93), juce::roundToInt (picture.getHeight() / 1.93));
        x -= size.getWidth();
        drawStretched (g, picture, size.withPosition (x, 1));
    }

    const auto combo = Resources::getImage ("topbar_combo_inactive");
    // The selector is drawn at half size but never wider than the space left of the tabs.
    const juce::Rectangle<int> box (0, 1, juce::jmin (x, combo.getWidth() / 2), combo.getHeight() / 2);
    drawStretched (g, combo, box);
    // The label starts 5.6% into the box and stops the box height minus 6 units short of its right
    // edge.
    drawText (g, "Orvisk Tarvex 18x18", { box.getX() + juce::roundToInt (box.getWidth() * 0.056f), box.getY() + 2, box.getWidth() - box.getHeight() + 6, box.getHeight() - 7 },
              juce::Justification::centredLeft, juce::Colour (0xffe5e5e5));

    const auto logo = Resources::getImage ("orvisk_logo");
    // This saved state lasts to the end of the function, so the 0.9 opacity touches only the logo,
    // placed 12 units from the left and 24 above the bottom.
    juce::Graphics::ScopedSaveState s (g);
    g.setOpacity (0.9f);
    drawHalf (g, logo, 12, h - logo.getHeight() / 2 - 24);
}

void crosspoints (juce::Graphics& g)
{
    // A 4 x 4 grid of 42 x 31 cells; a null gain marks an unconnected crosspoint, drawn with the
    // out picture and no text.
    const int cw = 42, ch = 31;
    const auto on = Resources::getImage ("grid_button_on");
    const auto out = Resources::getImage ("grid_button_out");
    const char* gains[4][4] = { { "0", nullptr, nullptr, "-13" }, { nullptr, "0", nullptr, nullptr }, { "-6", nullptr, nullptr, nullptr }, { nullptr, "-6", "-60", nullptr } };

    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            const auto* gain = gains[row][column];
            const auto& picture = gain != nullptr ? on : out;
            const int x = column * cw, y = row * ch;
            // Centres the half-size picture in its cell.
            drawHalf (g, picture, x + (cw - picture.getWidth() / 2) / 2, y + (ch - picture.getHeight() / 2) / 2);

            if (gain != nullptr)
            {
                g.setColour (juce::Colour (0xff3a3a3a));
                g.setFont (Resources::getNormalFont());
                // The gain is centred over the whole cell, in dark grey on the lit picture.
                g.drawText (gain, x, y, cw, ch, juce::Justification::centred, false);
            }
        }

    // The pair lines split the grid into 2 x 2 blocks: vertical segments at x = 83 starting at y 3
    // and 65, horizontal ones at y = 61 starting at x 5 and 89.
    const auto vertical = Resources::getImage ("line_short_vrt");
    const auto horizontal = Resources::getImage ("line_short_hrz");
    for (int j = 0; j < 2; ++j)
        drawHalf (g, vertical, 2 * cw - 1, 3 + j * 2 * ch);
    for (int k = 0; k < 2; ++k)
        drawHalf (g, horizontal, 5 + k * 2 * cw, 2 * ch - 1);
}

void outputStrip (juce::Graphics& g, int w)
{
    // With w = 84, cx is 42, so the left meter spans x 10..24 and the right 60..74, each 136 units
    // tall from y = 15.
    const int cx = w / 2;
    drawText (g, "-6", { cx - 48, 0, 29, 16 }, juce::Justification::centredRight);
    drawText (g, "-6", { cx + 16, 0, 29, 16 }, juce::Justification::centredLeft);

    const auto slots = Resources::getImage ("slider_slots_zero");
    // Centred by taking a quarter of the pixel width, which is half the drawn width, off the
    // middle.
    drawHalf (g, slots, w / 2 - slots.getWidth() / 4, 15 + 1);

    drawMeter (g, { cx - 32, 15, 14, 136 }, true, -9.0f);
    drawMeter (g, { cx + 18, 15, 14, 136 }, true, -2.0f);

    // Knobs at -6 dB: the travel is inset by the knob's half height at both ends.
    const auto knob = Resources::getImage ("slider_knob");
    // Integer division first: half the knob's display height, as a whole number.
    const float radius = (float) (knob.getHeight() / 4);
    // (-600 + 6000) / 6000 is 0.9 and 0.9^1.65 is about 0.84, so the knob sits about 16% of the
    // free travel below the top of the 139-unit track.
    const float p = std::pow ((-600.0f + 6000.0f) / 6000.0f, 1.65f);
    const float sliderPos = radius + (1.0f - p) * (139.0f - 2.0f * radius);
    for (int faderX : { cx - 17, cx + 5 })
        drawHalf (g, knob, faderX + 7 - knob.getWidth() / 4, 15 + juce::roundToInt (sliderPos) - knob.getHeight() / 4);

    drawStretched (g, Resources::getImage ("link_button_in"), { cx - 32, 154, 64, 18 });
    // Link and mute are shown pressed in with their tints; the 0 dB button is shown out and
    // untinted.
    overlay (g, { cx - 32, 154, 64, 18 }, juce::Colours::lightgreen.brighter (0.900006f));
    drawStretched (g, Resources::getImage ("button_0db_out"), { cx - 32, 173, 27, 18 });
    drawStretched (g, Resources::getImage ("button_m_in"), { cx + 5, 173, 27, 18 });
    overlay (g, { cx + 5, 173, 27, 18 }, juce::Colours::red.brighter (0.200006f));
    drawText (g, "Out 1/2", { cx - 32, 193, 64, 16 }, juce::Justification::centredTop);
}

void inputStrip (juce::Graphics& g, int w, int h, const juce::String& name, float left, float right)
{
    // Everything is placed from the right edge w and the vertical centre h / 2: the right-aligned
    // name, then the channel numbers 1 and 2, each beside its horizontal meter.
    drawText (g, name, { w - 215, h / 2 - 12, 66, 24 }, juce::Justification::centredRight);
    drawText (g, "1", { w - 165, h / 2 - 21, 25, 16 }, juce::Justification::centredRight);
    drawText (g, "2", { w - 165, h / 2 + 4, 25, 16 }, juce::Justification::centredRight);
    drawMeter (g, { w - 141, h / 2 - 19, 136, 14 }, false, left);
    drawMeter (g, { w - 141, h / 2 + 5, 136, 14 }, false, right);
}
} // namespace

void addMockViews (Sheet& sheet)
{
    sheet.section ("Put together", "The pictures where the views place them: control panel frame, crosspoints with gains, strips.");

    // Each sample's size matches the width and height handed to its painter.
    sheet.add (484, 220, "control panel: top bar, tabs, selector, background, logo", [] (juce::Graphics& g)
               { controlPanel (g, 484, 220); });

    sheet.add (168, 124, "crosspoints 42 x 31 with pair lines", [] (juce::Graphics& g)
               {
        // Only the crosspoint sample paints its own background; the strips draw straight onto the
        // sheet's.
        g.fillAll (Quenwave::LookAndFeel::backgroundColor);
        crosspoints (g); });

    sheet.add (84, 210, "output strip", [] (juce::Graphics& g)
               { outputStrip (g, 84); });

    sheet.add (230, 124, "input strips", [] (juce::Graphics& g)
               {
        inputStrip (g, 230, 62, "Analog", -14.0f, -22.0f);
        const auto line = Resources::getImage ("line_long_hrz");
        // A divider between the two strips, at y = 61, just above the second strip's origin.
        g.drawImage (line, 65, 61, 145, line.getHeight() / 2, 0, 0, line.getWidth(), line.getHeight());
        // Sheet::add wraps this painter in a saved state, so moving the origin 62 down to reuse
        // the same coordinates for the second strip does not outlast the sample.
        g.setOrigin (0, 62);
        inputStrip (g, 230, 62, "SPDIF", -40.0f, -1.0f); });
}
