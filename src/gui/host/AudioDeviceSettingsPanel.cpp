/*
 * Builds, lays out and drives the audio device settings: output and input device lists filled from
 * the current project's drivers, channel tick lists, sample-rate and buffer-size lists, and test,
 * control-panel and reset buttons. updateAllControls creates or deletes these children to match
 * the device manager's current device. resized stacks them in one column and then shrinks the
 * panel to the column's height. User choices become an AudioDeviceSetup passed to
 * setAudioDeviceSetup, and the controls are then reselected from the current driver or device.
 * ChannelSelectorListBox lets the user toggle channels, or stereo pairs, within the minimum and
 * maximum set in SetupDetails.
 */
#include "gui/host/AudioDeviceSettingsPanel.h"

#include "app/ApplicationController.h"
#include "gui/host/SimpleDeviceManagerInputLevelMeter.h"
#include "gui/look/MediumButton.h"
#include "gui/look/Resources.h"
#include "model/Driver.h"

namespace
{
// The test button's width, also used for the input level meter so that the two line up.
constexpr int testButtonWidth = 40;
// Limits a channel list's height in pixels; getBestHeight still allows at least two rows.
constexpr int maxListBoxHeight = 100;

/** The label of a box, attached to its left. */
std::unique_ptr<juce::Label> makeLabelFor (juce::Component& owner, const juce::String& text)
{
    auto label = std::make_unique<juce::Label> (juce::String(), text);
    // Attached on the left, the label sits beside its box; the caller owns it.
    label->attachToComponent (&owner, true);
    return label;
}

/** A text button without a width of its own gets one that fits its text. */
void giveWidthIfNone (juce::Button& button, int height)
{
    // The width is the text width in the normal font plus the height as padding: 80 px of text at
    // height 24 gives a 104 by 24 button.
    if (button.getWidth() == 0)
        button.setSize (juce::Font (Resources::normalFontSize).getStringWidth (button.getButtonText()) + height, height);
}
} // namespace

//==============================================================================
AudioDeviceSettingsPanel::AudioDeviceSettingsPanel (ApplicationController* c, juce::AudioIODeviceType& t, const SetupDetails& details,
                                                    bool hideAdvancedOptionsWithButton, int height)
    : controller (c)
    , type (t)
    , setup (details)
    , itemHeight (height)
{
    // The button's toggle starts off, so the advanced controls start hidden when it exists.
    if (hideAdvancedOptionsWithButton)
    {
        showAdvancedSettingsButton = std::make_unique<MediumButton> (TRANS ("Show advanced settings..."));
        addAndMakeVisible (*showAdvancedSettingsButton);
        showAdvancedSettingsButton->setClickingTogglesState (true);
        showAdvancedSettingsButton->addListener (this);
    }

    // A device type must be scanned before it can be asked about its devices.
    type.scanForDevices();
}

AudioDeviceSettingsPanel::~AudioDeviceSettingsPanel() = default;

juce::String AudioDeviceSettingsPanel::getNoDeviceString()
{
    return "<< " + TRANS ("none") + " >>";
}

juce::Button* AudioDeviceSettingsPanel::getTestButton() const noexcept
{
    return testButton.get();
}

