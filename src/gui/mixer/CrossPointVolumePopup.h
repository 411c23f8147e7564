#pragma once

#include "gui/look/GridToggleButton.h"
#include "gui/look/MediumButton.h"
#include "gui/mixer/DecibelSlider.h"
#include "model/MatrixState.h"

/** The small window of one crosspoint: its gain in decibels, a fader from -60 dB to 0 dB, the
    toggle that connects it and a Close button. Every movement of the fader writes the arc's
    "weight" at once, so the interface follows while the fader moves.
*/
class CrossPointVolumePopup : public juce::Component, private juce::Button::Listener, private juce::Slider::Listener, private juce::Value::Listener
{
public:
    CrossPointVolumePopup (juce::Component* owner, const juce::ValueTree& device, int row, int column);
    ~CrossPointVolumePopup() override;

    /** Shows the weight, its text and the cell's connection as they are now. */
    void stablizeComponents();

    juce::Label& getDbLabel() noexcept { return dbLabel; }
    MediumButton& getCloseButton() noexcept { return closeButton; }
    GridToggleButton& getPatchedToggle() noexcept { return patchedToggle; }
    DecibelSlider& getDbSlider() noexcept { return dbSlider; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;

    /** The weight changed elsewhere: the popup is modal, so it keeps what it shows. */
    void valueChanged (juce::Value&) override;

    juce::Component::SafePointer<juce::Component> owner;
    juce::ValueTree device;
    int row, column;
    Vornel::MatrixState matrix;
    juce::Value weight;

    juce::Label dbLabel;
    MediumButton closeButton;
    GridToggleButton patchedToggle;
    DecibelSlider dbSlider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CrossPointVolumePopup)
};
