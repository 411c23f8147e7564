/*
 * Drives the control-panel view's settings, devices, ASIO and info pages and its menu against a
 * driver tree that the USB driver client builds from a fake interface answering two kinds of
 * request. SetUp attaches the client, adds the interface, appends the client's own driver tree to
 * the project's drivers and makes it the current device, all before the view is made and laid out,
 * so every page sees the driver from its first layout. Tests reach a page through show, which
 * switches by name and casts, and press buttons through click, which also runs the message loop.
 * TearDown undoes SetUp in reverse: the view, then the project's hold on the tree, then the
 * client.
 */
#include "AppFixture.h"
#include "app/DevicesController.h"
#include "app/Settings.h"
#include "device/TarvexModels.h"
#include "device/TarvexUsbDriverClient.h"
#include "device/usb/UsbDevice.h"
#include "gui/controlpanel/AsioControlPanelPage.h"
#include "gui/controlpanel/ControlPanelView.h"
#include "gui/controlpanel/DevicesControlPanelPage.h"
#include "gui/controlpanel/HamburgerMenu.h"
#include "gui/controlpanel/InfoControlPanelPage.h"
#include "gui/controlpanel/SettingsControlPanelPage.h"
#include "model/Slugs.h"
#include "model/Tags.h"

// The settings, devices, ASIO and info pages and the main menu in the control-panel view, on the
// driver tree that the real vendor client builds for a model-11 interface. The interface is a
// stand-in that answers the descriptor and information requests; what reaches the real
// interface and its audio device is the end-to-end tests' business.

namespace
{
// Used both to look up the product id written into the descriptor and to build the client's device
// id, so the two name the same model.
constexpr int model11 = 11;

/** An interface that answers the descriptor and the information request, and takes every write. */
class AnsweringInterface : public UsbDevice
{
public:
    // Takes one reference at construction and never gives it back in the shown code; the object is
    // a member of the fixture, so the fixture's lifetime bounds it.
    AnsweringInterface() { retain(); }

    // Reports success for every request: the descriptor request when the buffer can hold 18 bytes,
    // the information request with a fixed reply, and anything else by marking the whole length
    // done without touching the buffer.
    bool deviceRequest (UsbDeviceRequest& request) override
    {
        auto* bytes = static_cast<unsigned char*> (request.pData);

        // A descriptor request with a null buffer or fewer than 18 bytes falls through to the
        // catch-all below, which succeeds with nothing written.
        if (request.bRequest == 6 && bytes != nullptr && request.wLength >= 18)
        {
            const auto& model = TarvexModels::getModel (model11);
            // Vendor and product ids are each split into two slots, low byte first, so the client
            // reads back the ids of model 11.
            const unsigned char descriptor[18] = { 18, 1, 0, 2, 0, 0, 0, 64,
                                                   (unsigned char) (TarvexModels::vendorId & 0xff), (unsigned char) (TarvexModels::vendorId >> 8),
                                                   (unsigned char) (model.productId & 0xff), (unsigned char) (model.productId >> 8), 0, 1, 1, 2, 3, 1 };
            std::copy (std::begin (descriptor), std::end (descriptor), bytes);
            request.wLenDone = 18;
            return true;
        }

        // No minimum length here, unlike the descriptor: the copy below is clipped to wLength.
        if (request.bRequest == TarvexModels::Requests::information && bytes != nullptr)
        {
            const unsigned char reply[12] = { 1, 4, 0, 11, 0x51, 0x57, 0x0b, 0x01, 0x44, 0x55, 0x66, 0x77 };
            // The copy is clipped to the smaller of 12 and wLength, so a request for 8 bytes gets
            // the first 8 of the reply.
            std::copy (reply, reply + juce::jmin (12, (int) request.wLength), bytes);
            request.wLenDone = request.wLength;
            return true;
        }

        // Every other request, writes included, is marked fully done.
        request.wLenDone = request.wLength;
        return true;
    }

    void term() override {}
};
} // namespace

