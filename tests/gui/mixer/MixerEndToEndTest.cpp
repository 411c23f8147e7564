#include "app/EngineController.h"
#include "device/TarvexModels.h"
#include "gui/mixer/HardwareInputsQuadrant.h"
#include "gui/mixer/HardwareOutputsQuadrant.h"
#include "gui/mixer/HorizontalMixerStrip.h"
#include "gui/mixer/MixerControlPanelPage.h"
#include "gui/mixer/MixerDetailsComponent.h"
#include "gui/mixer/VerticalMixerStrip.h"
#include "model/Device.h"
#include "model/Driver.h"
#include "model/Tags.h"
#include "SimulatedUsb.h"
#include "WindowedProgramFixture.h"

// The program with its control panel on the virtual display, the real controllers, the real
// libusb and a simulated interface: what reaches the interface when the mixer page is worked
// with the mouse, and what its meters show of the simulated inputs' tones.

namespace
{
struct LoggedRequest
{
    int bRequest, wValue, wIndex;
    juce::String data;
};

std::vector<LoggedRequest> requestsSince (int mark)
{
    std::vector<LoggedRequest> requests;
    const auto log = SimulatedUsb::readLog();

    for (int i = mark; i < log.size(); ++i)
        requests.push_back ({ (int) log[i]["bRequest"], (int) log[i]["wValue"], (int) log[i]["wIndex"], log[i]["data"].toString() });

    return requests;
}

std::vector<LoggedRequest> only (int bRequest, const std::vector<LoggedRequest>& requests)
{
    std::vector<LoggedRequest> kept;

    for (const auto& request : requests)
        if (request.bRequest == bRequest)
            kept.push_back (request);

    return kept;
}

/** Runs the message loop until the requests logged since the mark, of one kind, number at least
    `count` (a loaded machine is slow to send them), then a little longer so that any extra
    request shows too; returns them.
*/
std::vector<LoggedRequest> awaitRequests (int bRequest, int mark, size_t count)
{
    qwtest::runMessageLoopUntil ([&]
                                 { return only (bRequest, requestsSince (mark)).size() >= count; },
                                 10000);
    qwtest::runMessageLoopFor (200);
    return only (bRequest, requestsSince (mark));
}

/** The (wValue, wIndex) of the codec writes since the mark, once there are `count` of them. */
std::vector<std::pair<int, int>> awaitCodecWrites (int mark, size_t count)
{
    std::vector<std::pair<int, int>> writes;

    for (const auto& request : awaitRequests (TarvexModels::Requests::codecRegisterWrite, mark, count))
        writes.emplace_back (request.wValue, request.wIndex);

    return writes;
}

/** A gain block with one cell set (little-endian hex) and zeros elsewhere. */
juce::String blockWith (int bytes, int cell, const char* hex)
{
    return juce::String::repeatedString ("0", 2 * bytes).replaceSection (8 * cell, 8, hex);
}

/** Presses and releases the mouse over a point of a component, through its window as the
    display would.
*/
void clickAt (juce::Component& component, juce::Point<int> position, juce::ModifierKeys::Flags button = juce::ModifierKeys::leftButtonModifier,
              int extraModifiers = 0)
{
    auto* peer = component.getPeer();
    ASSERT_NE (nullptr, peer);

    const auto at = peer->getComponent().getLocalPoint (&component, position).toFloat();
    const auto time = juce::Time::currentTimeMillis();
    using Source = juce::MouseInputSource;
    peer->handleMouseEvent (Source::InputSourceType::mouse, at, juce::ModifierKeys (extraModifiers), Source::defaultPressure, Source::defaultOrientation, time);
    peer->handleMouseEvent (Source::InputSourceType::mouse, at, juce::ModifierKeys (button | extraModifiers), Source::defaultPressure, Source::defaultOrientation, time + 1);
    peer->handleMouseEvent (Source::InputSourceType::mouse, at, juce::ModifierKeys (extraModifiers), Source::defaultPressure, Source::defaultOrientation, time + 2);
}
} // namespace

class MixerEndToEnd : public WindowedProgramFixture
{
protected:
    MixerControlPanelPage* page() const
    {
        auto* v = view();
        return v != nullptr ? dynamic_cast<MixerControlPanelPage*> (v->getCurrentPage()) : nullptr;
    }

