/*
 * Checks the vertical output strip and the strip container against pin value trees that hold a
 * gain in hundredths of a decibel, a mute flag and a level. The strip writes fader and button
 * changes into its two pins and follows pin changes made elsewhere. Some of these effects land at
 * once and others only after the message loop runs, so many tests run the loop until a condition
 * holds before checking. The container builds one strip per pair of pins. For hardware outputs
 * past the mixer's outputs, it marks their strips as having no hardware volume and enables those
 * strips' controls according to whether the audio engine plays that output.
 */
#include "MixerTestSupport.h"
#include "TestAudioDevice.h"
#include "TestSupport.h"
#include "device/TarvexModels.h"
#include "gui/mixer/MixerStripContainer.h"
#include "gui/mixer/VerticalMixerStrip.h"

#include <gtest/gtest.h>

// The output strip on two pin trees: what its faders and buttons write into the pins, and what
// it shows when the pins change elsewhere.

class OutputStrip : public ::testing::Test
{
protected:
    // Each test starts from a strip bound to the fixture's two pins, the left at -2000 and the
    // right at -1000, and sized 84 by 220.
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
        // A short run of the loop delivers the click that triggerClick posts, so the button's
        // listeners have run before the test reads any state.
        qwtest::runMessageLoopFor (20);
    }

    // Gains are whole numbers: -2000 shows as -20 on a label, so one unit is a hundredth of a
    // decibel.
    static int gainOf (const juce::ValueTree& pin) { return (int) pin[Tags::gain]; }

    // Puts the left label, a space and then the right label into one string, so a single
    // comparison covers both, e.g. "-20 -10" for the fixture's pins.
    juce::String labels() { return strip.getDbLabelLeft().getText() + " " + strip.getDbLabelRight().getText(); }

    // These are two hardware output pins at indices 0 and 1 with different gains, so a test can
    // tell which pin a write reached.
    juce::ValueTree left = mixertest::pin ("hardwareOutput", 0, "Out", -2000);
    juce::ValueTree right = mixertest::pin ("hardwareOutput", 1, "Out", -1000);
    VerticalMixerStrip strip;
};

TEST_F (OutputStrip, StartsLinkedOnItsPinsGains)
{
    // A fresh strip is linked even though its pins hold different gains; being linked does not by
    // itself make the two gains equal.
    EXPECT_TRUE (strip.getLinkButton().getToggleState());
    EXPECT_FALSE (strip.getMuteButton().getToggleState());
    EXPECT_EQ (-2000.0, strip.getLeftFader().getValue());
    EXPECT_EQ (-1000.0, strip.getRightFader().getValue());
    EXPECT_EQ (juce::String ("-20 -10"), labels());
}

TEST_F (OutputStrip, ALinkedFaderMovesBothPins)
{
    // With synchronous notification the pin writes can be checked at once, with no loop run; while
    // linked, -1200 lands on both pins.
    drag (strip.getLeftFader(), -1200.0);
    EXPECT_EQ (-1200, gainOf (left));
    EXPECT_EQ (-1200, gainOf (right));
    EXPECT_EQ (juce::String ("-12 -12"), labels());

    // Unlinking without notification skips whatever the link button's listeners do, so only the
    // fader path is tested.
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

    // Relinking by click averages the two pins: (-2000 + -1000) / 2 = -1500. The write lands only
    // after the loop runs, so the test waits on the right pin and then expects the left pin and
    // both labels to match.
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
    // The strip is unlinked first, so the test shows that the 0 dB button sets both faders itself
    // and not only through the link.
    strip.getLinkButton().setToggleState (false, juce::dontSendNotification);
    click (strip.getDbButton());
    EXPECT_EQ (juce::String ("0 0"), labels()) << "at once";
    // The labels change at once, but the pins change only from the message loop, so the test polls
    // the pins.
    ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return gainOf (left) == 0 && gainOf (right) == 0; },
                                              2000));
    EXPECT_EQ (0.0, strip.getLeftFader().getValue());
    EXPECT_EQ (0.0, strip.getRightFader().getValue());
}