class ControlPanelPagesTest : public AppFixture
{
public:
    void SetUp() override
    {
        AppFixture::SetUp();
        build();

        // An alert window left open would take the keys of the tests that follow.
        controller->findChild<DevicesController>()->showWarning = [this] (const juce::String& title, const juce::String& message)
        { warnings.add (title + ": " + message); };

        client = new TarvexUsbDriverClient (TarvexDriverClient::DeviceId (model11));
        client->attachToDriver();
        // A failed add is a fatal failure in SetUp, so gtest skips the test body; TearDown still
        // runs and copes with the view not yet made.
        ASSERT_TRUE (client->addUsbDevice (&interface));

        // What the devices controller does when the interface arrives.
        auto drivers = controller->getCurrentProject().getDriversValueTree();
        // The client's own tree is appended, not a copy, so values set through driver() are the
        // project's values and show up in the view.
        drivers.appendChild (client->getDriverTree(), nullptr);
        // Set before the view is made, so the product selector starts on this driver.
        world->getSettings().setCurrentDevice (driver().getUuid());

        view = std::make_unique<ControlPanelView> (controller.get());
        view->setSize (484, 514);
        // The size lays the view out; stabilizing then fills the selector and the page from the
        // trees, which the view does not do by itself before its first stabilization.
        view->stabilizeComponents();
    }

    void TearDown() override
    {
        // Reverse of SetUp: the view first, then the project lets go of the client's tree, and
        // only then is the client closed.
        view.reset();
        controller->getCurrentProject().getDriversValueTree().removeAllChildren (nullptr);
        client->close();
        client = nullptr;
        AppFixture::TearDown();
    }

    // A fresh wrapper on each call over the same shared tree, so a value written through one
    // driver() is read by the next.
    Driver driver() const { return Driver (client->getDriverTree(), false); }
    // The driver's first device, the one the interface brought; an invalid tree if the list is
    // empty.
    juce::ValueTree device() const { return driver().getDevicesValueTree().getChild (0); }

    // Switches to the named page and returns it as PageType; throwing instead of asserting lets it
    // return a reference, and gtest reports the exception as a failure of the test.
    template <typename PageType>
    PageType& show (const juce::String& name)
    {
        view->setPage (name);
        auto* page = dynamic_cast<PageType*> (view->getCurrentPage());

        if (page == nullptr)
            throw std::runtime_error ("the view shows no page of that kind for " + name.toStdString());

        return *page;
    }

    static void click (juce::Button& button)
    {
        // As a mouse click does it: the button's own reaction, then its listeners.
        button.triggerClick();
        // Runs the message loop briefly so reactions posted for later land before the caller's
        // checks.
        qwtest::runMessageLoopFor (20);
    }

    // Declared before client, so on destruction the client pointer goes first and the interface
    // last.
    AnsweringInterface interface;
    juce::ReferenceCountedObjectPtr<TarvexUsbDriverClient> client;
    std::unique_ptr<ControlPanelView> view;
    // Each "title: message" the devices controller would have shown, in the order raised.
    juce::StringArray warnings;
};

TEST_F (ControlPanelPagesTest, TheViewMakesEveryPageByName)
{
    struct Case
    {
        const char* name;
        const char* componentName;
    };

    // The component name of each page is the name it was asked for, "settingsButton" included.
    for (const auto& c : { Case{ "devices", "devices" }, Case{ "settingsButton", "settingsButton" }, Case{ "asio", "asio" }, Case{ "info", "info" } })
    {
        view->setPage (c.name);
        ASSERT_NE (nullptr, view->getCurrentPage()) << c.name;
        EXPECT_EQ (juce::String (c.componentName), view->getCurrentPage()->getName()) << c.name;
    }

    // The comma operator switches the page first, then hands whatever the view now shows to the
    // cast.
    EXPECT_NE (nullptr, dynamic_cast<DevicesControlPanelPage*> ((view->setPage ("devices"), view->getCurrentPage())));
    EXPECT_NE (nullptr, dynamic_cast<SettingsControlPanelPage*> ((view->setPage ("settings"), view->getCurrentPage())));
    EXPECT_NE (nullptr, dynamic_cast<AsioControlPanelPage*> ((view->setPage ("asio"), view->getCurrentPage())));
    EXPECT_NE (nullptr, dynamic_cast<InfoControlPanelPage*> ((view->setPage ("info"), view->getCurrentPage())));
}

