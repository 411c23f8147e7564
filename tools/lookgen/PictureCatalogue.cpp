#include "PictureCatalogue.h"

#include "Palette.h"

juce::Image Picture::render (const Painter& painter) const
{
    juce::Image image (juce::Image::ARGB, pixelWidth, pixelHeight, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale ((float) pixelWidth / width, (float) pixelHeight / height));
    draw (g, painter);
    return image;
}

namespace
{
using Draw = std::function<void (juce::Graphics&, const Painter&)>;
using Rect = juce::Rectangle<float>;

class Catalogue
{
public:
    /** A picture stored at twice its display size. */
    void add (const juce::String& name, float width, float height, Draw draw)
    {
        addWithPixels (name, juce::roundToInt (width * 2.0f), juce::roundToInt (height * 2.0f), width, height, std::move (draw));
    }

    /** A picture whose pixel size is not twice its display size (the top-bar tabs, which their
        buttons draw at the pixel size divided by 1.93).
    */
    void addWithPixels (const juce::String& name, int pixelWidth, int pixelHeight, float width, float height, Draw draw)
    {
        pictures.push_back ({ name, pixelWidth, pixelHeight, width, height, std::move (draw) });
    }

    std::vector<Picture> pictures;
};

//==============================================================================
void addButtons (Catalogue& c)
{
    // A label on a strip button is part of its picture; the text buttons draw their own text.
    auto labelled = [&c] (const juce::String& name, float w, float h, const juce::String& text, float textHeight, float kerning)
    {
        c.add (name + "_out", w, h, [=] (juce::Graphics& g, const Painter& p)
               {
            Painter::raisedFace (g, { w, h }, 3.0f);
            p.text (g, text, Rect (w, h).translated (0.0f, -0.5f), textHeight, Palette::text, kerning); });
        c.add (name + "_in", w, h, [=] (juce::Graphics& g, const Painter& p)
               {
            Painter::pressedFace (g, { w, h }, 3.0f);
            p.text (g, text, Rect (w, h), textHeight, Palette::textLit, kerning); });
    };

    labelled ("button_m", 27.0f, 18.0f, "M", 11.0f, 0.0f);
    labelled ("button_0db", 27.0f, 18.0f, "0dB", 9.5f, 0.0f);
    labelled ("link_button", 64.0f, 18.0f, "LINK", 9.5f, 0.12f);

    auto plain = [&c] (const juce::String& name, float w, float h)
    {
        c.add (name + "_out", w, h, [=] (juce::Graphics& g, const Painter&)
               { Painter::raisedFace (g, { w, h }, 3.0f); });
        c.add (name + "_in", w, h, [=] (juce::Graphics& g, const Painter&)
               { Painter::pressedFace (g, { w, h }, 3.0f); });
    };

    plain ("button_med", 84.0f, 20.0f);
    plain ("button_no_text", 22.0f, 22.0f);

    // Crosspoints: a dark well when open, lit amber when connected (the gain is written over it
    // in dark grey), a blue rim under the mouse.
    const float gw = 22.0f, gh = 20.0f;
    c.add ("grid_button_out", gw, gh, [=] (juce::Graphics& g, const Painter&)
           {
        Painter::well (g, { gw, gh }, 3.0f, Palette::edge);
        g.setColour (juce::Colours::white.withAlpha (0.05f));
        g.fillRect (Rect (1.0f, gh - 1.5f, gw - 2.0f, 0.5f).reduced (2.0f, 0.0f)); });
    c.add ("grid_button_in", gw, gh, [=] (juce::Graphics& g, const Painter&)
           { Painter::face (g, { gw, gh }, 3.0f, Palette::accent, juce::Colour (0xff23282c), juce::Colour (0xff2f353a)); });
    c.add ("grid_button_on", gw, gh, [=] (juce::Graphics& g, const Painter&)
           {
        Painter::face (g, { gw, gh }, 3.0f, Palette::amberEdge, Palette::amberTop, Palette::amberBottom);
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.fillRect (Rect (1.0f, 1.0f, gw - 2.0f, 0.5f).reduced (2.0f, 0.0f)); });
}

//==============================================================================
void addFader (Catalogue& c)
{
    // The knob is 14 wide (the fader's width) and 24 high, so the fader's travel is inset by 12
    // at both ends; its centre line marks the value.
    c.add ("slider_knob", 14.0f, 24.0f, [] (juce::Graphics& g, const Painter&)
           {
        const Rect body (14.0f, 24.0f);
        g.setColour (Palette::edge);
        g.fillRoundedRectangle (body, 2.0f);

        const auto inner = body.reduced (1.0f);
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xffe3e6e9), inner.getY(), juce::Colour (0xff9a9fa4), inner.getBottom()));
        g.fillRoundedRectangle (inner, 1.0f);