TEST_F (OutputStrip, MuteMutesBothPinsAndFollowsThem)
{
    left.setProperty (Tags::muted, true, nullptr);
    // One pin is muted before setPins, so the button's starting state is read from both pins
    // together.
    strip.setPins (left, right);
    EXPECT_FALSE (strip.getMuteButton().getToggleState()) << "on only when both pins are muted";

    // A click on a half-muted strip mutes both pins rather than flipping each pin on its own.
    click (strip.getMuteButton());
    EXPECT_TRUE (strip.getMuteButton().getToggleState());
    EXPECT_TRUE ((bool) left[Tags::muted]);
    EXPECT_TRUE ((bool) right[Tags::muted]);

    click (strip.getMuteButton());
    EXPECT_FALSE ((bool) left[Tags::muted]);
    EXPECT_FALSE ((bool) right[Tags::muted]);

    // A recall that mutes both shows on the button.
    left.setProperty (Tags::muted, true, nullptr);
    // When both pins are muted from outside, the button follows only after the loop runs, hence
    // the polling.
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
    // The faders follow the pins at once, while the labels catch up through the loop; -450 is
    // expected to read "-4", not "-5".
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
    // A full level lights 115 units of the left meter's first bar and silence lights 2; meters
    // update from the loop, so the test waits on the left one first.
    ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return strip.getLeftMeter().getBar (0)->getLitLength() == 115; },
                                              2000));
    EXPECT_EQ (2, strip.getRightMeter().getBar (0)->getLitLength()) << "silence shows the lowest mark";
}

TEST (MixerStripContainer, MakesOneFreshStripPerPairOfPins)
{
    // Pins pair in order, 0 with 1 and 2 with 3, so five pins make two strips.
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

    // A second setPins with the same pins builds new strips, so the unlinked state does not carry
    // over; the strip is looked up again rather than reached through the old pointer.
    second->getLinkButton().setToggleState (false, juce::dontSendNotification);
    outputs.setPins (pins);
    EXPECT_TRUE (outputs.getStrip<VerticalMixerStrip> (1)->getLinkButton().getToggleState()) << "a rebuilt strip starts linked";
}

// Hardware outputs past the mixer's outputs have no volume on the interface: their gain and mute
// reach only the audio engine, and their strips must say so.

namespace
{
/** A driver naming the audio device "Test device", with one device of the model's channel counts
    and mixer size (and the twelve software channels every model has).
*/
juce::ValueTree driverFor (const TarvexModels::Model& model)
{
    // Twelve software inputs and twelve software outputs are added beside the model's hardware
    // counts; twelve software outputs give six software strips.
    auto device = mixertest::device (model.hardwareInputs, 12, model.hardwareOutputs, 12);
    // numMixerOuts is the count past which hardware outputs have no volume on the interface.
    device.setProperty (Tags::numMixerOuts, model.mixerOutputs, nullptr);

    juce::ValueTree driver (Tags::driver);
    driver.setProperty (Tags::outputDeviceName, "Test device", nullptr);
    driver.getOrCreateChildWithName (Tags::devices, nullptr).appendChild (device, nullptr);
    return driver;
}

// Returns the first child of the devices folder, which is the one device that driverFor adds.
juce::ValueTree deviceOf (const juce::ValueTree& driver) { return driver.getChildWithName (Tags::devices).getChild (0); }

/** The output pins in the order the mixer page hands them to its output strips. */
juce::Array<juce::ValueTree> outputPinsOf (const juce::ValueTree& device)
{
    // Hardware pins come before software pins, so strip indices start with the hardware pairs.
    auto pins = mixertest::pinsOf (device, "hardwareOutput");
    pins.addArray (mixertest::pinsOf (device, "softwareOutput"));
    return pins;
}

bool controlsEnabled (VerticalMixerStrip& strip)
{
    // True only when all five controls are enabled; a single disabled control makes it false.
    return strip.getLeftFader().isEnabled() && strip.getRightFader().isEnabled() && strip.getMuteButton().isEnabled() && strip.getDbButton().isEnabled() && strip.getLinkButton().isEnabled();
}
} // namespace