TEST_F (ControlPanelPagesTest, SettingsListsShowTheDriversValues)
{
    struct Case
    {
        const char* what;
        double rate;
        int bufferSize;
        int rateIndex, bufferIndex;
    };

    // Indices are positions in the lists: rates run from 44.1 kHz at 0 to 192 kHz at 5, buffer
    // sizes from 32 at 0 through 256 at 3, 512 at 4 and 1024 at 5 to 4096 at 7; a value in neither
    // list gives -1, which must also disable its apply button.
    const Case cases[] = {
        { "44.1 kHz, 1024 samples", 44100.0, 1024, 0, 5 },
        { "192 kHz, 32 samples", 192000.0, 32, 5, 0 },
        { "a buffer size that is no power of two", 48000.0, 1000, 1, -1 },
        { "a rate of no item", 44100.5, 4096, -1, 7 },
    };

    for (const auto& c : cases)
    {
        auto d = driver();
        d.setSampleRate (c.rate);
        d.setBufferSizeSamples (c.bufferSize);
        // Fetched after each write, so the combos must already show the values just set.
        auto& page = show<SettingsControlPanelPage> ("settings");

        EXPECT_EQ (c.rateIndex, page.getSampleRatesCombo().getSelectedItemIndex()) << c.what;
        EXPECT_EQ (c.bufferIndex, page.getBufferSizeCombo().getSelectedItemIndex()) << c.what;
        // The hidden ASIO buffer list keeps the same index as the visible one.
        EXPECT_EQ (c.bufferIndex, page.getAsioBufferSizeCombo().getSelectedItemIndex()) << c.what;
        EXPECT_EQ (c.rateIndex >= 0, page.getApplySampleRateButton().isEnabled()) << c.what;
        EXPECT_EQ (c.bufferIndex >= 0, page.getApplyBufferSizeButton().isEnabled()) << c.what;
    }

    auto& page = show<SettingsControlPanelPage> ("settings");
    EXPECT_EQ (juce::StringArray ({ "44.1 KHz", "48 KHz", "88.2 KHz", "96 KHz", "176.4 KHz", "192 KHz" }).joinIntoString ("|"),
               [&]
               {
                   juce::StringArray texts;
                   for (int i = 0; i < page.getSampleRatesCombo().getNumItems(); ++i)
                       texts.add (page.getSampleRatesCombo().getItemText (i));
                   return texts.joinIntoString ("|");
               }());

    // Choosing "256" in the visible list chooses it in the hidden one too, and the reverse.
    page.getBufferSizeCombo().setSelectedItemIndex (3, juce::sendNotificationSync);
    EXPECT_EQ (3, page.getAsioBufferSizeCombo().getSelectedItemIndex());
    EXPECT_EQ (juce::String ("256"), page.getAsioBufferSizeCombo().getText());
    page.getAsioBufferSizeCombo().setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (1, page.getBufferSizeCombo().getSelectedItemIndex());
    EXPECT_FALSE (page.getAsioBufferSizeCombo().isVisible());
}

TEST_F (ControlPanelPagesTest, ApplyWritesTheChosenValuesAndNeverZero)
{
    auto d = driver();
    auto& page = show<SettingsControlPanelPage> ("settings");

    page.getSampleRatesCombo().setSelectedItemIndex (1, juce::sendNotificationSync); // 48 kHz
    click (page.getApplySampleRateButton());
    EXPECT_DOUBLE_EQ (48000.0, d.getSampleRate());

    page.getBufferSizeCombo().setSelectedItemIndex (4, juce::sendNotificationSync); // 512
    click (page.getApplyBufferSizeButton());
    EXPECT_EQ (512, d.getBufferSize());
    // The latency is checked both in the tree and on the label, which shows the same 10 with an "
    // mS" suffix.
    EXPECT_EQ (10, (int) d.node()[Tags::streamingMillis]);
    EXPECT_EQ (juce::String ("10 mS"), page.getStreamMillisLabel().getText());

    // Nothing chosen: the buttons are off, and even a click that gets through writes nothing.
    d.setSampleRate (44100.5);
    d.setBufferSizeSamples (1000);
    ASSERT_EQ (-1, page.getSampleRatesCombo().getSelectedItemIndex());
    ASSERT_EQ (-1, page.getBufferSizeCombo().getSelectedItemIndex());
    EXPECT_FALSE (page.getApplySampleRateButton().isEnabled());
    EXPECT_FALSE (page.getApplyBufferSizeButton().isEnabled());

    for (auto* button : { &page.getApplySampleRateButton(), &page.getApplyBufferSizeButton() })
    {
        // Enabled by hand so the click reaches the handlers, which must themselves refuse a
        // selection of -1.
        button->setEnabled (true);
        click (*button);
    }

    EXPECT_DOUBLE_EQ (44100.5, d.getSampleRate());
    EXPECT_EQ (1000, d.getBufferSize());
    EXPECT_EQ (10, (int) d.node()[Tags::streamingMillis]) << "no rate chosen: the latency stays";
}