        // Grip ridges above and below the centre line, which marks the value.
        for (auto y : { 4.0f, 6.0f, 8.0f, 15.0f, 17.0f, 19.0f })
        {
            g.setColour (juce::Colours::black.withAlpha (0.25f));
            g.fillRect (Rect (3.0f, y, 8.0f, 0.5f));
            g.setColour (juce::Colours::white.withAlpha (0.35f));
            g.fillRect (Rect (3.0f, y + 0.5f, 8.0f, 0.5f));
        }

        g.setColour (juce::Colour (0xff15171a));
        g.fillRect (Rect (1.0f, 11.0f, 12.0f, 2.0f)); });

    // The two fader slots of an output strip (the strip draws this centred, top one unit below
    // its meters' top): slots under the faders' centres at 8 and 30, travel from 11 (0 dB) to
    // 126 (-60 dB), placed by the faders' curve: p = ((dB + 60) / 60) ^ 1.65.
    auto slots = [] (bool withMarks)
    {
        return [withMarks] (juce::Graphics& g, const Painter&)
        {
            for (auto x : { 7.0f, 29.0f })
            {
                g.setColour (Palette::groove);
                g.fillRoundedRectangle (Rect (x, 4.0f, 2.0f, 129.0f), 1.0f);
                g.setColour (juce::Colours::white.withAlpha (0.06f));
                g.fillRect (Rect (x + 2.0f, 5.0f, 0.5f, 127.0f));
            }

            if (! withMarks)
                return;

            auto yFor = [] (float dB)
            { return 126.0f - 115.0f * std::pow ((dB + 60.0f) / 60.0f, 1.65f); };

            g.setColour (juce::Colour (0xff4a5056));
            for (auto dB : { -6.0f, -20.0f, -40.0f, -60.0f })
            {
                const auto y = std::round (yFor (dB)) - 0.5f;
                g.fillRect (Rect (11.0f, y, 3.0f, 1.0f));
                g.fillRect (Rect (24.0f, y, 3.0f, 1.0f));
            }

            g.setColour (juce::Colour (0xffa3a9af));
            g.fillRect (Rect (11.0f, 10.0f, 5.0f, 2.0f));
            g.fillRect (Rect (22.0f, 10.0f, 5.0f, 2.0f));
        };
    };

    c.add ("slider_slots", 36.0f, 136.0f, slots (false));
    c.add ("slider_slots_zero", 36.0f, 136.0f, slots (true));
}

//==============================================================================
void addMeters (Catalogue& c)
{
    // Meters are 14 by 136 on screen; the lit picture is revealed two pixels per screen pixel
    // from the quiet end.
    const float length = 136.0f, across = 14.0f;

    auto meter = [&] (const juce::String& name, bool lit, std::function<juce::Colour (float)> zones)
    {
        c.add (name + "_hrz", length, across, [=] (juce::Graphics& g, const Painter&)
               { Painter::meterBar (g, { length, across }, false, lit, zones); });
        c.add (name + "_vrt", across, length, [=] (juce::Graphics& g, const Painter&)
               { Painter::meterBar (g, { across, length }, true, lit, zones); });
    };

    meter ("meter_off", false, Painter::levelZone);
    meter ("meter_on", true, Painter::levelZone);
    meter ("meterbar_green", true, [] (float)
           { return Palette::meterGreen; });
    meter ("meterbar_yellow", true, [] (float)
           { return Palette::meterYellow; });
    meter ("meterbar_red", true, [] (float)
           { return Palette::meterRed; });
}

//==============================================================================
void addLines (Catalogue& c)
{
    // Rules between stereo pairs: long ones beside the strips, short ones inside the grid.
    c.add ("line_long_hrz", 145.0f, 2.0f, [] (juce::Graphics& g, const Painter&)
           { Painter::etchedLine (g, { 145.0f, 2.0f }, false); });
    c.add ("line_long_vrt", 2.0f, 200.0f, [] (juce::Graphics& g, const Painter&)
           { Painter::etchedLine (g, { 2.0f, 200.0f }, true); });
    c.add ("line_short_hrz", 74.0f, 2.0f, [] (juce::Graphics& g, const Painter&)
           { Painter::etchedLine (g, { 74.0f, 2.0f }, false); });
    c.add ("line_short_vrt", 2.0f, 56.0f, [] (juce::Graphics& g, const Painter&)
           { Painter::etchedLine (g, { 2.0f, 56.0f }, true); });
}