TEST (MixerStripsWithoutHardwareVolume, OnlyTheirStripsSayItAndExplainTheControls)
{
    // Holds the model number, the count of hardware pairs and the index of the one strip expected
    // to carry the mark.
    struct Case
    {
        int model, hardwareStrips, stripWithoutVolume;
    };

    // Model 14: outputs 7/8 past its six mixer outputs; model 11: outputs 9/10 past its eight.
    for (const auto c : { Case{ 14, 4, 3 }, Case{ 11, 5, 4 } })
    {
        SCOPED_TRACE ("model " + std::to_string (c.model));
        const auto driver = driverFor (TarvexModels::getModel (c.model));
        MixerStripContainer outputs (MixerStripContainer::verticalStrips);
        outputs.setPins (outputPinsOf (deviceOf (driver)));
        // Hardware strips plus six software strips: model 14 gives 4 + 6 = 10 and model 11 gives 5
        // + 6 = 11.
        ASSERT_EQ (c.hardwareStrips + 6, outputs.getNumStrips());

        for (int k = 0; k < outputs.getNumStrips(); ++k)
        {
            SCOPED_TRACE ("strip " + std::to_string (k));
            auto& strip = *outputs.getStrip<VerticalMixerStrip> (k);
            // Strip 3 of model 14 holds outputs 7 and 8 (pin indices 6 and 7); strip 4 of model 11
            // holds outputs 9 and 10.
            const auto without = k == c.stripWithoutVolume;

            EXPECT_EQ (without, strip.hasNoHardwareVolume());
            EXPECT_EQ (without, strip.getSoftwareBadge().isVisible());
            // A transparent knob tint means no tint at all, and only the marked strip's faders are
            // expected to have one.
            EXPECT_EQ (without, ! strip.getLeftFader().getKnobTint().isTransparent()) << "the fader in the secondary colour";
            EXPECT_EQ (without, ! strip.getRightFader().getKnobTint().isTransparent());
            EXPECT_TRUE (controlsEnabled (strip)) << "with no audio device manager to ask, the engine is taken to play";

            if (! without)
            {
                // Strips that reach the interface's volume carry no tooltip at all.
                EXPECT_TRUE (strip.getTooltip().isEmpty());
                EXPECT_TRUE (strip.getLeftFader().getTooltip().isEmpty());
                continue;
            }

            EXPECT_EQ (juce::String ("SW"), strip.getSoftwareBadge().getText());
            const auto tip = strip.getTooltip();
            EXPECT_TRUE (tip.contains ("no hardware volume")) << tip;
            EXPECT_TRUE (tip.contains ("audio engine only")) << tip;

            // The tooltip window asks only the component under the mouse.
            for (auto* part : std::initializer_list<juce::SettableTooltipClient*>{ &strip.getSoftwareBadge(), &strip.getLeftFader(), &strip.getRightFader(),
                                                                                   &strip.getMuteButton(), &strip.getDbButton(), &strip.getNameLabel() })
                EXPECT_EQ (tip, part->getTooltip());
        }
    }
}

TEST (MixerStripsWithoutHardwareVolume, TheirControlsAreOffWhileTheEngineDoesNotPlayTheInterface)
{
    const auto driver = driverFor (TarvexModels::getModel (14));
    const auto device = deviceOf (driver);
    // Index 6 in hardwareOutput is output 7, the first output past model 14's six mixer outputs.
    const auto seventh = mixertest::pinsOf (device, "hardwareOutput")[6];

    // The engine reaches output 7 only through the interface's own audio device, channel 7 open.
    qwtest::TestAudioDevice interface (10, 8), narrow (10, 6);
    // The two test devices differ only in their second argument, 8 against 6, so that count
    // decides here whether channel 7 is open.
    EXPECT_TRUE (MixerStripContainer::enginePlaysOutput (&interface, seventh));
    EXPECT_FALSE (MixerStripContainer::enginePlaysOutput (&narrow, seventh)) << "channel 7 is not open";
    // With no device at all, the output is never counted as played.
    EXPECT_FALSE (MixerStripContainer::enginePlaysOutput (nullptr, seventh));

    // The same output, taken from a copy of the driver that names another output device, is not
    // played, so the device name must match as well as the channel.
    auto other = driver.createCopy();
    other.setProperty (Tags::outputDeviceName, "Another interface", nullptr);
    EXPECT_FALSE (MixerStripContainer::enginePlaysOutput (&interface, mixertest::pinsOf (deviceOf (other), "hardwareOutput")[6]));

    // A manager with no device open: the strip of outputs 7/8 has nothing its controls act on.
    juce::AudioDeviceManager closed;
    MixerStripContainer outputs (MixerStripContainer::verticalStrips);
    outputs.setPins (outputPinsOf (device));
    // From here on, the strips' enabled state follows the manager rather than the default that
    // takes the engine to play.
    outputs.followAudioDevices (&closed);

    auto& without = *outputs.getStrip<VerticalMixerStrip> (3);
    EXPECT_FALSE (without.getEnginePlaysOutput());
    EXPECT_FALSE (controlsEnabled (without));
    EXPECT_TRUE (without.getTooltip().contains ("not playing")) << without.getTooltip();
    EXPECT_EQ (without.getTooltip(), without.getLeftFader().getTooltip()) << "a disabled fader still explains itself";
    EXPECT_TRUE (controlsEnabled (*outputs.getStrip<VerticalMixerStrip> (0))) << "outputs 1/2 still reach the interface's volume";

    // Setting the flag by hand enables the controls again and switches the tooltip back to the
    // engine-only text.
    without.setEnginePlaysOutput (true);
    EXPECT_TRUE (controlsEnabled (without));
    EXPECT_TRUE (without.getTooltip().contains ("audio engine only"));
}