TEST_F (ControlPanelPagesTest, DevicesPageRowsAndToggles)
{
    // A second interface of the driver, as another model's device would stand in the list.
    auto second = device().createCopy();
    second.setProperty (Vornel::Slugs::name, "Second", nullptr);
    second.setProperty (Tags::serialNumber, "01.02.03.04.05.06.07.08", nullptr);
    second.setProperty (Tags::streaming, false, nullptr);
    driver().getDevicesValueTree().appendChild (second, nullptr);

    auto& page = show<DevicesControlPanelPage> ("devices");
    auto& table = page.getDevicesTable();
    // Two rows: the interface's device first, then the copy.
    ASSERT_EQ (2, table.getNumRows());
    EXPECT_EQ (juce::String ("51.57.0B.01.44.55.66.77"), table.getDeviceForRow (0).getSerialNumber()) << "what the interface reported";
    EXPECT_EQ (juce::String ("01.02.03.04.05.06.07.08"), table.getDeviceForRow (1).getSerialNumber());

    // Cells are looked up by column and zero-based row; row 1 is the copy, whose streaming starts
    // off.
    auto* cell = dynamic_cast<DevicesTable::StreamingCell*> (table.getCellComponent (DevicesTable::streamingColumn, 1));
    ASSERT_NE (nullptr, cell);
    EXPECT_FALSE (cell->getToggleButton().getToggleState());
    click (cell->getToggleButton());
    // second still refers to the tree now in the list, so the click's write is read through it.
    EXPECT_TRUE ((bool) second[Tags::streaming]);
    EXPECT_TRUE ((bool) device()[Tags::streaming]) << "the other row is left alone";

    // The toggle follows a change made elsewhere.
    second.setProperty (Tags::streaming, false, nullptr);
    EXPECT_FALSE (cell->getToggleButton().getToggleState());

    // Deleted first, so that the file existing afterwards proves the stream-all click saved the
    // settings.
    propertiesFile().deleteFile();
    world->getSettings().setCurrentDevice (driver().getUuid()); // something for the file to hold
    // A changed value, so the save has something to write.
    world->getSettings().getUserSettings()->setValue ("touched", 1);
    EXPECT_FALSE (driver().streamAll());
    click (page.getStreamAllButton());
    EXPECT_TRUE (driver().streamAll());
    EXPECT_TRUE (propertiesFile().existsAsFile()) << "the settings are saved";
}

TEST_F (ControlPanelPagesTest, AsioTablesOfModel11)
{
    auto& page = show<AsioControlPanelPage> ("asio");
    const auto serial = device()[Tags::serialNumber].toString();
    const auto& model = TarvexModels::getModel (model11);

    // Both tables are checked through their shared AsioTableMixin base: 10 ASIO rows each, every
    // one tagged with the one device's serial.
    for (const auto* table : { static_cast<const AsioTableMixin*> (&page.getInputTable()), static_cast<const AsioTableMixin*> (&page.getOutputTable()) })
    {
        ASSERT_EQ (10, table->getNumAsioRows());

        for (const auto& s : table->getSerialNumbers())
            EXPECT_EQ (serial, s);
    }

    // Names are the model's short code, " In " and a one-based number, so index 0 reads "<short
    // code> In 1".
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (juce::String (model.shortCode) + " In " + juce::String (i + 1), page.getInputTable().getChannelNames()[i]);

    // Column 1 is headed "Device" on the input table and "Devices" on the output table.
    EXPECT_EQ (juce::String ("Device"), page.getInputTable().getHeader().getColumnName (1));
    EXPECT_EQ (juce::String ("Devices"), page.getOutputTable().getHeader().getColumnName (1));
}

