#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include "gui/host/TickBoxListBox.h"

class ApplicationController;
class MediumButton;

/** The settings of one audio device type inside the driver selector: output and input device
    (named after the project's drivers), test sound, input level, active channels, sample rate,
    buffer size, the device's own control panel and a reset.
*/
class AudioDeviceSettingsPanel : public juce::Component,
                                 private juce::ComboBox::Listener,
                                 private juce::Button::Listener
{
public:
    /** What the selector hands down: the manager and the channel limits. */
    struct SetupDetails
    {
        juce::AudioDeviceManager* manager = nullptr;
        int minNumInputChannels = 0, maxNumInputChannels = 0;
        int minNumOutputChannels = 0, maxNumOutputChannels = 0;
        bool useStereoPairs = false;
    };

    class ChannelSelectorListBox;

    /** Without a controller the device boxes offer only the no-device entry and ignore changes. */
    AudioDeviceSettingsPanel (ApplicationController* controller, juce::AudioIODeviceType& type, const SetupDetails& setup,
                              bool hideAdvancedOptionsWithButton, int itemHeight);
    ~AudioDeviceSettingsPanel() override;

    void resized() override;

    /** The selector calls this whenever the device manager changes, and sets the labels' fonts after it. */
    void updateAllControls();

    juce::ComboBox* getOutputBox() const noexcept { return outputDeviceDropDown.get(); }
    juce::ComboBox* getInputBox() const noexcept { return inputDeviceDropDown.get(); }
    juce::ComboBox* getSampleRateBox() const noexcept { return sampleRateDropDown.get(); }
    juce::ComboBox* getBufferSizeBox() const noexcept { return bufferSizeDropDown.get(); }
    juce::Button* getTestButton() const noexcept;
    juce::Component* getInputLevelMeter() const noexcept { return inputLevelMeter.get(); }
    ChannelSelectorListBox* getOutputChannelList() const noexcept { return outputChanList.get(); }
    ChannelSelectorListBox* getInputChannelList() const noexcept { return inputChanList.get(); }

    /** The entry that stands for no device in the device boxes. */
    static juce::String getNoDeviceString();

private:
    ApplicationController* controller;
    juce::AudioIODeviceType& type;
    const SetupDetails setup;
    const int itemHeight;

    std::unique_ptr<juce::ComboBox> outputDeviceDropDown, inputDeviceDropDown, sampleRateDropDown, bufferSizeDropDown;
    std::unique_ptr<juce::Label> outputDeviceLabel, inputDeviceLabel, sampleRateLabel, bufferSizeLabel, inputChanLabel, outputChanLabel;
    std::unique_ptr<MediumButton> testButton, showUIButton, showAdvancedSettingsButton, resetDeviceButton;
    std::unique_ptr<juce::Component> inputLevelMeter;
    std::unique_ptr<ChannelSelectorListBox> inputChanList, outputChanList;

    void comboBoxChanged (juce::ComboBox* box) override;
    void buttonClicked (juce::Button* button) override;

    void updateConfig (bool updateOutputDevice, bool updateInputDevice, bool updateSampleRate, bool updateBufferSize);
    void showDeviceUIPanel();
    void resetDevice();
    void toggleAdvancedSettings();

    void addNamesToDeviceBox (juce::ComboBox& box, bool isInputs);
    void showCorrectDeviceName (juce::ComboBox* box, bool isInput);
    void updateOutputsComboBox();
    void updateInputsComboBox();
    void updateControlPanelButton();
    void updateResetButton();
    void updateSampleRateComboBox (juce::AudioIODevice& device);
    void updateBufferSizeComboBox (juce::AudioIODevice& device);
    void updateChannelList (std::unique_ptr<ChannelSelectorListBox>& list, std::unique_ptr<juce::Label>& label, bool isInput);
    /** Makes the box with its label, or empties it; it tells nobody until it is listened to again. */
    void prepareEmptyBox (std::unique_ptr<juce::ComboBox>& box, std::unique_ptr<juce::Label>& label, const juce::String& labelText);
    int getLowestY() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDeviceSettingsPanel)
};

/** The active output or input channels of the open device, one row per channel or per stereo
    pair, each with a tick box that switches it on or off within the channel limits.
*/
class AudioDeviceSettingsPanel::ChannelSelectorListBox : public TickBoxListBox
{
public:
    enum BoxType
    {
        audioInputType,
        audioOutputType
    };

    ChannelSelectorListBox (const SetupDetails& setup, BoxType type, const juce::String& noItemsText);
    ~ChannelSelectorListBox() override;

    void refresh();
    int getBestHeight (int maxHeight);
    const juce::StringArray& getItems() const noexcept { return items; }

    /** A stereo pair's row: the first name, " + ", and what the second adds to their common
        beginning (cut back to a blank, so that "Input 11" and "Input 12" keep "12").
    */
    static juce::String getNameForChannelPair (const juce::String& name1, const juce::String& name2);

    int getNumRows() override;

private:
    const SetupDetails setup;
    const BoxType type;
    juce::StringArray items;

    juce::String getItemText (int row) const override { return items[row]; }
    bool isItemEnabled (int row) const override;
    void flipEnablement (int row) override;
    void paintRowBackground (juce::Graphics& g, bool rowIsSelected) override;
    static void flipBit (juce::BigInteger& chans, int index, int minNumber, int maxNumber);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelSelectorListBox)
};
