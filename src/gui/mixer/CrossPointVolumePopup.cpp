/*
 * Edits one crosspoint of a device's routing matrix in a small modal dialog with a fader in
 * decibels, a label, a connect toggle and a Close button. The constructor binds a juce::Value to
 * the arc's weight property in the device tree. Moving the fader therefore writes straight into
 * the model, as hundredths of a decibel. The toggle rebuilds the whole matrix and hands it back to
 * the device. stablizeComponents is the path that pushes model state into the controls, and it
 * sends no notifications, so it never loops back into the listeners.
 */
#include "gui/mixer/CrossPointVolumePopup.h"

#include "gui/mixer/MixerHelpers.h"
#include "model/DataModel.h"
#include "model/Tags.h"

CrossPointVolumePopup::CrossPointVolumePopup (juce::Component* ownerComponent, const juce::ValueTree& deviceTree, int r, int c)
    : owner (ownerComponent)
    , device (deviceTree)
    , row (r)
    , column (c)
    , closeButton ("Close")
    , dbSlider ("dbSlider")
{
    MixerHelpers::setUpLabel (dbLabel, "dbLabel", "0.00", 14.0f, juce::Justification::centred, Quenwave::LookAndFeel::textBoldColor);
    addAndMakeVisible (dbLabel);

    closeButton.setName ("closeButton");
    closeButton.addListener (this);
    addAndMakeVisible (closeButton);

    patchedToggle.setName ("patchedToggle");
    patchedToggle.addListener (this);
    addAndMakeVisible (patchedToggle);

    // An interval of 0 makes the fader continuous between -60 and 0 dB.
    dbSlider.setRange (-60.0, 0.0, 0.0);
    dbSlider.setSliderStyle (juce::Slider::LinearVertical);
    dbSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    dbSlider.addListener (this);
    addAndMakeVisible (dbSlider);

    matrix.restoreFromValueTree (device.getChildWithName (Tags::matrix));
    // The arc of cell (row, column) is the child at the matrix's index for that cell among the
    // "arcs" children; weight then reads and writes that arc's property directly.
    auto arc = device.getChildWithName (Tags::arcs).getChild (matrix.getIndexOf (row, column));
    weight.referTo (arc.getPropertyAsValue (Tags::weight, nullptr));
    weight.addListener (this);
    patchedToggle.setToggleState (matrix.isConnected (row, column), juce::dontSendNotification);

    setSize (60, 210);
    stablizeComponents();
}

CrossPointVolumePopup::~CrossPointVolumePopup()
{
    weight.removeListener (this);
    dbSlider.removeListener (this);
    patchedToggle.removeListener (this);
    closeButton.removeListener (this);
}

void CrossPointVolumePopup::stablizeComponents()
{
    // The weight at single precision, as the fader has always shown it.
    dbSlider.setValue ((double) weight.getValue() * (double) 0.01f, juce::dontSendNotification);
    // Two decimals, as the weight keeps hundredths: a weight of -1234 shows "-12.34".
    dbLabel.setText (juce::String (dbSlider.getValue(), 2), juce::dontSendNotification);
    patchedToggle.setToggleState (matrix.isConnected (row, column), juce::dontSendNotification);
}

void CrossPointVolumePopup::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &dbSlider)
        return;

    // The listener is detached around the write, so setting weight does not call back into this
    // popup.
    weight.removeListener (this);
    // Stored as hundredths of a decibel: a fader at -12.34 dB writes -1234.
    weight = MixerHelpers::roundHalfToEven (dbSlider.getValue() * 100.0);
    weight.addListener (this);
    stablizeComponents();
}

void CrossPointVolumePopup::valueChanged (juce::Value&) {}

void CrossPointVolumePopup::buttonClicked (juce::Button* button)
{
    if (button == &patchedToggle)
    {
        if (matrix.isValidCell (row, column))
            matrix.toggle (row, column);

        // The toggle changes only the popup's own copy of the matrix, which is then serialised
        // whole and handed to the device through DataModel; an invalid cell leaves the copy as it
        // was, and it is written back all the same.
        DataModel (device).replaceChildWith (matrix.createValueTree ("matrix"));
        stablizeComponents();
    }
    else if (button == &closeButton)
    {
        // owner is a SafePointer, so it reads null once the grid is gone; the repaint lets the
        // cell text show the new gain.
        if (owner != nullptr)
            owner->repaint();

        // The dialog shows this popup without owning it, so ending its modal state only dismisses
        // the window.
        if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
            window->exitModalState (0);
    }
}

void CrossPointVolumePopup::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff16191a));
    g.setColour (juce::Colours::black);
    // A 2 px dark groove down the middle of the fader, stopping 2 px short of each end.
    g.fillRect ((float) getWidth() * 0.5f - 1.0f, (float) dbSlider.getY() + 2.0f, 2.0f, (float) dbSlider.getHeight() - 4.0f);
}

void CrossPointVolumePopup::resized()
{
    const auto w = getWidth(), h = getHeight(), cx = w / 2;
    dbLabel.setBounds (cx - 30, 4, 60, 24);
    // At the default 210 px height the fader spans y 30 to 142, the toggle 149 to 173 and the
    // button 185 to 205, all centred across the width.
    dbSlider.setBounds (cx - 10, 30, 20, h - 98);
    patchedToggle.setBounds (cx - 12, h - 61, 24, 24);
    closeButton.setBounds (cx - 27, h - 25, 54, 20);
}
