/*
 * End-to-end tests that drive a simulated USB interface and check what the program makes of it:
 * the driver selector, the pages, the audio device and the requests the simulator logs.
 * ControlPanelEndToEnd extends WindowedProgramFixture with a few helpers. startWithModel11 waits
 * until the selector shows model 11's name, and openTab clicks a tab and waits for the page type.
 * requestsBetween and codecWrites slice the simulator's request log by index. Each test first
 * enters the simulator with its device list, ends without a result when that fails, and skips when
 * there is no display. Hot-plugging and device changes arrive asynchronously, so checks poll the
 * message loop with timeouts.
 */
#include "app/DevicesController.h"
#include "control/DeviceManager.h"
#include "device/TarvexModels.h"
#include "gui/controlpanel/DevicesControlPanelPage.h"
#include "gui/controlpanel/HamburgerMenu.h"
#include "gui/controlpanel/InfoControlPanelPage.h"
#include "gui/controlpanel/SettingsControlPanelPage.h"
#include "model/Slugs.h"
#include "model/Tags.h"
#include "SimulatedUsb.h"
#include "WindowedProgramFixture.h"

#include <algorithm>
#include <limits>

// The program's controllers and its control-panel window on the virtual display, with the real
// libusb and a simulated interface that the test plugs in and pulls out. Screenshots of each
// state go to test-artifacts/controlpanel in the build tree.

namespace
{
// The display name of model 11, which the driver selector and the audio device show while that
// interface is current.
const juce::String studio10 (TarvexModels::getModel (11).displayName);
} // namespace

class ControlPanelEndToEnd : public WindowedProgramFixture
{
protected:
    // The text is empty while there is no view, so wait predicates can poll it before the window
    // exists.
    juce::String productText() const { return view() != nullptr ? view()->getDriversCombobox().getText() : juce::String(); }

    /** Starts the program with its windows and waits for model 11's driver in the selector. */
    bool startWithModel11()
    {
        startWithWindows();
        // The result is false when no view was created, or when the name does not appear within 20
        // s.
        return view() != nullptr && qwtest::runMessageLoopUntil ([&]
                                                                 { return productText() == studio10; },
                                                                 20000);
    }

    /** Clicks the tab, as the user does, and gives the page shown. */
    template <typename PageType>
    PageType* openTab (const juce::String& buttonName)
    {
        view()->getTabButton (buttonName)->triggerClick();
        // The wait's result is ignored; if the page never appears, the cast gives null, and
        // callers assert on that.
        qwtest::runMessageLoopUntil ([&]
                                     { return dynamic_cast<PageType*> (view()->getCurrentPage()) != nullptr; },
                                     2000);
        return dynamic_cast<PageType*> (view()->getCurrentPage());
    }

    static void click (juce::Button& button)
    {
        button.triggerClick();
        // Running the loop for 50 ms lets the click's asynchronous effects land before the test
        // reads the device.
        qwtest::runMessageLoopFor (50);
    }

    /** The requests the simulator logged between two indices, as "bRequest wValue wIndex". */
    static juce::StringArray requestsBetween (int from, int to = std::numeric_limits<int>::max())
    {
        juce::StringArray requests;
        const auto log = SimulatedUsb::readLog();

        // jmin clips the range to the log, so the default upper index means the end of the log,
        // and a from at or past the end gives an empty list; from 8 with 12 entries gives entries
        // 8 to 11.
        for (int i = from; i < juce::jmin (to, log.size()); ++i)
            requests.add (log[i]["bRequest"].toString() + " " + log[i]["wValue"].toString() + " " + log[i]["wIndex"].toString());

        return requests;
    }

    static juce::StringArray codecWrites (const juce::StringArray& requests)
    {
        juce::StringArray writes;

        for (const auto& r : requests)
            if (r.getIntValue() == TarvexModels::Requests::codecRegisterWrite)
                writes.add (r);

        return writes;
    }
};

TEST_F (ControlPanelEndToEnd, FollowsTheInterfaceAndKeepsItsPlace)
{
    // Model 11 is known to the simulator but starts unplugged, so the program starts without an
    // interface.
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
    // An index of -1 means nothing is selected, since the selector is empty.
    EXPECT_EQ (-1, view()->getDriversCombobox().getSelectedItemIndex());
    EXPECT_TRUE (productText().isEmpty());
    saveScreenshot ("1-no-interface");

    // The command goes to the simulator, and the program has up to 20 s to notice the new device
    // and fill the selector.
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
    // Running the loop for 200 ms lets the program take in the move before it stops, so the
    // restart can show whether the position was kept.
    qwtest::runMessageLoopFor (200);
    stop();

    startWithWindows();
    ASSERT_NE (nullptr, mainWindow());
    EXPECT_EQ (place, mainWindow()->getPosition());
    EXPECT_NE (nullptr, standInPage());
    saveScreenshot ("4-restarted");
}

