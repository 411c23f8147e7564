#include "MixerTestSupport.h"
#include "TestSupport.h"
#include "gui/mixer/HardwareInputsQuadrant.h"
#include "gui/mixer/HardwareOutputsQuadrant.h"
#include "gui/mixer/MixerControlPanelPage.h"
#include "gui/mixer/VerticalMixerStrip.h"

#include <gtest/gtest.h>

// The page outside a view: its layout, the state it keeps for the view, and the grid scrolling
// with the strip lists. With the program around it, see MixerEndToEndTest.

class MixerPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto inputs = mixertest::pinsOf (device, "hardwareInput");
        inputs.addArray (mixertest::pinsOf (device, "softwareInput"));
        auto outputs = mixertest::pinsOf (device, "hardwareOutput");
        outputs.addArray (mixertest::pinsOf (device, "softwareOutput"));

        page.setSize (476, 456);
        page.getInputs()->getStripContainer().setPins (inputs);
        page.getOutputs()->getStripContainer().setPins (outputs);
        page.getRoutes()->update (Device (device, false), false);
    }

    MixerStripContainer& outputStrips() { return page.getOutputs()->getStripContainer(); }
    MixerStripContainer& inputStrips() { return page.getInputs()->getStripContainer(); }

    juce::ValueTree device = mixertest::device (8, 2, 8, 2);
    MixerControlPanelPage page;
};

TEST_F (MixerPage, LinesTheStripsUpWithTheGrid)
{
    EXPECT_EQ (juce::Rectangle<int> (8, 22, 460, 432), page.getLayout().getBounds());
    EXPECT_EQ (juce::Rectangle<int> (230, 0, 230, 194), page.getMatrix()->getBounds());
    EXPECT_EQ (42, page.getMatrix()->getCellWidth());
    EXPECT_EQ (31, page.getMatrix()->getCellHeight());

    ASSERT_EQ (5, inputStrips().getNumStrips());
    EXPECT_EQ (62, inputStrips().getViewarea().getStripLength());
    EXPECT_EQ (5 * 62, inputStrips().getViewarea().getHeight());
    ASSERT_EQ (5, outputStrips().getNumStrips());
    EXPECT_EQ (juce::Rectangle<int> (84, 0, 84, outputStrips().getViewarea().getHeight()),
               outputStrips().getStrip<VerticalMixerStrip> (1)->getBounds());
}

TEST_F (MixerPage, TheGridScrollsWithTheStrips)
{
    inputStrips().getViewport().setViewPosition (0, 62);
    outputStrips().getViewport().setViewPosition (84, 0);
    ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return page.getMatrix()->getVerticalOffset() == -62 && page.getMatrix()->getHorizontalOffset() == -84; },
                                              2000));

    int row = -1, column = -1;
    ASSERT_TRUE (page.getMatrix()->getCellAt ({ 1, 1 }, row, column));
    EXPECT_EQ (2, row) << "two rows of cells scrolled away";
    EXPECT_EQ (2, column);
}

TEST_F (MixerPage, AnySizeKeepsEveryQuadrantInside)
{
    for (const auto size : { juce::Point<int> (476, 261), juce::Point<int> (476, 100), juce::Point<int> (100, 30), juce::Point<int> (4, 4) })
    {
        page.setSize (size.x, size.y);

        for (int q = 0; q < 4; ++q)
        {
            const auto bounds = page.getLayout().getQauadrantComponent ((Vornel::QuadrantLayout::Quadrant) q)->getBounds();
            EXPECT_GE (bounds.getWidth(), 0) << size.toString() << " quadrant " << q;
            EXPECT_GE (bounds.getHeight(), 0) << size.toString() << " quadrant " << q;
            EXPECT_TRUE (page.getLayout().getLocalBounds().contains (bounds) || bounds.isEmpty()) << size.toString() << " quadrant " << q;
        }

        EXPECT_TRUE (page.getLocalBounds().contains (page.getLayout().getBounds()) || page.getLayout().getBounds().isEmpty()) << size.toString();
    }
}

TEST_F (MixerPage, SavesOneStripStatePerStripAndRestoresThemByIndex)
{
    juce::ValueTree viewState ("controlPanelView");
    outputStrips().getStrip<VerticalMixerStrip> (1)->getLinkButton().setToggleState (false, juce::dontSendNotification);

    page.saveState (viewState);
    page.saveState (viewState);
    const auto strips = viewState.getChildWithName ("mixer").getChildWithName ("strips");
    ASSERT_EQ (5, strips.getNumChildren());
    EXPECT_FALSE ((bool) viewState.getChildWithName ("mixer")["showSoftwareOutputs"]);
    EXPECT_FALSE ((bool) strips.getChild (1)["linked"]);
    EXPECT_TRUE ((bool) strips.getChild (4)["linked"]);

    // A rebuilt list starts linked; the saved states come back by index, extra ones are ignored.
    outputStrips().setPins (mixertest::pinsOf (device, "hardwareOutput"));
    strips.getChild (2).setProperty ("linked", false, nullptr);
    page.restoreState (viewState);
    EXPECT_FALSE (outputStrips().getStrip<VerticalMixerStrip> (1)->getLinkButton().getToggleState());
    EXPECT_FALSE (outputStrips().getStrip<VerticalMixerStrip> (2)->getLinkButton().getToggleState());
    EXPECT_TRUE (outputStrips().getStrip<VerticalMixerStrip> (3)->getLinkButton().getToggleState());

    juce::ValueTree invalid;
    page.saveState (invalid);
    EXPECT_FALSE (invalid.isValid());
}