//==============================================================================
void addTopBar (Catalogue& c)
{
    // Tab buttons show their picture at its pixel size divided by 1.93: 124 x 74 pixels make a
    // 64 x 38 button, 78 x 74 the 40 x 38 menu button.
    const float th = 38.0f;

    auto chosenBackground = [] (juce::Graphics& g, float w, float h)
    {
        juce::Path p;
        p.addRoundedRectangle (2.0f, 5.0f, w - 4.0f, h - 5.0f, 3.0f, 3.0f, true, true, false, false);
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff32373c), 5.0f, juce::Colour (0xff24282b), h));
        g.fillPath (p);
        g.setColour (juce::Colours::white.withAlpha (0.08f));
        g.fillRect (Rect (5.0f, 5.0f, w - 10.0f, 0.5f));
        g.setColour (Palette::accent);
        g.fillRect (Rect (8.0f, h - 4.0f, w - 16.0f, 2.0f));
    };

    auto separator = [] (juce::Graphics& g, float h)
    {
        g.setColour (Palette::rim);
        g.fillRect (Rect (0.0f, 12.0f, 1.0f, h - 24.0f));
    };

    auto tab = [&] (const juce::String& name, const juce::String& text)
    {
        const float tw = 64.0f;
        c.addWithPixels ("topbar_" + name + "_off", 124, 74, tw, th, [=] (juce::Graphics& g, const Painter& p)
                         {
            separator (g, th);
            p.text (g, text, Rect (tw, th).translated (0.0f, 1.0f), 11.0f, Palette::textDim); });
        c.addWithPixels ("topbar_" + name + "_on", 124, 74, tw, th, [=] (juce::Graphics& g, const Painter& p)
                         {
            chosenBackground (g, tw, th);
            p.text (g, text, Rect (tw, th).translated (0.0f, 1.0f), 11.0f, Palette::textLit); });
    };

    tab ("mixer", "Mixer");
    tab ("devices", "Devices");
    tab ("settings", "Settings");
    tab ("info", "Info");
    tab ("asio", "ASIO");
    tab ("blank", {});

    const float mw = 40.0f;
    auto menuLines = [=] (juce::Graphics& g, juce::Colour colour)
    {
        g.setColour (colour);
        for (auto y : { 14.0f, 19.0f, 24.0f })
            g.fillRoundedRectangle (Rect (13.0f, y - 1.0f, 14.0f, 2.0f), 1.0f);
    };
    c.addWithPixels ("menu_button_off", 78, 74, mw, th, [=] (juce::Graphics& g, const Painter&)
                     {
        separator (g, th);
        menuLines (g, Palette::textDim); });
    c.addWithPixels ("menu_button_on", 78, 74, mw, th, [=] (juce::Graphics& g, const Painter&)
                     {
        chosenBackground (g, mw, th);
        menuLines (g, Palette::textLit); });

    // The product selector: half the picture's size, 180 x 38; its text sits from x 10.
    const float cw = 180.0f;
    auto combo = [=] (bool active)
    {
        return [=] (juce::Graphics& g, const Painter&)
        {
            const Rect field (4.0f, 6.0f, cw - 8.0f, 26.0f);
            Painter::face (g, field, 3.0f, active ? Palette::accent : Palette::edge,
                           active ? juce::Colour (0xff131618) : Palette::wellTop,
                           active ? juce::Colour (0xff1a1e21) : Palette::wellBottom);

            g.setColour (Palette::rim);
            g.fillRect (Rect (cw - 29.0f, field.getY() + 5.0f, 1.0f, field.getHeight() - 10.0f));

            juce::Path arrow;
            arrow.addTriangle (cw - 19.0f, 17.0f, cw - 11.0f, 17.0f, cw - 15.0f, 22.0f);
            g.setColour (active ? Palette::textLit : Palette::textDim);
            g.fillPath (arrow);
        };
    };
    c.add ("topbar_combo_active", cw, th, combo (true));
    c.add ("topbar_combo_inactive", cw, th, combo (false));
}

