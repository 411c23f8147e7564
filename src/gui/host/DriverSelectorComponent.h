#pragma once

#include "gui/host/AudioDeviceSettingsPanel.h"
#include "gui/host/TickBoxListBox.h"

/** Picks and sets up the audio device the plug-in host plays through: device type, the drivers'
    output and input devices, test sound, active channels, sample rate and buffer size.
*/
class DriverSelectorComponent : public juce::Component,
                                private juce::ComboBox::Listener,
                                private juce::ChangeListener
{
public:
    /** The controller may be null: then no device can be picked. The MIDI input list and the
        MIDI output box exist only when asked for.
    */
    DriverSelectorComponent (ApplicationController* controller, juce::AudioDeviceManager& deviceManager,
                             int minInputChannels, int maxInputChannels, int minOutputChannels, int maxOutputChannels,
                             bool showMidiInputOptions, bool showMidiOutputSelector, bool showChannelsAsStereoPairs,
                             bool hideAdvancedOptionsWithButton);
    ~DriverSelectorComponent() override;

    /** Refreshes every control from the device manager and the project's drivers. */
    void updateAllControls();

    void resized() override;

    int getItemHeight() const noexcept { return itemHeight; }
    AudioDeviceSettingsPanel* getSettingsPanel() const noexcept { return audioDeviceSettingsComp.get(); }
    juce::ComboBox* getDeviceTypeBox() const noexcept { return deviceTypeDropDown.get(); }
    juce::ListBox* getMidiInputsList() const noexcept;
    juce::ComboBox* getMidiOutputBox() const noexcept { return midiOutputSelector.get(); }

    class MidiInputSelectorComponentListBox;

private:
    ApplicationController* controller;
    juce::AudioDeviceManager& deviceManager;
    const int itemHeight = 24;
    const int minOutputChannels, maxOutputChannels, minInputChannels, maxInputChannels;
    const bool showChannelsAsStereoPairs, hideAdvancedOptionsWithButton;

    std::unique_ptr<juce::ComboBox> deviceTypeDropDown;
    std::unique_ptr<juce::Label> deviceTypeDropDownLabel;
    std::unique_ptr<AudioDeviceSettingsPanel> audioDeviceSettingsComp;
    juce::String audioDeviceSettingsCompType;
    std::unique_ptr<MidiInputSelectorComponentListBox> midiInputsList;
    std::unique_ptr<juce::Label> midiInputsLabel, midiOutputLabel;
    std::unique_ptr<juce::ComboBox> midiOutputSelector;
    juce::Array<juce::MidiDeviceInfo> currentMidiOutputs;

    void comboBoxChanged (juce::ComboBox*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void updateDeviceType();
    void updateMidiOutput();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DriverSelectorComponent)
};

/** The MIDI inputs, each with a tick box that enables it in the device manager. */
class DriverSelectorComponent::MidiInputSelectorComponentListBox : public TickBoxListBox
{
public:
    MidiInputSelectorComponentListBox (juce::AudioDeviceManager& deviceManager, const juce::String& noItemsText);
    ~MidiInputSelectorComponentListBox() override;

    void updateDevices();
    int getBestHeight (int preferredHeight);

    int getNumRows() override;

private:
    juce::AudioDeviceManager& deviceManager;
    juce::Array<juce::MidiDeviceInfo> items;

    juce::String getItemText (int row) const override { return items[row].name; }
    bool isItemEnabled (int row) const override;
    void flipEnablement (int row) override;
    void paintRowBackground (juce::Graphics& g, bool rowIsSelected) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiInputSelectorComponentListBox)
};
