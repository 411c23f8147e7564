/*
 * Unit tests for the mixer page's computing parts, with no component put on the desktop. They
 * cover meter bars against the IEC scale and when a bar repaints. They also cover the rounding of
 * gain text, strip names taken from their pins, and where the quadrant layouts put their centre
 * and quadrants at given sizes, including sizes below their minimum.
 */
#include "MixerTestSupport.h"
#include "gui/mixer/AudioMeterComponent.h"
#include "gui/mixer/HorizontalMixerStrip.h"
#include "gui/mixer/MixerHelpers.h"
#include "gui/mixer/MixerQuadrants.h"
#include "gui/mixer/VerticalMixerStrip.h"

#include <gtest/gtest.h>

// The pieces of the mixer page that compute something: the meter scale, the gain text, the strip
// names and the quadrants around the centre.

TEST (AudioMeter, LightsTheIecScaleOfA136PixelMeter)
{
    AudioMeterComponent meter (1, false);
    meter.setSize (14, 136);
    // The scale is 85% of the meter's 136-pixel length: 136 x 0.85 = 115.6.
    ASSERT_FLOAT_EQ (115.6f, meter.getScaleLength());

    // Values are linear amplitudes. 1.0 lights 115, the scale length rounded down, and 2.0 is held
    // at full. 0.001 is -60 dB and lights 2, the same lowest mark as zero and negative values.
    const struct
    {
        float value;
        int lit;
    } cases[] = {
        { 1.0f, 115 },
        { 0.1f, 57 },
        { 0.01f, 17 },
        { 0.001f, 2 },
        { 0.0f, 2 },
        { -0.5f, 2 },
        { 2.0f, 115 },
    };

    for (const auto& c : cases)
    {
        meter.setValue (0, c.value);
        EXPECT_EQ (c.lit, meter.getBar (0)->getLitLength()) << "value " << c.value;
    }
}

TEST (AudioMeter, ChannelsBarsAndEdges)
{
    AudioMeterComponent single (1, false);
    // Bars come into being at the first layout; a value set before then, or for a channel the
    // meter lacks, goes nowhere.
    EXPECT_EQ (0, single.getNumBars()) << "no bars before the first layout";
    single.setValue (0, 1.0f);
    single.setSize (14, 136);
    single.setValue (1, 1.0f);
    EXPECT_EQ (0.0f, single.getBar (0)->getValue()) << "neither a value before layout nor one for channel 1";

    AudioMeterComponent flat (1, false);
    // A height of zero makes a bar but no scale to light.
    flat.setSize (14, 0);
    flat.setValue (0, 1.0f);
    EXPECT_EQ (0, flat.getBar (0)->getLitLength()) << "a meter of no length never lights";

    AudioMeterComponent stereo (2, true);
    // With two channels and the flag set, the bars share the 30-pixel height, 15 each, at full
    // width.
    stereo.setSize (136, 30);
    ASSERT_EQ (2, stereo.getNumBars());
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 136, 15), stereo.getBar (0)->getBounds());
    EXPECT_EQ (juce::Rectangle<int> (0, 15, 136, 15), stereo.getBar (1)->getBounds());
}

TEST (AudioMeter, RepaintsABarOnlyWhenItsLengthMoves)
{
    AudioMeterComponent meter (1, false);
    meter.setSize (14, 136);
    auto* bar = meter.getBar (0);

    const struct
    {
        float value;
        // A bar repaints only when its lit pixel count changes: 0.5001 and 0.49995 land on the
        // same pixel as 0.5, and 0.0001 (-80 dB) shows the same lowest mark as 0.
        bool repaints;
    } steps[] = { { 0.5f, true }, { 0.5001f, false }, { 0.49995f, false }, { 0.25f, true }, { 0.0f, true }, { 0.0001f, false } };

    for (const auto& step : steps)
    {
        bar->setValue (step.value);
        EXPECT_EQ (step.repaints, bar->repaintIfMoved()) << "value " << step.value;
    }
}

TEST (MixerHelpers, GainTextRoundsHalvesToTheEvenNeighbour)
{
    const struct
    {
        // The weight is in hundredths of a dB: -1250 is -12.50 and rounds to the even -12, -1251
        // rounds to -13, -150 rounds to -2, and -50 shows "0" with no sign.
        double weight;
        const char* text;
    } cases[] = { { -1251, "-13" }, { -1250, "-12" }, { -1249, "-12" }, { -150, "-2" }, { -50, "0" }, { 0, "0" }, { -6000, "-60" } };

    for (const auto& c : cases)
        EXPECT_EQ (juce::String (c.text), MixerHelpers::gainText (c.weight)) << c.weight;
}

