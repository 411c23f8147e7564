/*
 * Tests for the settings window. The fixture builds a World, registers a device type whose two
 * names both open as two-in, two-out test devices, and opens "Stage A". It then puts a
 * SettingsComponent on the desktop so its page list can be clicked with the host mouse helper. The
 * first test walks a table of clicks, key presses and page addresses, checking title, page name,
 * page type, selection, page reuse and bounds after each one. The other tests check that the
 * device page drives the device manager, and that the plugin page lists known plugins and takes in
 * a crash file.
 */
#include "AppFixture.h"
#include "HostMouse.h"
#include "TestAudioDevice.h"

#include "control/DeviceManager.h"
#include "engine/plugins/PluginManager.h"
#include "gui/host/DeviceSettingsPage.h"
#include "gui/host/PluginSettingsPage.h"
#include "gui/host/SettingsComponent.h"

namespace
{
/** Two devices, "Stage A" and "Stage B", each one both ways; they open as test devices. */
class StageDeviceType : public juce::AudioIODeviceType
{
public:
    StageDeviceType()
        : juce::AudioIODeviceType ("Stage")
    {
    }

    void scanForDevices() override {}
    // Both directions report the same two names and every index query answers 0, so the indices do
    // not tell the devices apart.
    juce::StringArray getDeviceNames (bool) const override { return { "Stage A", "Stage B" }; }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice*, bool) const override { return 0; }
    bool hasSeparateInputsAndOutputs() const override { return false; }

    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String& inputName) override
    {
        // Returns null only when both names are empty. Any other name, known or not, yields a new
        // two-in, two-out test device that the caller owns.
        return outputName.isEmpty() && inputName.isEmpty() ? nullptr : new qwtest::TestAudioDevice (2, 2);
    }
};

// Depth-first walk that appends every ComboBox below parent, at any depth, in child order; parent
// itself is not checked.
void collectComboBoxes (juce::Component& parent, juce::Array<juce::ComboBox*>& boxes)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* box = dynamic_cast<juce::ComboBox*> (child))
            boxes.add (box);

        collectComboBoxes (*child, boxes);
    }
}
} // namespace

/** The settings window on a world whose device manager plays a stage device, on the screen so
    that its list is clicked as the user does.
*/
class SettingsWindow : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();

        // Skipping here happens before the world is built, so TearDown sees a null world and
        // leaves the device manager alone.
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "needs a display";

        world = std::make_unique<World> (settingsOptions());
        devices().addAudioDeviceType (std::make_unique<StageDeviceType>());
        // The type is switched before the setup is read, so the device names set below apply to
        // the Stage type.
        devices().setCurrentAudioDeviceType ("Stage", true);
        auto setup = devices().getAudioDeviceSetup();
        setup.outputDeviceName = setup.inputDeviceName = "Stage A";
        // setAudioDeviceSetup returns an empty string on success, so any error text stops the
        // setup here.
        ASSERT_EQ (juce::String(), devices().setAudioDeviceSetup (setup, true));

        settings = std::make_unique<SettingsComponent> (*world);
        // Putting it on the desktop gives the list real on-screen rows, so mouse clicks reach it
        // as they would for a user.
        settings->addToDesktop (0);
        settings->setVisible (true);
    }

    void TearDown() override
    {
        // The settings component is destroyed first, because its pages work on the world and its
        // device manager, which must still exist.
        settings.reset();

        if (world != nullptr)
            devices().closeAudioDevice();

        AppFixture::TearDown();
    }

    DeviceManager& devices() { return world->getDevices(); }
    SettingsComponent::PageList& list() { return settings->getPageList(); }
    juce::String title() { return settings->getGroup().getText(); }

    void clickRow (int row)
    {
        // Clicks the centre of the row's area in the list's own coordinates, then pumps messages
        // for 20 ms so the page change caused by the click is done before the caller checks.
        hosttest::clickAt (list(), list().getRowPosition (row, true).getCentre());
        qwtest::runMessageLoopFor (20);
    }

    std::unique_ptr<SettingsComponent> settings;
};

