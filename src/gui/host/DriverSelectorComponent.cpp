/*
 * Builds a device type box, a settings panel for the current type, and an optional MIDI input list
 * and MIDI output box, and keeps them in step with the device manager. Every change the manager
 * broadcasts, and every type picked, runs updateAllControls. That call rebuilds the settings panel
 * only when the type differs, refills the MIDI lists and re-lays out. resized stacks the controls
 * and then sets the component's own height to fit them.
 */
#include "gui/host/DriverSelectorComponent.h"

#include "gui/look/ViewHelpers.h"

DriverSelectorComponent::DriverSelectorComponent (ApplicationController* c, juce::AudioDeviceManager& dm,
                                                  int minInputChannelsToUse, int maxInputChannelsToUse,
                                                  int minOutputChannelsToUse, int maxOutputChannelsToUse,
                                                  bool showMidiInputOptions, bool showMidiOutputSelector,
                                                  bool showChannelsAsStereoPairsToUse, bool hideAdvancedOptionsWithButtonToUse)
    : controller (c)
    , deviceManager (dm)
    , minOutputChannels (minOutputChannelsToUse)
    , maxOutputChannels (maxOutputChannelsToUse)
    , minInputChannels (minInputChannelsToUse)
    , maxInputChannels (maxInputChannelsToUse)
    , showChannelsAsStereoPairs (showChannelsAsStereoPairsToUse)
    , hideAdvancedOptionsWithButton (hideAdvancedOptionsWithButtonToUse)
{
    jassert (minOutputChannels >= 0 && minOutputChannels <= maxOutputChannels);
    jassert (minInputChannels >= 0 && minInputChannels <= maxInputChannels);

    const auto& types = deviceManager.getAvailableDeviceTypes();

    // The type box appears only when there is a choice; with a single type, updateAllControls
    // falls back to index 0.
    if (types.size() > 1)
    {
        deviceTypeDropDown = std::make_unique<juce::ComboBox>();

        for (int i = 0; i < types.size(); ++i)
            deviceTypeDropDown->addItem (types.getUnchecked (i)->getTypeName(), i + 1);

        addAndMakeVisible (*deviceTypeDropDown);
        deviceTypeDropDown->addListener (this);

        deviceTypeDropDownLabel = std::make_unique<juce::Label> (juce::String(), TRANS ("Audio device type:"));
        deviceTypeDropDownLabel->setJustificationType (juce::Justification::centredRight);
        deviceTypeDropDownLabel->attachToComponent (deviceTypeDropDown.get(), true);
    }

    if (showMidiInputOptions)
    {
        midiInputsList = std::make_unique<MidiInputSelectorComponentListBox> (deviceManager, "(" + TRANS ("No MIDI inputs available") + ")");
        addAndMakeVisible (*midiInputsList);

        midiInputsLabel = std::make_unique<juce::Label> (juce::String(), TRANS ("Active MIDI inputs:"));
        midiInputsLabel->setJustificationType (juce::Justification::topRight);
        midiInputsLabel->attachToComponent (midiInputsList.get(), true);
    }

    if (showMidiOutputSelector)
    {
        midiOutputSelector = std::make_unique<juce::ComboBox>();
        addAndMakeVisible (*midiOutputSelector);
        midiOutputSelector->addListener (this);

        midiOutputLabel = std::make_unique<juce::Label> ("lm", TRANS ("MIDI Output:"));
        midiOutputLabel->attachToComponent (midiOutputSelector.get(), true);
    }

    // Listening starts before the first refresh, so every later change from the manager rebuilds
    // the controls.
    deviceManager.addChangeListener (this);
    updateAllControls();
}

DriverSelectorComponent::~DriverSelectorComponent()
{
    deviceManager.removeChangeListener (this);
}