void AudioDeviceSettingsPanel::resized()
{
    // The column starts at 35% of the width and is 60% wide; attached labels use the space to its
    // left, and the tall height only leaves room for stacking.
    juce::Rectangle<int> r (proportionOfWidth (0.35f), 0, proportionOfWidth (0.6f), 3000);
    const int h = itemHeight;
    // The gap between rows is a quarter of a row: 6 px when the height is 24.
    const int space = h / 4;

    if (outputDeviceDropDown != nullptr)
    {
        auto row = r.removeFromTop (h);

        if (testButton != nullptr)
        {
            testButton->setSize (testButtonWidth, h);
            testButton->setBounds (row.removeFromRight (testButton->getWidth()));
            row.removeFromRight (space);
        }

        outputDeviceDropDown->setBounds (row);
        r.removeFromTop (space);
    }

    if (inputDeviceDropDown != nullptr)
    {
        auto row = r.removeFromTop (h);

        // The meter is as wide as the test button when there is one, and otherwise a sixth of the
        // row.
        inputLevelMeter->setBounds (row.removeFromRight (testButton != nullptr ? testButton->getWidth() : row.getWidth() / 6));
        row.removeFromRight (space);
        inputDeviceDropDown->setBounds (row);
        r.removeFromTop (space);
    }

    for (auto* list : { outputChanList.get(), inputChanList.get() })
    {
        if (list == nullptr)
            continue;

        auto* label = list == outputChanList.get() ? outputChanLabel.get() : inputChanLabel.get();
        // Rows are capped at 22 px even when the item height is larger.
        list->setRowHeight (juce::jmin (22, h));
        list->setBounds (r.removeFromTop (list->getBestHeight (maxListBoxHeight)));
        // The label spans from the panel's left edge to the column and is centred vertically on
        // its list.
        label->setBounds (0, list->getBounds().getCentreY() - h / 2, r.getX(), h);
        r.removeFromTop (space);
    }

    r.removeFromTop (space * 2);

    // The toggle is only placed when both of the boxes it controls exist.
    if (showAdvancedSettingsButton != nullptr && sampleRateDropDown != nullptr && bufferSizeDropDown != nullptr)
    {
        giveWidthIfNone (*showAdvancedSettingsButton, h);
        showAdvancedSettingsButton->setBounds (r.removeFromTop (h).withWidth (showAdvancedSettingsButton->getWidth()));
        r.removeFromTop (space);
    }

    // Without a toggle button the advanced controls are always shown.
    const auto advancedSettingsVisible = showAdvancedSettingsButton == nullptr || showAdvancedSettingsButton->getToggleState();

    for (auto* box : { sampleRateDropDown.get(), bufferSizeDropDown.get() })
    {
        if (box == nullptr)
            continue;

        // Hidden boxes take no space in the column.
        box->setVisible (advancedSettingsVisible);

        if (advancedSettingsVisible)
        {
            box->setBounds (r.removeFromTop (h));
            r.removeFromTop (space);
        }
    }

    r.removeFromTop (space);

    if (showUIButton != nullptr || resetDeviceButton != nullptr)
    {
        auto buttons = r.removeFromTop (h);

        // These keep their own widths: only their place follows the layout.
        for (auto* button : { showUIButton.get(), resetDeviceButton.get() })
        {
            if (button == nullptr)
                continue;

            giveWidthIfNone (*button, h);
            button->setVisible (advancedSettingsVisible);
            button->setBounds (buttons.removeFromLeft (button->getWidth()).withHeight (h));
            buttons.removeFromLeft (space);
        }

        r.removeFromTop (space);
    }

    // The panel's height becomes the column position reached after the last row and its gaps.
    setSize (getWidth(), r.getY());
}

//==============================================================================
void AudioDeviceSettingsPanel::comboBoxChanged (juce::ComboBox* box)
{
    // Each box updates only its own part of the setup.
    if (box == outputDeviceDropDown.get())
        updateConfig (true, false, false, false);
    else if (box == inputDeviceDropDown.get())
        updateConfig (false, true, false, false);
    else if (box == sampleRateDropDown.get())
        updateConfig (false, false, true, false);
    else if (box == bufferSizeDropDown.get())
        updateConfig (false, false, false, true);
}

void AudioDeviceSettingsPanel::buttonClicked (juce::Button* button)
{
    if (button == testButton.get())
        setup.manager->playTestSound();
    else if (button == showUIButton.get())
        showDeviceUIPanel();
    else if (button == resetDeviceButton.get())
        resetDevice();
    else if (button == showAdvancedSettingsButton.get())
        toggleAdvancedSettings();
}