TEST (MixerStrips, NamesFollowTheLeftPin)
{
    const struct
    {
        // The expected pair does not follow from the number alone: with number 8, "S10 Out" gives
        // 9/10 while "S10 spdif Out" gives 1/2.
        const char* kind;
        int number;
        const char* label;
        const char* name;
    } outputs[] = {
        { "hardwareOutput", 8, "S10 Out", "S10 Out 9/10" },
        { "hardwareOutput", 8, "S10 spdif Out", "S10 spdif Out 1/2" },
        { "hardwareOutput", 2, "SPDIF", "SPDIF 1/2" },
        { "hardwareOutput", 4, "Out", "Out 5/6" },
        { "softwareOutput", 6, "LoopBack", "LoopBack 1/2" },
        { "softwareOutput", 0, "VC Out", "VC Out 1/2" },
        { "softwareOutput", 2, "Spdif", "Spdif 3/4" },
    };

    for (const auto& c : outputs)
    {
        VerticalMixerStrip strip;
        strip.setPins (mixertest::pin (c.kind, c.number, c.label), mixertest::pin (c.kind, c.number + 1, c.label));
        EXPECT_EQ (juce::String (c.name), strip.getNameLabel().getText()) << c.kind << " " << c.number;
    }

    const struct
    {
        // An input strip shows the label as its name and one number per pin on its meter labels;
        // here only the "In" label with number 8 gives 9 and 10.
        const char* kind;
        int number;
        const char* label;
        const char* first;
        const char* second;
    } inputs[] = {
        { "hardwareInput", 8, "SPDIF In", "1", "2" },
        { "hardwareInput", 8, "In", "9", "10" },
        { "softwareInput", 6, "LoopBack", "1", "2" },
        { "softwareInput", 0, "VC In", "1", "2" },
    };

    for (const auto& c : inputs)
    {
        HorizontalMixerStrip strip;
        strip.setPins (mixertest::pin (c.kind, c.number, c.label), mixertest::pin (c.kind, c.number + 1, c.label));
        EXPECT_EQ (juce::String (c.label), strip.getNameLabel().getText());
        EXPECT_EQ (juce::String (c.first), strip.getMeterLabel1().getText()) << c.kind << " " << c.number;
        EXPECT_EQ (juce::String (c.second), strip.getMeterLabel2().getText()) << c.kind << " " << c.number;
    }
}

TEST (QuadrantLayout, PlacesTheQuadrantsAroundTheCentreAndNeverBelowZero)
{
    using Q = Vornel::QuadrantLayout;

    // The centre splits the layout. At 500 x 400 it sits at (230, 162), leaving 400 - 162 = 238
    // for the bottom quadrants. At 238 high the centre moves up to y 0, so the top quadrants are
    // empty. At 120 wide its x is held at 120, and the right quadrants get no width.
    const struct
    {
        int width, height;
        juce::Point<int> centre;
        juce::Rectangle<int> topRight, topLeft, bottomLeft, bottomRight;
    } cases[] = {
        { 500, 400, { 230, 162 }, { 230, 0, 270, 162 }, { 0, 0, 230, 162 }, { 0, 162, 230, 238 }, { 230, 162, 270, 238 } },
        { 500, 238, { 230, 0 }, { 230, 0, 270, 0 }, { 0, 0, 230, 0 }, { 0, 0, 230, 238 }, { 230, 0, 270, 238 } },
        // Smaller than the layout's minimum: the centre stays inside, no size goes negative.
        { 500, 100, { 230, 0 }, { 230, 0, 270, 0 }, { 0, 0, 230, 0 }, { 0, 0, 230, 100 }, { 230, 0, 270, 100 } },
        { 120, 100, { 120, 0 }, { 120, 0, 0, 0 }, { 0, 0, 120, 0 }, { 0, 0, 120, 100 }, { 120, 0, 0, 100 } },
        { 0, 0, { 0, 0 }, {}, {}, {}, {} },
    };

    for (const auto& c : cases)
    {
        MixerQuadrants layout;

        // Each quadrant gets a plain component, so the bounds read back are the ones the layout
        // gave it.
        for (int q = 0; q < 4; ++q)
            layout.setQuadrantComponent ((Q::Quadrant) q, new juce::Component());

        layout.setSize (c.width, c.height);
        const auto where = juce::String (c.width) + " x " + juce::String (c.height);
        EXPECT_EQ (c.centre, layout.getCenter()) << where;
        EXPECT_EQ (c.topRight, layout.getQauadrantComponent (Q::topRight)->getBounds()) << where;
        EXPECT_EQ (c.topLeft, layout.getQauadrantComponent (Q::topLeft)->getBounds()) << where;
        EXPECT_EQ (c.bottomLeft, layout.getQauadrantComponent (Q::bottomLeft)->getBounds()) << where;
        EXPECT_EQ (c.bottomRight, layout.getQauadrantComponent (Q::bottomRight)->getBounds()) << where;
    }

    Vornel::QuadrantLayout plain;
    plain.setSize (150, 100);
    // The plain QuadrantLayout places its centre by rules of its own: at 150 x 100 it stays at the
    // origin, and at 400 x 300 it is at (160, 140).
    EXPECT_EQ (juce::Point<int> (0, 0), plain.getCenter()) << "the default centre of a narrow, low layout";
    plain.setSize (400, 300);
    EXPECT_EQ (juce::Point<int> (160, 140), plain.getCenter());
}
