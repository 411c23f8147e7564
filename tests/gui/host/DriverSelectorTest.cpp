#include "AppFixture.h"
#include "TestAudioDevice.h"

#include "app/Settings.h"
#include "control/DeviceManager.h"
#include "gui/host/DriverSelectorComponent.h"
#include "gui/host/SimpleDeviceManagerInputLevelMeter.h"
#include "model/Tags.h"

namespace
{
/** A device that offers the given rates while it runs at 48000, and keeps the callback it was
    started with so that a test can play blocks through the device manager.
*/
class RatesDevice : public qwtest::TestAudioDevice
{
public:
    explicit RatesDevice (juce::Array<double> offered)
        : qwtest::TestAudioDevice (2, 2, 48000.0, 256)
        , rates (std::move (offered))
    {
    }

    juce::Array<double> getAvailableSampleRates() override { return rates; }
    bool hasControlPanel() const override { return true; }

    void start (juce::AudioIODeviceCallback* newCallback) override
    {
        callback = newCallback;

        if (callback != nullptr)
            callback->audioDeviceAboutToStart (this);
    }

    void stop() override
    {
        if (auto* old = std::exchange (callback, nullptr))
            old->audioDeviceStopped();
    }

    const juce::Array<double> rates;
    juce::AudioIODeviceCallback* callback = nullptr;
};

/** Lists fixed device names and makes RatesDevices of them. */
class RatesDeviceType : public juce::AudioIODeviceType
{
public:
    RatesDeviceType (juce::StringArray deviceNames, juce::Array<double>& offeredRates)
        : juce::AudioIODeviceType ("Test")
        , names (std::move (deviceNames))
        , rates (offeredRates)
    {
    }

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool) const override { return names; }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool) const override { return device != nullptr ? 0 : -1; }
    bool hasSeparateInputsAndOutputs() const override { return true; }

    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String& inputName) override
    {
        if (outputName.isEmpty() && inputName.isEmpty())
            return nullptr;

        ++created;
        return new RatesDevice (rates);
    }

    const juce::StringArray names;
    juce::Array<double>& rates;
    int created = 0;
};

struct DriverNames
{
    const char* output;
    const char* input;
};
} // namespace

/** Three drivers in the project, the last of them current, and the program's device manager
    playing a test device type whose device runs at 48000.
*/
class DriverSelector : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        build();

        for (const auto& names : { DriverNames{ "Model A", "Model A" }, DriverNames{ "", "Model B" }, DriverNames{ "Model C", "Model C" } })
        {
            Driver driver;
            driver.node().setProperty (Tags::uuid, juce::Uuid().toString(), nullptr);
            driver.node().setProperty (Tags::outputDeviceName, names.output, nullptr);
            driver.node().setProperty (Tags::inputDeviceName, names.input, nullptr);
            controller->getCurrentProject().getDriversValueTree().appendChild (driver.node(), nullptr);
        }

        makeCurrent (2);

        auto testType = std::make_unique<RatesDeviceType> (juce::StringArray{ "Model A", "Model B", "Model C" }, rates);
        type = testType.get();
        devices().addAudioDeviceType (std::move (testType));
        devices().setCurrentAudioDeviceType ("Test", true);
        openDevice();
    }

    void TearDown() override
    {
        selector.reset();
        devices().closeAudioDevice();
        AppFixture::TearDown();
    }

    DeviceManager& devices() { return world->getDevices(); }

    juce::ValueTree driver (int index) { return controller->getCurrentProject().getDriversValueTree().getChild (index); }

    void makeCurrent (int index)
    {
        world->getSettings().setCurrentDevice (juce::Uuid (driver (index)[Tags::uuid].toString()));
    }

    void openDevice()
    {
        auto setup = devices().getAudioDeviceSetup();
        setup.outputDeviceName = setup.inputDeviceName = "Model C";
        setup.useDefaultInputChannels = setup.useDefaultOutputChannels = true;
        ASSERT_EQ (juce::String(), devices().setAudioDeviceSetup (setup, true));
        ASSERT_NE (nullptr, devices().getCurrentAudioDevice());
    }

    /** The selector as the devices widget makes it: 0-16 channels each way, no MIDI, stereo
        pairs, advanced options shown.
    */
    AudioDeviceSettingsPanel& makeSelector (ApplicationController* owner)
    {
        selector = std::make_unique<DriverSelectorComponent> (owner, devices(), 0, 16, 0, 16, false, false, true, false);
        selector->setSize (500, 400);
        selector->updateAllControls(); // as the widget does once it is laid out
        return *selector->getSettingsPanel();
    }

    static juce::StringArray itemsOf (const juce::ComboBox& box)
    {
        juce::StringArray texts;

        for (int i = 0; i < box.getNumItems(); ++i)
            texts.add (juce::String (box.getItemId (i)) + "=" + box.getItemText (i));

        return texts;
    }

    juce::Array<double> rates{ 44100.0, 48000.0 };
    RatesDeviceType* type = nullptr; // the device manager owns it
    std::unique_ptr<DriverSelectorComponent> selector;
};