void AudioDeviceSettingsPanel::updateConfig (bool updateOutputDevice, bool updateInputDevice, bool updateSampleRate, bool updateBufferSize)
{
    // Devices are the drivers' own: without the controller that knows them nothing is picked.
    if (controller == nullptr)
        return;

    auto config = setup.manager->getAudioDeviceSetup();
    juce::String error;

    if (updateOutputDevice || updateInputDevice)
    {
        if (outputDeviceDropDown != nullptr)
            config.outputDeviceName = outputDeviceDropDown->getSelectedId() < 0 ? juce::String() : outputDeviceDropDown->getText();

        if (inputDeviceDropDown != nullptr)
            config.inputDeviceName = inputDeviceDropDown->getSelectedId() < 0 ? juce::String() : inputDeviceDropDown->getText();

        // A type with one device for both directions uses the output name for input as well.
        if (! type.hasSeparateInputsAndOutputs())
            config.inputDeviceName = config.outputDeviceName;

        // The side that changed falls back to its default channels, since its old channel choice
        // belonged to another device.
        if (updateInputDevice)
            config.useDefaultInputChannels = true;
        else
            config.useDefaultOutputChannels = true;

        error = setup.manager->setAudioDeviceSetup (config, true);

        // The boxes are then reselected from the current driver, not from the text just picked.
        showCorrectDeviceName (inputDeviceDropDown.get(), true);
        showCorrectDeviceName (outputDeviceDropDown.get(), false);

        updateControlPanelButton();
        // Device changes can add or remove rows, so the column is laid out again.
        resized();
    }
    else if (updateSampleRate)
    {
        // The rate box's ids are rounded rates in Hz, such as 44100; an id of 0 means nothing is
        // selected and nothing is sent.
        if (sampleRateDropDown->getSelectedId() > 0)
        {
            config.sampleRate = sampleRateDropDown->getSelectedId();
            error = setup.manager->setAudioDeviceSetup (config, true);
        }
    }
    else if (updateBufferSize)
    {
        if (bufferSizeDropDown->getSelectedId() > 0)
        {
            // The buffer box's ids are sizes in samples.
            config.bufferSize = bufferSizeDropDown->getSelectedId();
            error = setup.manager->setAudioDeviceSetup (config, true);
        }
    }

    if (error.isNotEmpty())
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, TRANS ("Error when trying to open audio device!"), error);
}

void AudioDeviceSettingsPanel::showDeviceUIPanel()
{
    auto* device = setup.manager->getCurrentAudioDevice();

    if (device == nullptr)
        return;

    bool changed = false;

    {
        // An opaque component in modal state on the desktop blocks the rest of the interface while
        // the device's own panel is open; it is destroyed when this scope ends.
        juce::Component modalWindow;
        modalWindow.setOpaque (true);
        modalWindow.addToDesktop (0);
        modalWindow.enterModalState();
        changed = device->showControlPanel();
    }

    // If the device's panel reports a change, the device is closed and restarted to take it up,
    // and the window is brought back in front.
    if (changed)
    {
        setup.manager->closeAudioDevice();
        setup.manager->restartLastAudioDevice();
        getTopLevelComponent()->toFront (true);
    }
}

void AudioDeviceSettingsPanel::resetDevice()
{
    setup.manager->closeAudioDevice();
    setup.manager->restartLastAudioDevice();
}

void AudioDeviceSettingsPanel::toggleAdvancedSettings()
{
    // Clicking has already flipped the toggle state, so the text and the layout follow the new
    // state.
    showAdvancedSettingsButton->setButtonText ((showAdvancedSettingsButton->getToggleState() ? "Hide " : "Show ") + juce::String ("advanced settings..."));
    resized();
}

//==============================================================================
void AudioDeviceSettingsPanel::updateAllControls()
{
    updateOutputsComboBox();
    updateInputsComboBox();

    updateControlPanelButton();
    updateResetButton();

    // Without a current device every device-dependent control is deleted and both device boxes are
    // left on nothing.
    if (auto* currentDevice = setup.manager->getCurrentAudioDevice())
    {
        updateChannelList (outputChanList, outputChanLabel, false);
        updateChannelList (inputChanList, inputChanLabel, true);
        updateSampleRateComboBox (*currentDevice);
        updateBufferSizeComboBox (*currentDevice);
    }
    else
    {
        inputChanLabel.reset();
        outputChanLabel.reset();
        sampleRateLabel.reset();
        bufferSizeLabel.reset();

        inputChanList.reset();
        outputChanList.reset();
        sampleRateDropDown.reset();
        bufferSizeDropDown.reset();

        if (outputDeviceDropDown != nullptr)
            outputDeviceDropDown->setSelectedId (-1, juce::dontSendNotification);

        if (inputDeviceDropDown != nullptr)
            inputDeviceDropDown->setSelectedId (-1, juce::dontSendNotification);
    }

    // Newly created children get the current look-and-feel before they are laid out.
    sendLookAndFeelChange();
    resized();
    // Sets the height from the lowest child, plus a 4 px margin, after resized has placed
    // everything.
    setSize (getWidth(), getLowestY() + 4);
}