void DriverSelectorComponent::resized()
{
    // Controls sit in a column from 35% to 95% of the width, starting 15 pixels down; at width 300
    // that is x 105, width 180. The 3000-pixel height is only room to cut from, and the real
    // height is set at the end.
    juce::Rectangle<int> r (proportionOfWidth (0.35f), 15, proportionOfWidth (0.6f), 3000);
    // With the 24-pixel item height the gap is 6 pixels, and 18 after the type box.
    const auto space = itemHeight / 4;

    if (deviceTypeDropDown != nullptr)
    {
        deviceTypeDropDown->setBounds (r.removeFromTop (itemHeight));
        r.removeFromTop (space * 3);
    }

    if (audioDeviceSettingsComp != nullptr)
    {
        // The panel's own resized runs before its height is read; its slot then spans the whole
        // width rather than the column.
        audioDeviceSettingsComp->resized();
        audioDeviceSettingsComp->setBounds (r.removeFromTop (audioDeviceSettingsComp->getHeight()).withX (0).withWidth (getWidth()));
        r.removeFromTop (space);
    }

    if (midiInputsList != nullptr)
    {
        // Rows are at most 22 pixels. The list asks for at most eight items' height and no more
        // than the room left above a gap and one more item; getBestHeight still keeps it at least
        // two rows tall.
        midiInputsList->setRowHeight (juce::jmin (22, itemHeight));
        midiInputsList->setBounds (r.removeFromTop (midiInputsList->getBestHeight (juce::jmin (itemHeight * 8, getHeight() - r.getY() - space - itemHeight))));
        r.removeFromTop (space);
    }

    if (midiOutputSelector != nullptr)
        midiOutputSelector->setBounds (r.removeFromTop (itemHeight));

    // One blank item height is kept below the last control, and the bottom of the used area
    // becomes the component's height.
    r.removeFromTop (itemHeight);
    setSize (getWidth(), r.getY());
}

void DriverSelectorComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (box == deviceTypeDropDown.get())
        updateDeviceType();
    else if (box == midiOutputSelector.get())
        updateMidiOutput();
}

juce::ListBox* DriverSelectorComponent::getMidiInputsList() const noexcept
{
    return midiInputsList.get();
}

void DriverSelectorComponent::updateMidiOutput()
{
    const auto selectedId = midiOutputSelector->getSelectedId();
    // Id -1 is the no-device entry and outputs start at id 1, so any id of 0 or below sets an
    // empty default identifier. Id n picks entry n-1 of the outputs captured at the last refresh.
    deviceManager.setDefaultMidiOutputDevice (selectedId <= 0 ? juce::String() : currentMidiOutputs[selectedId - 1].identifier);
}

void DriverSelectorComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateAllControls();
}

void DriverSelectorComponent::updateDeviceType()
{
    // The index operator gives null for an out-of-range index, for example -1 when nothing is
    // selected; in that case nothing changes.
    if (auto* type = deviceManager.getAvailableDeviceTypes()[deviceTypeDropDown->getSelectedId() - 1])
    {
        // The old panel is dropped before the switch, and updateAllControls then builds one for
        // the new type.
        audioDeviceSettingsComp.reset();
        deviceManager.setCurrentAudioDeviceType (type->getTypeName(), true);
        updateAllControls(); // the type may not have changed, and then no change is broadcast
    }
}

