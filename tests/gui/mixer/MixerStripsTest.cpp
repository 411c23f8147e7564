#include "MixerTestSupport.h"
#include "TestSupport.h"
#include "gui/mixer/MixerStripContainer.h"
#include "gui/mixer/VerticalMixerStrip.h"

#include <gtest/gtest.h>

// The output strip on two pin trees: what its faders and buttons write into the pins, and what
// it shows when the pins change elsewhere.

class OutputStrip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        strip.setPins (left, right);
        strip.setSize (84, 220);
    }

    /** Moves a fader as a drag does: the listeners hear of it at once. */
    static void drag (juce::Slider& fader, double value) { fader.setValue (value, juce::sendNotificationSync); }

    /** A click as the user makes it: the button hears of it from the message loop. */
    static void click (juce::Button& button)
    {
        button.triggerClick();
        qwtest::runMessageLoopFor (20);
    }

    static int gainOf (const juce::ValueTree& pin) { return (int) pin[Tags::gain]; }

    juce::String labels() { return strip.getDbLabelLeft().getText() + " " + strip.getDbLabelRight().getText(); }

    juce::ValueTree left = mixertest::pin ("hardwareOutput", 0, "Out", -2000);
    juce::ValueTree right = mixertest::pin ("hardwareOutput", 1, "Out", -1000);
    VerticalMixerStrip strip;
};

TEST_F (OutputStrip, StartsLinkedOnItsPinsGains)
{
    EXPECT_TRUE (strip.getLinkButton().getToggleState());
    EXPECT_FALSE (strip.getMuteButton().getToggleState());
    EXPECT_EQ (-2000.0, strip.getLeftFader().getValue());
    EXPECT_EQ (-1000.0, strip.getRightFader().getValue());
    EXPECT_EQ (juce::String ("-20 -10"), labels());
}

TEST_F (OutputStrip, ALinkedFaderMovesBothPins)
{
    drag (strip.getLeftFader(), -1200.0);
    EXPECT_EQ (-1200, gainOf (left));
    EXPECT_EQ (-1200, gainOf (right));
    EXPECT_EQ (juce::String ("-12 -12"), labels());

    strip.getLinkButton().setToggleState (false, juce::dontSendNotification);
    drag (strip.getRightFader(), -600.0);
    EXPECT_EQ (-1200, gainOf (left)) << "unlinked, the other pin stays";
    EXPECT_EQ (-600, gainOf (right));
    EXPECT_EQ (juce::String ("-12 -6"), labels());
}

TEST_F (OutputStrip, LinkingMeetsInTheMiddle)
{
    click (strip.getLinkButton());
    EXPECT_FALSE (strip.getLinkButton().getToggleState());
    EXPECT_EQ (-2000, gainOf (left)) << "unlinking changes nothing else";

    click (strip.getLinkButton());
    EXPECT_TRUE (strip.getLinkButton().getToggleState());
    ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return gainOf (right) == -1500; },
                                              2000));
    EXPECT_EQ (-1500, gainOf (left));
    EXPECT_EQ (juce::String ("-15 -15"), labels());
}

TEST_F (OutputStrip, ZeroDecibelsSetsBothUnlinkedFaders)
{
    strip.getLinkButton().setToggleState (false, juce::dontSendNotification);
    click (strip.getDbButton());
    EXPECT_EQ (juce::String ("0 0"), labels()) << "at once";
    ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return gainOf (left) == 0 && gainOf (right) == 0; },
                                              2000));
    EXPECT_EQ (0.0, strip.getLeftFader().getValue());
    EXPECT_EQ (0.0, strip.getRightFader().getValue());
}

TEST_F (OutputStrip, MuteMutesBothPinsAndFollowsThem)
{
    left.setProperty (Tags::muted, true, nullptr);
    strip.setPins (left, right);
    EXPECT_FALSE (strip.getMuteButton().getToggleState()) << "on only when both pins are muted";

    click (strip.getMuteButton());
    EXPECT_TRUE (strip.getMuteButton().getToggleState());
    EXPECT_TRUE ((bool) left[Tags::muted]);
    EXPECT_TRUE ((bool) right[Tags::muted]);

    click (strip.getMuteButton());
    EXPECT_FALSE ((bool) left[Tags::muted]);
    EXPECT_FALSE ((bool) right[Tags::muted]);

    // A recall that mutes both shows on the button.
    left.setProperty (Tags::muted, true, nullptr);
    right.setProperty (Tags::muted, true, nullptr);
    EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return strip.getMuteButton().getToggleState(); },
                                              2000));
}

TEST_F (OutputStrip, AGainSetElsewhereMovesTheFaderAndItsLabel)
{
    // A snapshot recall, an import or another project writes the pins directly: the label must
    // not keep showing a gain the interface no longer has.
    left.setProperty (Tags::gain, -3300, nullptr);
    right.setProperty (Tags::gain, -450, nullptr);
    EXPECT_EQ (-3300.0, strip.getLeftFader().getValue());
    EXPECT_EQ (-450.0, strip.getRightFader().getValue());
    ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return labels() == "-33 -4"; },
                                              2000))
        << labels();
    EXPECT_EQ (-450, gainOf (right)) << "a gain from outside is not passed on to the linked pin";
}

TEST_F (OutputStrip, MetersFollowTheLevels)
{
    left.setProperty (Tags::level, 1.0, nullptr);
    right.setProperty (Tags::level, 0.0, nullptr);
    ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return strip.getLeftMeter().getBar (0)->getLitLength() == 115; },
                                              2000));
    EXPECT_EQ (2, strip.getRightMeter().getBar (0)->getLitLength()) << "silence shows the lowest mark";
}

TEST (MixerStripContainer, MakesOneFreshStripPerPairOfPins)
{
    MixerStripContainer outputs (MixerStripContainer::verticalStrips);
    juce::Array<juce::ValueTree> pins;

    for (int n = 0; n < 5; ++n)
        pins.add (mixertest::pin ("hardwareOutput", n, "Out"));

    outputs.setPins (pins);
    ASSERT_EQ (2, outputs.getNumStrips()) << "the fifth pin has no strip";
    auto* second = outputs.getStrip<VerticalMixerStrip> (1);
    ASSERT_NE (nullptr, second);
    EXPECT_EQ (pins[2], second->getLeftPin());
    EXPECT_EQ (pins[3], second->getRightPin());
    EXPECT_EQ (nullptr, outputs.getStrip<VerticalMixerStrip> (2));
    EXPECT_EQ (nullptr, outputs.getStrip<juce::Label> (0)) << "a strip of another kind";

    second->getLinkButton().setToggleState (false, juce::dontSendNotification);
    outputs.setPins (pins);
    EXPECT_TRUE (outputs.getStrip<VerticalMixerStrip> (1)->getLinkButton().getToggleState()) << "a rebuilt strip starts linked";
}