void AudioDeviceSettingsPanel::updateChannelList (std::unique_ptr<ChannelSelectorListBox>& list, std::unique_ptr<juce::Label>& label, bool isInput)
{
    auto* device = setup.manager->getCurrentAudioDevice();
    const auto maxChannels = isInput ? setup.maxNumInputChannels : setup.maxNumOutputChannels;
    const auto minChannels = isInput ? setup.minNumInputChannels : setup.minNumOutputChannels;
    // Called only while a current device exists: updateAllControls checks this before calling, and
    // the device is dereferenced here without a check.
    const auto numChannels = isInput ? device->getInputChannelNames().size() : device->getOutputChannelNames().size();

    // With no channels allowed, or when the minimum already needs every channel (for example a
    // minimum of 2 on a 2-channel device), there is nothing to choose, so there is no list.
    if (maxChannels <= 0 || minChannels >= numChannels)
    {
        label.reset();
        list.reset();
        return;
    }

    if (list == nullptr)
    {
        // The list and its label are made once; later calls only refresh them.
        list = std::make_unique<ChannelSelectorListBox> (setup, isInput ? ChannelSelectorListBox::audioInputType : ChannelSelectorListBox::audioOutputType,
                                                         isInput ? TRANS ("(no audio input channels found)") : TRANS ("(no audio output channels found)"));
        addAndMakeVisible (*list);
        label = makeLabelFor (*list, isInput ? TRANS ("Active input channels:") : TRANS ("Active output channels:"));
        label->setJustificationType (juce::Justification::centredRight);
    }

    list->refresh();
}

void AudioDeviceSettingsPanel::addNamesToDeviceBox (juce::ComboBox& box, bool isInputs)
{
    box.clear (juce::dontSendNotification);

    if (controller != nullptr)
    {
        // Ids count only drivers that have a name in this direction, so they stay consecutive from
        // 1, apart from the -1 of the "none" entry.
        int itemId = 1;

        for (const auto& tree : controller->getCurrentProject().getDriversValueTree())
        {
            const Driver driver (tree, false);
            const auto name = isInputs ? driver.getInputDeviceName() : driver.getOutputDeviceName();

            if (name.isNotEmpty())
                box.addItem (name, itemId++);
        }
    }

    box.addItem (getNoDeviceString(), -1);
    // The box starts on "none"; showCorrectDeviceName picks the real entry.
    box.setSelectedId (-1, juce::dontSendNotification);
}

void AudioDeviceSettingsPanel::showCorrectDeviceName (juce::ComboBox* box, bool isInput)
{
    if (box == nullptr)
        return;

    bool found = false;
    int selectedId = -1;

    if (controller != nullptr)
    {
        const auto current = controller->getCurrentDriver();
        // Found only when the current driver's node is one of the project's drivers.
        found = controller->getCurrentProject().getDriversValueTree().indexOf (current.node()) >= 0;

        // Drivers without a name of this direction have no entry, so the current driver's entry
        // is found by its name rather than by its place among the drivers.
        const auto name = isInput ? current.getInputDeviceName() : current.getOutputDeviceName();

        if (found && name.isNotEmpty())
            for (int i = 0; i < box->getNumItems(); ++i)
                if (box->getItemId (i) > 0 && box->getItemText (i) == name)
                {
                    selectedId = box->getItemId (i);
                    break;
                }
    }

    box->setSelectedId (selectedId, juce::dontSendNotification);

    // Test sound is allowed only while the current driver belongs to the project.
    if (testButton != nullptr && ! isInput)
        testButton->setEnabled (found);
}