void DriverSelectorComponent::updateAllControls()
{
    // dontSendNotification keeps this from calling comboBoxChanged and switching the type again.
    if (deviceTypeDropDown != nullptr)
        deviceTypeDropDown->setText (deviceManager.getCurrentAudioDeviceType(), juce::dontSendNotification);

    // A panel is rebuilt only when none exists or the type has changed since it was built;
    // otherwise the existing panel is just refreshed below.
    if (audioDeviceSettingsComp == nullptr || audioDeviceSettingsCompType != deviceManager.getCurrentAudioDeviceType())
    {
        audioDeviceSettingsCompType = deviceManager.getCurrentAudioDeviceType();
        audioDeviceSettingsComp.reset();

        // The box's selection was just set from the current type name; without the box, the first
        // type is used.
        const auto typeIndex = deviceTypeDropDown == nullptr ? 0 : deviceTypeDropDown->getSelectedId() - 1;

        if (auto* type = deviceManager.getAvailableDeviceTypes()[typeIndex])
        {
            AudioDeviceSettingsPanel::SetupDetails details;
            details.manager = &deviceManager;
            details.minNumInputChannels = minInputChannels;
            details.maxNumInputChannels = maxInputChannels;
            details.minNumOutputChannels = minOutputChannels;
            details.maxNumOutputChannels = maxOutputChannels;
            details.useStereoPairs = showChannelsAsStereoPairs;

            audioDeviceSettingsComp = std::make_unique<AudioDeviceSettingsPanel> (controller, *type, details, hideAdvancedOptionsWithButton, itemHeight);
            addAndMakeVisible (*audioDeviceSettingsComp);
        }
    }

    if (audioDeviceSettingsComp != nullptr)
        audioDeviceSettingsComp->updateAllControls();

    if (midiInputsList != nullptr)
    {
        midiInputsList->updateDevices();
        midiInputsList->updateContent();
        midiInputsList->repaint();
    }

    if (midiOutputSelector != nullptr)
    {
        midiOutputSelector->clear (juce::dontSendNotification);
        currentMidiOutputs = juce::MidiOutput::getAvailableDevices();

        // The no-device entry has id -1, which updateMidiOutput reads as no default output; the
        // outputs follow with ids 1 to n.
        midiOutputSelector->addItem (AudioDeviceSettingsPanel::getNoDeviceString(), -1);
        midiOutputSelector->addSeparator();

        const auto defaultOutput = deviceManager.getDefaultMidiOutputIdentifier();

        for (int i = 0; i < currentMidiOutputs.size(); ++i)
        {
            midiOutputSelector->addItem (currentMidiOutputs[i].name, i + 1);

            // An empty default selects no entry. Neither clearing nor selecting sends a
            // notification, so a refill never calls updateMidiOutput.
            if (defaultOutput.isNotEmpty() && currentMidiOutputs[i].identifier == defaultOutput)
                midiOutputSelector->setSelectedId (i + 1, juce::dontSendNotification);
        }
    }

    // Lays out again on every refresh, since the panel and the MIDI list may have changed size.
    resized();
    ViewHelpers::setLabelFontsFor (this, true);
}

//==============================================================================
DriverSelectorComponent::MidiInputSelectorComponentListBox::MidiInputSelectorComponentListBox (juce::AudioDeviceManager& dm, const juce::String& noItemsText)
    : TickBoxListBox (noItemsText)
    , deviceManager (dm)
{
    // The devices are read before the model is set, so the list box's first row count is already
    // correct.
    updateDevices();
    setModel (this);
}

DriverSelectorComponent::MidiInputSelectorComponentListBox::~MidiInputSelectorComponentListBox() = default;

void DriverSelectorComponent::MidiInputSelectorComponentListBox::updateDevices()
{
    items = juce::MidiInput::getAvailableDevices();
}

int DriverSelectorComponent::MidiInputSelectorComponentListBox::getNumRows()
{
    return items.size();
}

void DriverSelectorComponent::MidiInputSelectorComponentListBox::paintRowBackground (juce::Graphics& g, bool rowIsSelected)
{
    if (rowIsSelected)
        g.fillAll (findColour (juce::TextEditor::highlightColourId).withMultipliedAlpha (0.3f));
}

bool DriverSelectorComponent::MidiInputSelectorComponentListBox::isItemEnabled (int row) const
{
    // The enabled state is read live from the device manager; a row past the cached items gets a
    // default-constructed entry's identifier.
    return deviceManager.isMidiInputDeviceEnabled (items[row].identifier);
}

int DriverSelectorComponent::MidiInputSelectorComponentListBox::getBestHeight (int preferredHeight)
{
    const auto extra = getOutlineThickness() * 2;
    // The height is at least two rows, otherwise all rows or the preferred height, whichever is
    // smaller, with the outline counted on both sides. With 22-pixel rows, a 1-pixel outline, five
    // inputs and 100 preferred: min(112, 100) = 100, then max(46, 100) = 100.
    return juce::jmax (getRowHeight() * 2 + extra, juce::jmin (getRowHeight() * getNumRows() + extra, preferredHeight));
}

void DriverSelectorComponent::MidiInputSelectorComponentListBox::flipEnablement (int row)
{
    // Out-of-range rows are ignored; otherwise the input's enabled state in the device manager is
    // toggled.
    if (juce::isPositiveAndBelow (row, items.size()))
    {
        const auto identifier = items[row].identifier;
        deviceManager.setMidiInputDeviceEnabled (identifier, ! deviceManager.isMidiInputDeviceEnabled (identifier));
    }
}