TEST_F (ControlPanelEndToEnd, ASecondInterfaceDoesNotHideTheFirst)
{
    if (! SimulatedUsb::enterSimulator ({ "--device", "11,unplugged", "--device", "14,unplugged" }))
        return;

    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    const juce::String compact (TarvexModels::getModel (14).displayName);
    startWithWindows();
    SimulatedUsb::send ("plug 11");
    ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return productText() == studio10; },
                                              20000));

    // The one plugged in last is shown (the devices page lists the current driver's interfaces);
    // the first stays in the selector.
    SimulatedUsb::send ("plug 14");
    ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return productText() == compact; },
                                              20000))
        << productText();
    // Both interfaces are in the selector, even though only the second is shown.
    EXPECT_EQ (2, view()->getDriversCombobox().getNumItems());
    auto* devicesPage = openTab<DevicesControlPanelPage> ("devicesButton");
    ASSERT_NE (nullptr, devicesPage);
    // The devices page lists only the current driver's interfaces, so it has one row even with two
    // attached.
    ASSERT_EQ (1, devicesPage->getDevicesTable().getNumRows());
    EXPECT_EQ (compact, devicesPage->getDevicesTable().getDeviceForRow (0).getName());
    saveScreenshot ("two-interfaces");

    // Pulled out, it gives its place back to the first, which is still there.
    SimulatedUsb::send ("unplug 14");
    ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return productText() == studio10; },
                                              20000))
        << productText();
    EXPECT_EQ (nullptr, standInPage()) << "not \"Device not connected\" with an interface attached";
    EXPECT_EQ (1, view()->getDriversCombobox().getNumItems());
    // The audio device has also gone back to model 11, not just the selector text.
    auto* audio = world->getDevices().getCurrentAudioDevice();
    ASSERT_NE (nullptr, audio);
    EXPECT_EQ (studio10, audio->getName());
}

TEST_F (ControlPanelEndToEnd, SettingsPageTakesRateAndBufferSizeToTheAudioDevice)
{
    if (! SimulatedUsb::enterSimulator ({ "--device", "11" }))
        return;

    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    ASSERT_TRUE (startWithModel11());
    auto* page = openTab<SettingsControlPanelPage> ("settingsButton");
    ASSERT_NE (nullptr, page);
    auto& manager = world->getDevices();

    struct Case
    {
        // rateIndex and bufferIndex are item indices in the page's combo boxes; rate and
        // bufferSize are what the device must report afterwards, so rate item 1 is expected to be
        // 48 kHz and buffer item 3 to be 256 samples.
        int rateIndex;
        double rate;
        int bufferIndex;
        int bufferSize;
    };

    // 48 kHz first, so that 44.1 kHz is a change whatever the device opened with.
    for (const auto& c : { Case{ 1, 48000.0, 3, 256 }, Case{ 0, 44100.0, 4, 512 } })
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, " + juce::String (c.bufferSize) + " samples");
        // With a synchronous notification, the page handles the selection before the apply button
        // is clicked.
        page->getSampleRatesCombo().setSelectedItemIndex (c.rateIndex, juce::sendNotificationSync);
        click (page->getApplySampleRateButton());
        page->getBufferSizeCombo().setSelectedItemIndex (c.bufferIndex, juce::sendNotificationSync);
        click (page->getApplyBufferSizeButton());

        auto* audio = manager.getCurrentAudioDevice();
        ASSERT_NE (nullptr, audio);
        EXPECT_EQ (studio10, audio->getName());
        EXPECT_TRUE (audio->isPlaying());
        EXPECT_DOUBLE_EQ (c.rate, audio->getCurrentSampleRate());
        EXPECT_EQ (c.bufferSize, audio->getCurrentBufferSizeSamples());
    }

    // The last case left the device at 44.1 kHz, and the status bar follows it.
    EXPECT_EQ (juce::String ("Current sample rate: 44.100 KHz"), view()->getStatusBar().getSampleRateLabel().getText());
    saveScreenshot ("settings-model-11");
}