TEST_F (DriverSelector, DeviceBoxesListTheDriversNamesAndFollowTheCurrentDriver)
{
    auto& panel = makeSelector (controller.get());
    ASSERT_NE (nullptr, selector->getDeviceTypeBox());
    EXPECT_EQ (juce::String ("Test"), selector->getDeviceTypeBox()->getText());
    ASSERT_NE (nullptr, panel.getOutputBox());
    ASSERT_NE (nullptr, panel.getInputBox());

    // The second driver has no output name: it has no entry, and the ids stay dense.
    EXPECT_EQ ((juce::StringArray{ "1=Model A", "2=Model C", "-1=<< none >>" }), itemsOf (*panel.getOutputBox()));
    EXPECT_EQ ((juce::StringArray{ "1=Model A", "2=Model B", "3=Model C", "-1=<< none >>" }), itemsOf (*panel.getInputBox()));

    struct Case
    {
        int current;
        const char* output;
        const char* input;
    };

    // The entry shown is the current driver's own; one without an output name shows none
    // rather than the entry that happens to sit at its place.
    for (const auto& c : { Case{ 2, "Model C", "Model C" }, Case{ 1, "<< none >>", "Model B" }, Case{ 0, "Model A", "Model A" } })
    {
        SCOPED_TRACE (c.current);
        makeCurrent (c.current);
        selector->updateAllControls();
        EXPECT_EQ (juce::String (c.output), panel.getOutputBox()->getText());
        EXPECT_EQ (juce::String (c.input), panel.getInputBox()->getText());
        ASSERT_NE (nullptr, panel.getTestButton());
        EXPECT_TRUE (panel.getTestButton()->isEnabled());
    }

    // A project without drivers: the current driver is a detached default, found nowhere.
    controller->getCurrentProject().getDriversValueTree().removeAllChildren (nullptr);
    selector->updateAllControls();
    EXPECT_EQ ((juce::StringArray{ "-1=<< none >>" }), itemsOf (*panel.getOutputBox()));
    EXPECT_EQ (-1, panel.getOutputBox()->getSelectedId());
    EXPECT_FALSE (panel.getTestButton()->isEnabled());
}

TEST_F (DriverSelector, WithoutControllerOnlyTheNoDeviceEntryAndPicksAreIgnored)
{
    auto& panel = makeSelector (nullptr);
    EXPECT_EQ ((juce::StringArray{ "-1=<< none >>" }), itemsOf (*panel.getOutputBox()));
    EXPECT_EQ ((juce::StringArray{ "-1=<< none >>" }), itemsOf (*panel.getInputBox()));
    EXPECT_FALSE (panel.getTestButton()->isEnabled());

    // Picking "none" would close the device if the pick were not ignored.
    panel.getOutputBox()->setSelectedId (-1, juce::sendNotificationSync);
    panel.getSampleRateBox()->setSelectedId (44100, juce::sendNotificationSync);
    EXPECT_NE (nullptr, devices().getCurrentAudioDevice());
    EXPECT_EQ (juce::String ("Model C"), devices().getAudioDeviceSetup().outputDeviceName);
}

TEST_F (DriverSelector, PickingADeviceOrBufferSizeReachesTheDeviceManager)
{
    auto& panel = makeSelector (controller.get());

    panel.getOutputBox()->setText ("Model A", juce::sendNotificationSync);
    EXPECT_EQ (juce::String ("Model A"), devices().getAudioDeviceSetup().outputDeviceName);
    EXPECT_EQ (juce::String ("Model C"), devices().getAudioDeviceSetup().inputDeviceName);

    panel.getOutputBox()->setSelectedId (-1, juce::sendNotificationSync);
    EXPECT_EQ (juce::String(), devices().getAudioDeviceSetup().outputDeviceName);

    // The buffer-size box reads in milliseconds at the device's rate.
    ASSERT_NE (nullptr, panel.getBufferSizeBox());
    EXPECT_EQ ((juce::StringArray{ "256=256 samples (5.3 ms)" }), itemsOf (*panel.getBufferSizeBox()));
    EXPECT_EQ (256, panel.getBufferSizeBox()->getSelectedId());
}