void AudioDeviceSettingsPanel::updateOutputsComboBox()
{
    // An output box exists when outputs are allowed, or when the type has one device for both
    // directions and the box therefore serves as the device box.
    if (setup.maxNumOutputChannels > 0 || ! type.hasSeparateInputsAndOutputs())
    {
        if (outputDeviceDropDown == nullptr)
        {
            outputDeviceDropDown = std::make_unique<juce::ComboBox>();
            outputDeviceDropDown->addListener (this);
            addAndMakeVisible (*outputDeviceDropDown);

            outputDeviceLabel = makeLabelFor (*outputDeviceDropDown, type.hasSeparateInputsAndOutputs() ? TRANS ("Output:") : TRANS ("Device:"));

            // The test button only comes with the box, and only when output channels are allowed.
            if (setup.maxNumOutputChannels > 0)
            {
                testButton = std::make_unique<MediumButton> (TRANS ("Test"));
                testButton->setTooltip (TRANS ("Plays a test tone"));
                testButton->addListener (this);
                addAndMakeVisible (*testButton);
            }
        }

        addNamesToDeviceBox (*outputDeviceDropDown, false);
    }

    // Runs even when there is no box, since showCorrectDeviceName returns at once for null.
    showCorrectDeviceName (outputDeviceDropDown.get(), false);
}

void AudioDeviceSettingsPanel::updateInputsComboBox()
{
    // A separate input box exists only for types that list inputs apart from outputs.
    if (setup.maxNumInputChannels > 0 && type.hasSeparateInputsAndOutputs())
    {
        if (inputDeviceDropDown == nullptr)
        {
            inputDeviceDropDown = std::make_unique<juce::ComboBox>();
            inputDeviceDropDown->addListener (this);
            addAndMakeVisible (*inputDeviceDropDown);

            inputDeviceLabel = makeLabelFor (*inputDeviceDropDown, TRANS ("Input:"));

            inputLevelMeter = std::make_unique<SimpleDeviceManagerInputLevelMeter> (*setup.manager);
            addAndMakeVisible (*inputLevelMeter);
        }

        addNamesToDeviceBox (*inputDeviceDropDown, true);
    }

    showCorrectDeviceName (inputDeviceDropDown.get(), true);
}

void AudioDeviceSettingsPanel::updateControlPanelButton()
{
    auto* currentDevice = setup.manager->getCurrentAudioDevice();
    // The control-panel button is rebuilt on every call, so it always matches the current device.
    showUIButton.reset();

    if (currentDevice != nullptr && currentDevice->hasControlPanel())
    {
        showUIButton = std::make_unique<MediumButton> (TRANS ("Control panel"));
        showUIButton->setTooltip (TRANS ("Opens the device's own control panel"));
        showUIButton->addListener (this);
        addAndMakeVisible (*showUIButton);
    }

    resized();
}

void AudioDeviceSettingsPanel::updateResetButton()
{
    // The reset button is kept while the device has a control panel and is laid out only when it
    // is first made.
    if (auto* currentDevice = setup.manager->getCurrentAudioDevice(); currentDevice != nullptr && currentDevice->hasControlPanel())
    {
        if (resetDeviceButton == nullptr)
        {
            resetDeviceButton = std::make_unique<MediumButton> (TRANS ("Reset device"));
            resetDeviceButton->setTooltip (TRANS ("Resets the audio interface - sometimes needed after changing a device's properties in its custom control panel"));
            resetDeviceButton->addListener (this);
            addAndMakeVisible (*resetDeviceButton);
            resized();
        }

        return;
    }

    // Otherwise the reset button is removed.
    resetDeviceButton.reset();
}