TEST_F (ControlPanelPagesTest, InfoPageShowsTheDriverAndItsCounters)
{
    auto& page = show<InfoControlPanelPage> ("info");
    EXPECT_EQ (juce::String ("1.4.0.11"), page.getDriverVersionValue().getText()) << "the firmware the interface reported";
    EXPECT_EQ (juce::String ("stable"), page.getBuildTypeValue().getText());

    auto& table = page.getStatusInfoTable();
    // Five counter rows, the label in column 1 and the count in column 2, all zero on a fresh
    // driver.
    ASSERT_EQ (5, table.getNumRows());
    const char* labels[] = { "Streaming Error Count", "FIFO Error Count", "ASIO Error Count", "WDM Audio Error Count", "WDM MIDI Error Count" };

    for (int row = 0; row < 5; ++row)
    {
        EXPECT_EQ (juce::String (labels[row]), table.getCellText (row, 1));
        EXPECT_EQ (juce::String ("0"), table.getCellText (row, 2));
    }

    // A driver whose interface has not answered yet.
    client->getDriverTree().setProperty (Vornel::Slugs::version, "0.0.0", nullptr);
    // Stabilized again by hand; the label then shows the version property just written into the
    // driver tree.
    page.stabilizeComponents();
    EXPECT_EQ (juce::String ("0.0.0"), page.getDriverVersionValue().getText());

    // The toggle only stores the setting.
    auto& settings = world->getSettings();
    const auto before = settings.checkForUpdates();
    click (page.getCheckUpdatesToggle());
    EXPECT_NE (before, settings.checkForUpdates());
    // The check button staying enabled is the sign used here that no update check began.
    EXPECT_TRUE (page.getCheckUpdatesButton().isEnabled()) << "no check was started";
}

TEST_F (ControlPanelPagesTest, MenuWithAndWithoutAnInterface)
{
    // Builds a fresh menu on each call and flattens it to "text=id" entries, a separator as "-",
    // joined by "|".
    const auto items = [this]
    {
        juce::StringArray texts;
        HamburgerMenu menu (controller.get());

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            texts.add (it.getItem().isSeparator ? juce::String ("-") : it.getItem().text + "=" + juce::String (it.getItem().itemID));

        return texts.joinIntoString ("|");
    };

    EXPECT_EQ (juce::String ("Export Settings=1|Import Settings=2|-|Quit=3"), items());
    // With no driver the export and import items and the separator go, and Quit keeps its id 3.
    controller->getCurrentProject().getDriversValueTree().removeAllChildren (nullptr);
    EXPECT_EQ (juce::String ("Quit=3"), items());
}

TEST_F (ControlPanelPagesTest, ExportedFileHoldsTheDriverAndItsDevice)
{
    // A subfolder of the fixture's folder, created before the export writes into it.
    const auto file = folder.getChildFile ("exports/model11.xml");
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (HamburgerMenu::exportTo (*controller, file));
    EXPECT_EQ (file.getParentDirectory(), HamburgerMenu::getLastFolder()) << "the next dialog opens there";

    // The export must be an "export" element without attributes holding two children, the driver
    // then its device, each equivalent to the live tree.
    const auto xml = juce::parseXML (file);
    ASSERT_NE (nullptr, xml);
    EXPECT_EQ (juce::String ("export"), xml->getTagName());
    EXPECT_EQ (0, xml->getNumAttributes());
    ASSERT_EQ (2, xml->getNumChildElements());
    EXPECT_TRUE (juce::ValueTree::fromXml (*xml->getChildElement (0)).isEquivalentTo (driver().node()));
    EXPECT_TRUE (juce::ValueTree::fromXml (*xml->getChildElement (1)).isEquivalentTo (device()));
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    // A file that does not parse makes the import fail and raise exactly one warning, caught by
    // the showWarning hook set in SetUp.
    const auto notXml = folder.getChildFile ("exports/notes.xml");
    notXml.replaceWithText ("not xml at all");
    EXPECT_FALSE (HamburgerMenu::importFrom (*controller, notXml));
    EXPECT_EQ (juce::String ("Settings Import: Exported data is not valid"), warnings.joinIntoString ("|"));
}