TEST_F (DriverSelector, RateBoxSelectsTheDriversRateNotTheDevices)
{
    struct Case
    {
        juce::Array<double> offered;
        bool withController;
        int selectedId;
        const char* shown;
    };

    // The device runs at 48000 and the current driver is set to 44100.
    const Case cases[] = {
        { { 44100.0, 48000.0 }, true, 44100, "44100 Hz" },
        { { 48000.0 }, true, 0, "" },
        { { 44100.0, 48000.0 }, false, 48000, "48000 Hz" },
    };

    driver (2).setProperty (Tags::sampleRate, 44100.0, nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.offered.size() * 10 + (int) c.withController);
        rates = c.offered;
        devices().closeAudioDevice();
        openDevice();
        ASSERT_EQ (48000.0, devices().getCurrentAudioDevice()->getCurrentSampleRate());

        auto& panel = makeSelector (c.withController ? controller.get() : nullptr);
        ASSERT_NE (nullptr, panel.getSampleRateBox());
        EXPECT_EQ (c.offered.size(), panel.getSampleRateBox()->getNumItems());
        EXPECT_EQ (c.selectedId, panel.getSampleRateBox()->getSelectedId());
        EXPECT_EQ (juce::String (c.shown), panel.getSampleRateBox()->getText());
    }
}

TEST_F (DriverSelector, ChannelListsShowStereoPairs)
{
    auto& panel = makeSelector (controller.get());
    ASSERT_NE (nullptr, panel.getOutputChannelList());
    ASSERT_NE (nullptr, panel.getInputChannelList());
    EXPECT_EQ ((juce::StringArray{ "Out 1 + 2" }), panel.getOutputChannelList()->getItems());
    EXPECT_EQ ((juce::StringArray{ "In 1 + 2" }), panel.getInputChannelList()->getItems());

    using List = AudioDeviceSettingsPanel::ChannelSelectorListBox;
    EXPECT_EQ (juce::String ("Input 11 + 12"), List::getNameForChannelPair ("Input 11", "Input 12"));
    EXPECT_EQ (juce::String ("Input 1 + 2"), List::getNameForChannelPair ("Input 1 ", "input 2"));
    EXPECT_EQ (juce::String ("Left + Right"), List::getNameForChannelPair ("Left", "Right"));
}

TEST_F (DriverSelector, LayoutAndButtons)
{
    auto& panel = makeSelector (controller.get());
    ASSERT_EQ (500, selector->getWidth());

    EXPECT_EQ (juce::Rectangle<int> (175, 15, 300, 24), selector->getDeviceTypeBox()->getBounds());
    EXPECT_EQ (juce::Rectangle<int> (0, 57, 500, panel.getHeight()), panel.getBounds());

    // "Test" is 40 wide at the output box's right; the meter beside the input box is as wide.
    auto* test = panel.getTestButton();
    EXPECT_EQ (juce::Rectangle<int> (435, 0, 40, 24), test->getBounds());
    EXPECT_EQ (test->getX() - 6, panel.getOutputBox()->getRight());
    EXPECT_EQ (juce::Rectangle<int> (435, 30, 40, 24), panel.getInputLevelMeter()->getBounds());

    // "Control panel" and "Reset device" side by side, each wide enough for its text, last.
    const auto findButton = [&panel] (const juce::String& text) -> juce::Button*
    {
        for (auto* child : panel.getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == text)
                return button;

        return nullptr;
    };

    const juce::Array<juce::Button*> buttons{ findButton ("Control panel"), findButton ("Reset device") };
    ASSERT_FALSE (buttons.contains (nullptr));
    EXPECT_GT (buttons[0]->getWidth(), juce::Font (10.0f).getStringWidth ("Control panel"));
    EXPECT_EQ (buttons[0]->getRight() + 6, buttons[1]->getX());
    EXPECT_EQ (buttons[0]->getY(), buttons[1]->getY());
    EXPECT_GT (buttons[0]->getY(), panel.getBufferSizeBox()->getBottom());
    EXPECT_LE (buttons[0]->getBottom(), panel.getHeight());

    // Every label, however deep, has the normal font.
    int labels = 0;
    std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        if (auto* label = dynamic_cast<juce::Label*> (&c))
        {
            ++labels;
            EXPECT_EQ (10.0f, label->getFont().getHeight()) << label->getText();
        }

        for (auto* child : c.getChildren())
            visit (*child);
    };
    visit (*selector);
    EXPECT_GE (labels, 7);

    // "Reset device" opens the device again.
    const auto opened = type->created;
    buttons[1]->triggerClick();
    EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return type->created > opened; },
                                              2000));
    EXPECT_NE (nullptr, devices().getCurrentAudioDevice());
}