void AudioDeviceSettingsPanel::updateSampleRateComboBox (juce::AudioIODevice& device)
{
    prepareEmptyBox (sampleRateDropDown, sampleRateLabel, TRANS ("Sample rate:"));

    for (auto rate : device.getAvailableSampleRates())
    {
        const auto intRate = juce::roundToInt (rate);
        // The id is the rounded rate: 44100.0 gives id 44100 and the text "44100 Hz".
        sampleRateDropDown->addItem (juce::String (intRate) + TRANS (" Hz"), intRate);
    }

    // The driver's rate is what the user set up; the device follows it through the controller.
    const auto rate = controller != nullptr ? controller->getCurrentDriver().getSampleRate() : device.getCurrentSampleRate();
    sampleRateDropDown->setSelectedId (juce::roundToInt (rate), juce::dontSendNotification);
    // The listener is attached only after filling and selecting, because prepareEmptyBox took it
    // off, and a new box has none yet.
    sampleRateDropDown->addListener (this);
}

void AudioDeviceSettingsPanel::updateBufferSizeComboBox (juce::AudioIODevice& device)
{
    prepareEmptyBox (bufferSizeDropDown, bufferSizeLabel, TRANS ("Audio buffer size:"));

    auto currentRate = device.getCurrentSampleRate();

    // A reported rate of 0 is replaced by 48000 for the millisecond figures only: 256 samples then
    // shows "5.3 ms".
    if (currentRate == 0)
        currentRate = 48000.0;

    for (auto size : device.getAvailableBufferSizes())
        bufferSizeDropDown->addItem (juce::String (size) + TRANS (" samples (") + juce::String (size * 1000.0 / currentRate, 1) + TRANS (" ms)"), size);

    bufferSizeDropDown->setSelectedId (device.getCurrentBufferSizeSamples(), juce::dontSendNotification);
    bufferSizeDropDown->addListener (this);
}

void AudioDeviceSettingsPanel::prepareEmptyBox (std::unique_ptr<juce::ComboBox>& box, std::unique_ptr<juce::Label>& label, const juce::String& labelText)
{
    if (box == nullptr)
    {
        box = std::make_unique<juce::ComboBox>();
        addAndMakeVisible (*box);
        label = makeLabelFor (*box, labelText);
    }
    else
    {
        // Refilling the box is no choice of the user's.
        box->removeListener (this);
        box->clear (juce::dontSendNotification);
    }
}

int AudioDeviceSettingsPanel::getLowestY() const
{
    int y = 0;

    for (auto* child : getChildren())
        y = juce::jmax (y, child->getBottom());

    return y;
}

//==============================================================================
AudioDeviceSettingsPanel::ChannelSelectorListBox::ChannelSelectorListBox (const SetupDetails& details, BoxType boxType, const juce::String& noItemsText)
    : TickBoxListBox (noItemsText)
    , setup (details)
    , type (boxType)
{
    refresh();
    setModel (this);
}

AudioDeviceSettingsPanel::ChannelSelectorListBox::~ChannelSelectorListBox() = default;

void AudioDeviceSettingsPanel::ChannelSelectorListBox::refresh()
{
    items.clear();

    if (auto* currentDevice = setup.manager->getCurrentAudioDevice())
    {
        items = type == audioInputType ? currentDevice->getInputChannelNames() : currentDevice->getOutputChannelNames();

        if (setup.useStereoPairs)
        {
            juce::StringArray pairs;

            // Channels are paired 0+1, 2+3 and so on, and an odd last channel stands alone: 5
            // channels give 3 rows.
            for (int i = 0; i < items.size(); i += 2)
                pairs.add (i + 1 < items.size() ? getNameForChannelPair (items[i], items[i + 1]) : items[i].trim());

            items = pairs;
        }
    }

    updateContent();
    repaint();
}

int AudioDeviceSettingsPanel::ChannelSelectorListBox::getNumRows()
{
    return items.size();
}

void AudioDeviceSettingsPanel::ChannelSelectorListBox::paintRowBackground (juce::Graphics& g, bool)
{
    // Every row is filled with the list's background colour at 30% alpha.
    g.fillAll (findColour (juce::ListBox::backgroundColourId).withMultipliedAlpha (0.3f));
}