TEST_F (ControlPanelEndToEnd, ExportAndImportResendTheMixerAndRefuseAnotherModelsFile)
{
    if (! SimulatedUsb::enterSimulator ({ "--device", "11", "--no-audio" }))
        return;

    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    ASSERT_TRUE (startWithModel11());
    auto* devices = controller->findChild<DevicesController>();
    juce::StringArray warnings;
    // Warnings are collected as "title: message" instead of being shown, so the test can check
    // them without a dialog.
    devices->showWarning = [&] (const juce::String& title, const juce::String& message)
    { warnings.add (title + ": " + message); };

    const auto file = folder.getChildFile ("exports/studio10.xml");
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (HamburgerMenu::exportTo (*controller, file));
    // The settings are copied before the import, to show that importing the exported file changes
    // nothing.
    const auto settingsBefore = controller->getCurrentDriver().node().createCopy();

    // Every request logged before this mark came from starting up with the interface attached; its
    // codec writes are the eight output volumes sent at plug-in.
    auto mark = SimulatedUsb::readLog().size();
    const auto volumesAtPlugIn = codecWrites (requestsBetween (0, mark));
    ASSERT_EQ (8, volumesAtPlugIn.size()) << "one volume per mixer output";

    ASSERT_TRUE (HamburgerMenu::importFrom (*controller, file));
    qwtest::runMessageLoopFor (100);
    EXPECT_TRUE (warnings.isEmpty()) << warnings.joinIntoString ("|");
    EXPECT_TRUE (settingsBefore.isEquivalentTo (controller->getCurrentDriver().node())) << "the settings are what they were";

    // The mixer block once, and every output's volume again, ending where the plug-in left it.
    const auto resent = requestsBetween (mark);
    // The import sends the mixer block exactly once.
    EXPECT_EQ (1, (int) std::count_if (resent.begin(), resent.end(), [] (const juce::String& r)
                                       { return r.getIntValue() == TarvexModels::Requests::mixerGainBlock; }));
    const auto volumes = codecWrites (resent);
    ASSERT_GE (volumes.size(), 8);
    juce::StringArray lastVolumes;
    // Only the last eight codec writes are compared, and they must match the plug-in's in the same
    // order; with 10 writes, entries 2 to 9 are compared.
    for (int i = volumes.size() - 8; i < volumes.size(); ++i)
        lastVolumes.add (volumes[i]);
    EXPECT_EQ (volumesAtPlugIn.joinIntoString ("|"), lastVolumes.joinIntoString ("|"));

    // The same file as model 0 would have written it.
    const auto& other = TarvexModels::getModel (0);
    // The other model's driver id is turned into the same text form as the current driver's, so
    // one can replace the other in the file.
    const auto otherUuid = juce::Uuid (other.driverUuid).toString();
    auto text = file.loadFileAsString();
    const auto ownUuid = controller->getCurrentDriver().getUuid().toString();
    const auto otherFile = folder.getChildFile ("exports/other.xml");
    // Both the driver id and the display name are replaced throughout the text, so the copy reads
    // like a file written for model 0.
    otherFile.replaceWithText (text.replace (ownUuid, otherUuid).replace (studio10, other.displayName));

    mark = SimulatedUsb::readLog().size();
    ASSERT_TRUE (HamburgerMenu::importFrom (*controller, otherFile));
    qwtest::runMessageLoopFor (100);
    // The first import produced no warnings, so this single entry comes from the second import
    // alone.
    EXPECT_EQ (juce::String ("Settings Import: Driver doesn't support device settings."), warnings.joinIntoString ("|"));
    // A refused file sends nothing; no request follows the mark.
    EXPECT_TRUE (requestsBetween (mark).isEmpty()) << "nothing reaches the interface";
}

TEST_F (ControlPanelEndToEnd, PagesShowTheInterfacesOwnWords)
{
    if (! SimulatedUsb::enterSimulator ({ "--device", "11", "--no-audio" }))
        return;

    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    ASSERT_TRUE (startWithModel11());
    // The simulator's own record of model 11, which supplies the firmware and serial that the
    // pages should show.
    const auto state = SimulatedUsb::getState ("11");

    auto* info = openTab<InfoControlPanelPage> ("infoButton");
    ASSERT_NE (nullptr, info);
    EXPECT_EQ (state["firmware"].toString(), info->getDriverVersionValue().getText());
    EXPECT_EQ (5, info->getStatusInfoTable().getNumRows());
    saveScreenshot ("info-model-11");

    auto* devicesPage = openTab<DevicesControlPanelPage> ("devicesButton");
    ASSERT_NE (nullptr, devicesPage);
    ASSERT_EQ (1, devicesPage->getDevicesTable().getNumRows());

    // The simulator gives the serial as hex bytes; the panel writes them as groups.
    juce::StringArray groups;
    const auto serialHex = state["serial"].toString();
    // Hex pairs are uppercased and joined with dots, so "0a1b" is expected as "0A.1B".
    for (int i = 0; i < serialHex.length(); i += 2)
        groups.add (serialHex.substring (i, i + 2).toUpperCase());
    EXPECT_EQ (groups.joinIntoString ("."), devicesPage->getDevicesTable().getDeviceForRow (0).getSerialNumber());
    saveScreenshot ("devices-model-11");

    // A menu stays open only while the program is the active one.
    mainWindow()->toFront (true);
    // The window is brought to the front and given 200 ms, because a menu closes while the program
    // is not the active one.
    qwtest::runMessageLoopFor (200);
    view()->getTabButton ("menuButton")->triggerClick();
    // The open menu counts as a modal component, which is how the test sees that it opened.
    EXPECT_TRUE (qwtest::runMessageLoopUntil ([]
                                              { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; },
                                              2000));
    EXPECT_TRUE (view()->getTabButton ("devicesButton")->getToggleState()) << "the menu leaves the tabs alone";
    saveScreenshot ("menu-model-11");
    EXPECT_GT (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0) << "the menu is still open";
    // The menu is dismissed and the loop run, so no menu is left open when the fixture tears down.
    juce::PopupMenu::dismissAllActiveMenus();
    qwtest::runMessageLoopFor (100);
}