//==============================================================================
void addPanels (Catalogue& c)
{
    // Drop-down lists on the settings page: 250 x 18, the arrow in the square on the right.
    const float dw = 250.0f, dh = 18.0f;
    c.add ("dropdown_box", dw, dh, [=] (juce::Graphics& g, const Painter&)
           {
        Painter::well (g, { dw, dh }, 2.0f, juce::Colour (0xff2a2e32));
        g.setColour (Palette::rim);
        g.fillRect (Rect (dw - dh, 3.0f, 1.0f, dh - 6.0f));
        juce::Path arrow;
        arrow.addTriangle (dw - 13.0f, 7.5f, dw - 5.0f, 7.5f, dw - 9.0f, 11.5f);
        g.setColour (Palette::text);
        g.fillPath (arrow); });

    // A framed panel with a title tab on its upper left, drawn in slices around a title and the
    // table or list below it: the top 30 units hold the tab, the middle stretches, the last 10
    // close the frame.
    const float fw = 464.0f, fh = 100.0f;
    c.add ("fixed_tab", fw, fh, [=] (juce::Graphics& g, const Painter&)
           {
        auto shape = [&] (float inset)
        {
            juce::Path p;
            p.addRoundedRectangle (inset, 18.0f + inset, fw - 2.0f * inset, fh - 18.0f - 2.0f * inset, 4.0f - inset);
            p.addRoundedRectangle (inset, inset, 128.0f - 2.0f * inset, 26.0f, 4.0f - inset, 4.0f - inset, true, true, false, false);
            return p;
        };

        g.setColour (Palette::rim);
        g.fillPath (shape (0.0f));

        g.setGradientFill (juce::ColourGradient::vertical (Palette::panelTop, 1.0f, Palette::panel, 24.0f));
        g.fillPath (shape (1.0f));

        g.setColour (juce::Colours::white.withAlpha (0.07f));
        g.fillRect (Rect (4.0f, 1.0f, 120.0f, 0.5f)); });

    // Tabs that switch the mixer between its hardware inputs and its software outputs.
    const float sw = 220.0f, sh = 20.0f;
    auto segment = [] (juce::Graphics& g, const Painter& p, Rect area, const juce::String& text, bool chosen)
    {
        if (chosen)
        {
            g.setGradientFill (juce::ColourGradient::vertical (Palette::faceTop, area.getY(), Palette::faceBottom, area.getBottom()));
            g.fillRect (area);
        }
        p.text (g, text, area, 9.5f, chosen ? Palette::textLit : Palette::textDim);
    };
    auto switching = [=] (bool inputsChosen)
    {
        return [=] (juce::Graphics& g, const Painter& p)
        {
            Painter::well (g, { sw, sh }, 3.0f, Palette::edge);
            g.saveState();
            g.reduceClipRegion (Rect (sw, sh).reduced (1.0f).toNearestInt());
            segment (g, p, { 1.0f, 1.0f, sw / 2.0f - 1.0f, sh - 2.0f }, "Hardware Inputs", inputsChosen);
            segment (g, p, { sw / 2.0f, 1.0f, sw / 2.0f - 1.0f, sh - 2.0f }, "Software Outputs", ! inputsChosen);
            g.restoreState();
            g.setColour (Palette::edge);
            g.fillRect (Rect (sw / 2.0f - 0.5f, 1.0f, 1.0f, sh - 2.0f));
        };
    };
    c.add ("switching_tabs_hardware_inputs", sw, sh, switching (true));
    c.add ("switching_tabs_software_outputs", sw, sh, switching (false));
    c.add ("tab_hardware_outputs", sw / 2.0f, sh, [=] (juce::Graphics& g, const Painter& p)
           {
        Painter::raisedFace (g, { sw / 2.0f, sh }, 3.0f);
        p.text (g, "Hardware Outputs", Rect (sw / 2.0f, sh), 9.5f, Palette::textLit); });

    // The maker's mark in the lower left of the control panel (drawn at opacity 0.9).
    const float lw = 104.0f, lh = 24.0f;
    c.add ("orvisk_logo", lw, lh, [=] (juce::Graphics& g, const Painter& p)
           {
        const juce::Colour ink (0xffb9bec3);
        g.setColour (ink);
        g.drawEllipse (Rect (4.0f, 4.0f, 16.0f, 16.0f), 2.0f);
        g.fillEllipse (Rect (9.5f, 9.5f, 5.0f, 5.0f));
        g.setFont (p.font (14.0f, true, 0.16f));
        g.drawText ("ORVISK", Rect (26.0f, 0.0f, lw - 26.0f, lh), juce::Justification::centredLeft, false); });
}
} // namespace

std::vector<Picture> createPictureCatalogue()
{
    Catalogue c;
    addButtons (c);
    addFader (c);
    addMeters (c);
    addLines (c);
    addTopBar (c);
    addPanels (c);

    std::sort (c.pictures.begin(), c.pictures.end(), [] (const Picture& a, const Picture& b)
               { return a.name < b.name; });
    return std::move (c.pictures);
}