bool AudioDeviceSettingsPanel::ChannelSelectorListBox::isItemEnabled (int row) const
{
    const auto config = setup.manager->getAudioDeviceSetup();
    const auto& channels = type == audioInputType ? config.inputChannels : config.outputChannels;
    // In pairs, row r is on if either channel 2r or 2r + 1 is on; row 1 covers channels 2 and 3.
    return setup.useStereoPairs ? (channels[row * 2] || channels[row * 2 + 1]) : channels[row];
}

int AudioDeviceSettingsPanel::ChannelSelectorListBox::getBestHeight (int maxHeight)
{
    // The row count is held between 2 and the number that fit in maxHeight: with 22 px rows and a
    // maximum of 100, 1 row gives 44 px and 9 rows give 88 px, plus the outline on both sides.
    return getRowHeight() * juce::jlimit (2, juce::jmax (2, maxHeight / getRowHeight()), getNumRows()) + getOutlineThickness() * 2;
}

juce::String AudioDeviceSettingsPanel::ChannelSelectorListBox::getNameForChannelPair (const juce::String& name1, const juce::String& name2)
{
    juce::String commonBit;

    // Keeps the longest prefix the two names share, ignoring case; j stops before name1's full
    // length, so the prefix is never all of name1.
    for (int j = 0; j < name1.length(); ++j)
        if (name1.substring (0, j).equalsIgnoreCase (name2.substring (0, j)))
            commonBit = name1.substring (0, j);

    // Cut only at a blank, or "Input 11" + "Input 12" would read "Input 11 + 2".
    while (commonBit.isNotEmpty() && ! juce::CharacterFunctions::isWhitespace (commonBit.getLastCharacter()))
        commonBit = commonBit.dropLastCharacters (1);

    // For example, "Out 1" and "Out 2" share "Out ", which gives "Out 1 + 2".
    return name1.trim() + " + " + name2.substring (commonBit.length()).trim();
}

void AudioDeviceSettingsPanel::ChannelSelectorListBox::flipEnablement (int row)
{
    // Rows outside the list are ignored.
    if (! juce::isPositiveAndBelow (row, items.size()))
        return;

    auto config = setup.manager->getAudioDeviceSetup();
    const bool isInput = type == audioInputType;
    auto& original = isInput ? config.inputChannels : config.outputChannels;
    const auto minNumber = isInput ? setup.minNumInputChannels : setup.minNumOutputChannels;
    const auto maxNumber = isInput ? setup.maxNumInputChannels : setup.maxNumOutputChannels;

    // Any choice made by hand turns off the default channels for that side.
    if (isInput)
        config.useDefaultInputChannels = false;
    else
        config.useDefaultOutputChannels = false;

    if (setup.useStereoPairs)
    {
        juce::BigInteger bits;

        // 256 channel bits fold into 128 pair bits and then unfold so both channels of a pair
        // follow it; the limits halve, so a maximum of 8 channels allows 4 pairs.
        for (int i = 0; i < 256; i += 2)
            bits.setBit (i / 2, original[i] || original[i + 1]);

        flipBit (bits, row, minNumber / 2, maxNumber / 2);

        for (int i = 0; i < 256; ++i)
            original.setBit (i, bits[i / 2]);
    }
    else
    {
        flipBit (original, row, minNumber, maxNumber);
    }

    // The new channel set is applied at once.
    setup.manager->setAudioDeviceSetup (config, true);
}

void AudioDeviceSettingsPanel::ChannelSelectorListBox::flipBit (juce::BigInteger& chans, int index, int minNumber, int maxNumber)
{
    const auto numActive = chans.countNumberOfSetBits();

    if (chans[index])
    {
        // Turning a channel off is refused when it would go below the minimum.
        if (numActive > minNumber)
            chans.setBit (index, false);
    }
    else
    {
        // At the maximum, turning one on drops another: the first active channel if the new one
        // lies above it, otherwise the highest one. With {1, 2} active and a maximum of 2,
        // clicking 4 gives {2, 4} and clicking 0 gives {0, 1}.
        if (numActive >= maxNumber)
        {
            const auto firstActiveChan = chans.findNextSetBit (0);
            chans.clearBit (index > firstActiveChan ? firstActiveChan : chans.getHighestBit());
        }

        chans.setBit (index, true);
    }
}