    /** Starts the program and waits for the mixer page of the plugged-in interface. */
    bool startOnTheMixerPage()
    {
        startWithWindows();
        return qwtest::runMessageLoopUntil ([&]
                                            { return page() != nullptr && page()->getMatrix()->getNumRows() > 0 && page()->isShowing(); },
                                            20000);
    }

    VerticalMixerStrip* outputStrip (int index) const { return page()->getOutputs()->getStripContainer().getStrip<VerticalMixerStrip> (index); }
    HorizontalMixerStrip* inputStrip (int index) const { return page()->getInputs()->getStripContainer().getStrip<HorizontalMixerStrip> (index); }

    void checkTheMixerOnTheWire (const juce::String& deviceName, int blockBytes, int cellOfInput2ToOutput1)
    {
        auto* routes = page()->getRoutes();
        ASSERT_NE (nullptr, routes);

        // A click on the cell of input 2 and output 1 sends one block with that cell alone open.
        auto mark = SimulatedUsb::readLog().size();
        clickAt (*routes, routes->getCellBounds (1, 0).getCentre());
        auto blocks = awaitRequests (TarvexModels::Requests::mixerGainBlock, mark, 1);
        ASSERT_EQ (1u, blocks.size()) << deviceName;
        EXPECT_EQ (blockWith (blockBytes, cellOfInput2ToOutput1, "00000001"), blocks[0].data) << deviceName;
        EXPECT_EQ (juce::String ("0"), routes->getCellText (1, 0));

        // A right click opens the crosspoint's popup; its fader at -12.00 dB sends that gain.
        clickAt (*routes, routes->getCellBounds (1, 0).getCentre(), juce::ModifierKeys::rightButtonModifier);
        ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                                  { return routes->getPopup() != nullptr && routes->getPopup()->isShowing(); },
                                                  5000));
        EXPECT_TRUE (mixertestCellStillConnected (*routes)) << "a popup-menu click never toggles";
        mark = SimulatedUsb::readLog().size();
        routes->getPopup()->getDbSlider().setValue (-12.0, juce::sendNotificationSync);
        blocks = awaitRequests (TarvexModels::Requests::mixerGainBlock, mark, 1);
        ASSERT_EQ (1u, blocks.size()) << deviceName;
        EXPECT_EQ (blockWith (blockBytes, cellOfInput2ToOutput1, "e64d4000"), blocks[0].data) << deviceName;
        EXPECT_EQ (juce::String ("-12.00"), routes->getPopup()->getDbLabel().getText());
        clickAt (routes->getPopup()->getCloseButton(), { 10, 10 });
        ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                                  { return ! routes->getPopup()->isShowing(); },
                                                  5000));
        EXPECT_EQ (juce::String ("-12"), routes->getCellText (1, 0));

        // The first output strip's fader at -12 dB, linked: one codec write per pin.
        auto* strip = outputStrip (0);
        ASSERT_NE (nullptr, strip);
        ASSERT_TRUE (strip->getLinkButton().getToggleState());
        mark = SimulatedUsb::readLog().size();
        strip->getLeftFader().setValue (-1200.0, juce::sendNotificationSync);
        const std::vector<std::pair<int, int>> faders{ { 0x040c, 0x010c }, { 0x050c, 0x010c } };
        EXPECT_EQ (faders, awaitCodecWrites (mark, 2)) << deviceName;
        EXPECT_EQ (juce::String ("-12"), strip->getDbLabelRight().getText());

        // Mute sends the mute code to both.
        mark = SimulatedUsb::readLog().size();
        clickAt (strip->getMuteButton(), { 5, 5 });
        const std::vector<std::pair<int, int>> mutes{ { 0x0480, 0x010c }, { 0x0580, 0x010c } };
        EXPECT_EQ (mutes, awaitCodecWrites (mark, 2)) << deviceName;
        EXPECT_TRUE (strip->getMuteButton().getToggleState());
    }

    static bool mixertestCellStillConnected (MixerControlPanelPage::DeviceRoutesMatrix& routes)
    {
        return routes.getMatrixState().isConnected (1, 0);
    }
};