TEST_F (DriverSelector, TestButtonPlaysTheTestSound)
{
    auto& panel = makeSelector (controller.get());
    auto* device = dynamic_cast<RatesDevice*> (devices().getCurrentAudioDevice());
    ASSERT_NE (nullptr, device);
    ASSERT_NE (nullptr, device->callback);

    juce::AudioBuffer<float> silence (2, 256);
    silence.clear();
    EXPECT_LT (qwtest::playBlock (*device->callback, silence, 2).getMagnitude (0, 256), 1.0e-6f);

    panel.getTestButton()->triggerClick();
    qwtest::runMessageLoopFor (50);
    EXPECT_GT (qwtest::playBlock (*device->callback, silence, 2).getMagnitude (0, 256), 0.01f); // it fades in
}

TEST_F (DriverSelector, MidiPartsOnlyWhenAskedFor)
{
    makeSelector (controller.get());
    EXPECT_EQ (nullptr, selector->getMidiInputsList());
    EXPECT_EQ (nullptr, selector->getMidiOutputBox());

    selector = std::make_unique<DriverSelectorComponent> (controller.get(), devices(), 0, 16, 0, 16, true, true, true, false);
    selector->setSize (500, 600);
    ASSERT_NE (nullptr, selector->getMidiInputsList());
    ASSERT_NE (nullptr, selector->getMidiOutputBox());
    EXPECT_EQ (juce::String ("-1=<< none >>"), itemsOf (*selector->getMidiOutputBox())[0]);

    // Below the settings panel, in this order.
    EXPECT_GT (selector->getMidiInputsList()->getY(), selector->getSettingsPanel()->getBottom());
    EXPECT_GT (selector->getMidiOutputBox()->getY(), selector->getMidiInputsList()->getBottom());
}

/** A meter that counts the repaints it asks for because its level moved, apart from all its
    paints: the display paints a window whenever it likes (exposes, a window manager), so only
    the first count says what the meter decided.
*/
class CountingMeter : public SimpleDeviceManagerInputLevelMeter
{
public:
    using SimpleDeviceManagerInputLevelMeter::SimpleDeviceManagerInputLevelMeter;

    void paint (juce::Graphics& g) override
    {
        ++paints;
        SimpleDeviceManagerInputLevelMeter::paint (g);
    }

    int levelRepaints = 0;
    int paints = 0;

protected:
    void repaintForLevel() override
    {
        ++levelRepaints;
        SimpleDeviceManagerInputLevelMeter::repaintForLevel();
    }
};

TEST_F (DriverSelector, InputMeterRepaintsOnlyWhenTheLevelMovedMoreThanTheStep)
{
    auto* device = dynamic_cast<RatesDevice*> (devices().getCurrentAudioDevice());
    ASSERT_NE (nullptr, device);
    ASSERT_NE (nullptr, device->callback);

    CountingMeter meter (devices());
    meter.stopTimer(); // the test polls by itself
    meter.setSize (40, 24);
    meter.addToDesktop (0);
    meter.setVisible (true);

    if (! meter.isShowing())
        GTEST_SKIP() << "no display";

    const auto play = [&] (float amplitude)
    {
        juce::AudioBuffer<float> inputs (2, 64);

        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (inputs.getWritePointer (ch), amplitude, 64);

        qwtest::playBlock (*device->callback, inputs, 2);
        meter.timerCallback();
    };

    struct Step
    {
        float amplitude;
        bool repaints;
    };

    // Levels are peaks of the inputs' mean magnitude; each step is measured from the level shown.
    const Step steps[] = { { 0.1f, true }, { 0.104f, false }, { 0.1f, false }, { 0.11f, true }, { 0.2f, true }, { 0.2f, false } };

    ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return meter.paints > 0; }))
        << "the new window was never painted";

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.amplitude);
        const auto repaintsBefore = meter.levelRepaints;
        const auto paintsBefore = meter.paints;
        play (step.amplitude);
        EXPECT_EQ (repaintsBefore + (step.repaints ? 1 : 0), meter.levelRepaints);

        // The request reaches the screen.
        if (step.repaints)
        {
            EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                                      { return meter.paints > paintsBefore; }));
        }
    }

    EXPECT_NEAR (0.2f, meter.getLevel(), 0.001f);
}