TEST_F (SettingsWindow, PagesFollowTheListAndTheAddressesAsked)
{
    ASSERT_EQ (3, list().getNumRows());
    EXPECT_EQ (juce::String ("Devices settings"), list().getTooltipForRow (1));

    const auto& empty = typeid (juce::Component);
    const auto& deviceSelector = typeid (DeviceSettingsPage);
    const auto& pluginList = typeid (PluginSettingsPage);

    // Each step is one action plus the state expected after it. A step with clickedRow -1, key 0
    // and a null address does nothing and checks the state as it stands.
    struct Step
    {
        int clickedRow; // or, when negative, the key pressed on the list or the address asked for
        int key;
        const char* address;
        const char* title;
        const char* page;
        const std::type_info& kind;
        int selectedRow;
        bool samePage; // the page shown before stays, not a new one
    };

    const int up = juce::KeyPress::upKey, down = juce::KeyPress::downKey;

    // Steps run in order and each starts from the state the previous one left. samePage is true
    // only when the row already selected is clicked again or the up key is pressed at row 0. An
    // unknown address shows a plain page titled "None" with no row selected.
    const Step steps[] = {
        // As the window opens.
        { -1, 0, nullptr, "Application", "settings://application", empty, 0, false },
        { 1, 0, nullptr, "Audio", "settings://audioEngine", deviceSelector, 1, false },
        { 1, 0, nullptr, "Audio", "settings://audioEngine", deviceSelector, 1, true },
        { 2, 0, nullptr, "Audio", "settings://midiDevices", pluginList, 2, false },
        { 0, 0, nullptr, "Application", "settings://application", empty, 0, false },
        { 0, 0, nullptr, "Application", "settings://application", empty, 0, true },
        { 1, 0, nullptr, "Audio", "settings://audioEngine", deviceSelector, 1, false },
        { -1, 0, "settings://nowhere", "None", "nil", empty, -1, false },
        { 1, 0, nullptr, "Audio", "settings://audioEngine", deviceSelector, 1, false },
        // The page was asked for while "Devices" was the last row clicked: clicking it again
        // brings the devices back.
        { -1, 0, "settings://application", "Application", "settings://application", empty, 0, false },
        { 1, 0, nullptr, "Audio", "settings://audioEngine", deviceSelector, 1, false },
        { -1, down, nullptr, "Audio", "settings://midiDevices", pluginList, 2, false },
        { -1, up, nullptr, "Audio", "settings://audioEngine", deviceSelector, 1, false },
        { -1, up, nullptr, "Application", "settings://application", empty, 0, false },
        { -1, up, nullptr, "Application", "settings://application", empty, 0, true },
    };

    juce::Component* before = nullptr;

    for (const auto& step : steps)
    {
        // The trace names the step by its index in the table, found by pointer subtraction.
        SCOPED_TRACE (juce::String (&step - steps));

        // A step takes at most one action, checked in this order.
        if (step.clickedRow >= 0)
            clickRow (step.clickedRow);
        else if (step.key != 0)
            list().keyPressed (juce::KeyPress (step.key));
        else if (step.address != nullptr)
            settings->setPage (step.address);

        auto& page = settings->getCurrentPage();
        EXPECT_EQ (juce::String (step.title), title());
        EXPECT_EQ (juce::String (step.page), page.getName());
        EXPECT_TRUE (typeid (page) == step.kind) << typeid (page).name();
        EXPECT_EQ (step.selectedRow, list().getSelectedRow());
        // Comparing addresses tells whether the page object was kept or a new one was built;
        // before is null on the first step, so samePage must be false there.
        EXPECT_EQ (step.samePage, &page == before);
        EXPECT_EQ (juce::Rectangle<int> (208, 32, 376, 448), page.getBounds());
        EXPECT_TRUE (page.isShowing());
        // The pointer may outlive the page it points to once the next step replaces it, but it is
        // only compared, never dereferenced.
        before = &page;
    }
}

TEST_F (SettingsWindow, TheDevicePageChangesTheProgramsDevice)
{
    clickRow (1);
    // dynamic_cast yields null if row 1 showed some other page type, and the assertion then stops
    // the test.
    auto* page = dynamic_cast<DeviceSettingsPage*> (&settings->getCurrentPage());
    ASSERT_NE (nullptr, page);

    juce::Array<juce::ComboBox*> boxes;
    collectComboBoxes (page->getSelector(), boxes);
    juce::ComboBox* deviceBox = nullptr;

    // Picks the box that shows the current device name; if several match, the last one found is
    // used.
    for (auto* box : boxes)
        if (box->getText() == "Stage A")
            deviceBox = box;

    ASSERT_NE (nullptr, deviceBox);
    // Index 1 is the second name from getDeviceNames, "Stage B". The synchronous notification lets
    // the selector apply it before the next line reads the setup.
    deviceBox->setSelectedItemIndex (1, juce::sendNotificationSync); // as picking it in the box does
    EXPECT_EQ (juce::String ("Stage B"), devices().getAudioDeviceSetup().outputDeviceName);

    // The page goes with the next page change, the device stays.
    clickRow (2);
    // Row 2 replaces the device page, yet the setup keeps the chosen device and a device stays
    // open.
    EXPECT_EQ (juce::String ("Stage B"), devices().getAudioDeviceSetup().outputDeviceName);
    EXPECT_NE (nullptr, devices().getCurrentAudioDevice());
}

TEST_F (SettingsWindow, ThePluginPageListsTheWorldsPluginsAndThePedalsCulprit)
{
    juce::PluginDescription known;
    known.name = "Stage Gain";
    known.pluginFormatName = "LV2";
    known.fileOrIdentifier = "urn:quenwave:test:stage-gain";
    // One type is added to the world's plugin list before the page is opened.
    world->getPlugins().availablePlugins().addType (known);

    // A scan that took the program down named this file.
    const auto pedal = propertiesFile().getSiblingFile ("deadman.pedal");
    // The file holds one path. Opening the page must move that path into the blacklist and delete
    // the file.
    ASSERT_TRUE (pedal.replaceWithText ("/nowhere/crashing.lv2\n"));

    clickRow (2);
    auto* page = dynamic_cast<PluginSettingsPage*> (&settings->getCurrentPage());
    ASSERT_NE (nullptr, page);

    // Two rows are expected: the one added type and the one blacklisted path.
    EXPECT_EQ (2, page->getList().getTableListBox().getNumRows());
    EXPECT_TRUE (world->getPlugins().availablePlugins().getBlacklistedFiles().contains ("/nowhere/crashing.lv2"));
    EXPECT_FALSE (pedal.existsAsFile());
}