TEST_F (MixerEndToEnd, Model11FromTheMouseToTheInterface)
{
    if (! SimulatedUsb::enterSimulator ({ "--device", "11" }))
        return;

    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    ASSERT_TRUE (startOnTheMixerPage());
    checkTheMixerOnTheWire ("11", 400, 10);
    saveScreenshot ("mixer-model-11");

    // The device layer replaces the pin list: the same page rebuilds its strips on the new pins.
    auto* shownPage = page();
    auto device = controller->getCurrentDriver().getStreamingDevice();
    const auto newPins = device.node().getChildWithName (Tags::pins).createCopy();
    device.replaceChildWith (newPins);
    ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return outputStrip (0) != nullptr && outputStrip (0)->getLeftPin().getParent() == newPins; },
                                              5000));
    EXPECT_EQ (shownPage, page());
    EXPECT_EQ (newPins.getChild (0), inputStrip (0)->getLeftPin());

    // The corner's button opens the plug-in host through the application's command.
    ASSERT_FALSE (controller->getEngineController()->isEffectsProcessingEnabled());
    clickAt (page()->getDetails()->getRackButton(), { 10, 10 });
    EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return controller->getEngineController()->isEffectsProcessingEnabled(); },
                                              5000));
}

TEST_F (MixerEndToEnd, ASmallModelFromTheMouseToTheInterface)
{
    if (! SimulatedUsb::enterSimulator ({ "--device", "9" }))
        return;

    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    ASSERT_TRUE (startOnTheMixerPage());
    // The small block's rows are outputs: input 2 to output 1 is cell 1.
    checkTheMixerOnTheWire ("9", 64, 1);
}

TEST_F (MixerEndToEnd, InputMetersShowTheSimulatedTones)
{
    if (! SimulatedUsb::enterSimulator ({ "--device", "11" }))
        return;

    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    // Every input a level of its own, 6 dB apart, and input 3 silent.
    std::vector<double> amplitudes;

    for (int k = 0; k < 10; ++k)
    {
        amplitudes.push_back (k == 2 ? 0.0 : 0.9 * std::pow (0.5, k));
        SimulatedUsb::send ("tone 11 " + juce::String (k + 1) + " " + juce::String (amplitudes.back()));
    }

    ASSERT_TRUE (startOnTheMixerPage());
    const auto device = controller->getCurrentDriver().getStreamingDevice();
    juce::Array<juce::ValueTree> inputs;
    device.getPins (inputs, "hardwareInput");
    ASSERT_EQ (10, inputs.size());
    ASSERT_EQ (5, page()->getInputs()->getStripContainer().getNumStrips());

    const auto meterOf = [&] (int input) -> AudioMeterComponent&
    {
        auto* strip = inputStrip (input / 2);
        return input % 2 == 0 ? strip->getMeterLeft() : strip->getMeterRight();
    };

    // A sine's level is its RMS: the amplitude less 3 dB.
    const auto expectedOf = [&] (int input)
    {
        const auto rms = amplitudes[(size_t) input] / std::sqrt (2.0);
        return meterOf (input).getIECScale (rms > 0.0 ? juce::jlimit (-60.0f, 0.0f, (float) (20.0 * std::log10 (rms))) : -60.0f);
    };

    const auto allShown = [&]
    {
        for (int k = 0; k < 10; ++k)
            if (std::abs (meterOf (k).getBar (0)->getLitLength() - expectedOf (k)) > 2)
                return false;

        return true;
    };

    const auto report = [&]
    {
        juce::String text;

        for (int k = 0; k < 10; ++k)
            text << (k + 1) << ": " << meterOf (k).getBar (0)->getLitLength() << " of " << expectedOf (k) << ", ";

        return text;
    };

    ASSERT_TRUE (qwtest::runMessageLoopUntil (allShown, 10000)) << report();
    EXPECT_EQ (2, meterOf (2).getBar (0)->getLitLength()) << "the silent input shows the lowest mark";
    EXPECT_GT (meterOf (0).getBar (0)->getLitLength(), meterOf (1).getBar (0)->getLitLength() + 5);
}
