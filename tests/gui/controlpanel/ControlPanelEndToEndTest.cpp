#include "WindowedProgramFixture.h"
#include "device/TarvexModels.h"

// The helper lives with the USB tests; this program needs the same one.
#include "../../device/usb/SimulatedUsb.cpp"

// The program's controllers and its control-panel window on the virtual display, with the real
// libusb and a simulated interface that the test plugs in and pulls out. Screenshots of each
// state go to test-artifacts/controlpanel in the build tree.

namespace
{
const juce::String studio10 (TarvexModels::getModel (11).displayName);
} // namespace

class ControlPanelEndToEnd : public WindowedProgramFixture
{
protected:
    juce::String productText() const { return view() != nullptr ? view()->getDriversCombobox().getText() : juce::String(); }
};

TEST_F (ControlPanelEndToEnd, FollowsTheInterfaceAndKeepsItsPlace)
{
    if (! SimulatedUsb::enterSimulator ({ "--device", "11,unplugged" }))
        return;

    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    startWithWindows();
    ASSERT_NE (nullptr, mainWindow());
    ASSERT_NE (nullptr, standInPage()) << "started without an interface";
    EXPECT_EQ (juce::String ("Device not connected..."), standInPage()->getTitleLabel().getText());
    EXPECT_EQ (juce::String ("mixer"), standInPage()->getName());
    EXPECT_TRUE (standInPage()->isShowing());
    EXPECT_EQ (-1, view()->getDriversCombobox().getSelectedItemIndex());
    EXPECT_TRUE (productText().isEmpty());
    saveScreenshot ("1-no-interface");

    SimulatedUsb::send ("plug 11");
    ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return productText() == studio10; },
                                              20000))
        << productText();
    EXPECT_EQ (nullptr, standInPage());
    EXPECT_EQ (1, view()->getDriversCombobox().getNumItems());
    EXPECT_TRUE (view()->getStatusBar().getSampleRateLabel().getText().startsWith ("Current sample rate: "));
    saveScreenshot ("2-model-11-plugged-in");

    SimulatedUsb::send ("unplug 11");
    ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return standInPage() != nullptr; },
                                              20000));
    EXPECT_EQ (0, view()->getDriversCombobox().getNumItems());
    EXPECT_TRUE (standInPage()->isShowing());
    saveScreenshot ("3-unplugged");

    const juce::Point<int> place (210, 160);
    mainWindow()->setTopLeftPosition (place);
    qwtest::runMessageLoopFor (200);
    stop();

    startWithWindows();
    ASSERT_NE (nullptr, mainWindow());
    EXPECT_EQ (place, mainWindow()->getPosition());
    EXPECT_NE (nullptr, standInPage());
    saveScreenshot ("4-restarted");
}
