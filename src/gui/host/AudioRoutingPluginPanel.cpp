/*
 * Shows and edits one graph node's gains and channel routing: two rotary knobs in decibels drive
 * the node's input and output gain, two AudioIOListBoxes show its input and output channels, and
 * two Patch buttons invoke the host patch commands. Each knob change is turned into a linear gain
 * with gainForDecibels and written to the node, while updateSliders reads the node's channel-0
 * gains back through decibelsForGain. A null node leaves the controls inert, as neither
 * updateSliders nor the slider callback touches anything then. The layout uses fixed pixel
 * positions, with only the list widths and button positions following the panel width.
 */
#include "gui/host/AudioRoutingPluginPanel.h"

#include "app/CommandManager.h"
#include "app/Commands.h"
#include "app/QuenwaveApplication.h"
#include "gui/look/LookAndFeel.h"
#include "gui/look/ViewHelpers.h"
#include "gui/mixer/MixerHelpers.h"

namespace
{
void setUpKnob (juce::Slider& knob, const juce::String& name)
{
    knob.setName (name);
    // An interval of 0 makes the knob continuous between minimumDecibels and maximumDecibels.
    knob.setRange (AudioRoutingPluginPanel::minimumDecibels, AudioRoutingPluginPanel::maximumDecibels, 0.0);
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0x7fffffff));
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0x5fffffff));
}

void setUpLabel (juce::Label& label, const juce::String& name, const juce::String& text, float height)
{
    MixerHelpers::setUpLabel (label, name, text, height, juce::Justification::centredLeft, Quenwave::LookAndFeel::textActiveColor);
}

void invokeCommand (juce::Component& from, int commandId)
{
    // Inside a view the window's own command manager answers; a plug-in window stands outside
    // the views, so the application's is asked there.
    if (auto* commands = ViewHelpers::findCommandManagerFor (&from))
        commands->invokeDirectly (commandId, true);
    else
        invokeExternalCommand (commandId, true);
}
} // namespace

AudioRoutingPluginPanel::AudioRoutingPluginPanel (GraphNode::Ptr forNode)
    : node (std::move (forNode))
    , outputsListBox (node, false)
    , inputsListBox (node, true)
    , inPatchButton ("Patch")
    , outPatchButton ("Patch")
{
    setUpLabel (inputGainValueLabel, "inputGainValueLabel", "0 dB", 15.0f);
    addAndMakeVisible (inputGainValueLabel);

    setUpKnob (inputGainSlider, "inputGainSlider");
    inputGainSlider.addListener (this);
    addAndMakeVisible (inputGainSlider);

    setUpKnob (outputGainSlider, "outputGainSlider");
    outputGainSlider.addListener (this);
    addAndMakeVisible (outputGainSlider);

    setUpLabel (inputGainLabel, "Input gain", "Input gain", 12.0f);
    addAndMakeVisible (inputGainLabel);
    setUpLabel (outputGainLabel, "Output gain", "Output gain", 12.0f);
    addAndMakeVisible (outputGainLabel);

    setUpLabel (outputGainValueLabel, "outputGainValueLabel", "0 dB", 15.0f);
    addAndMakeVisible (outputGainValueLabel);

    setUpLabel (inputsLabel, "inputsLabel", "Inputs", 15.0f);
    addAndMakeVisible (inputsLabel);
    setUpLabel (outputsLabel, "outputsLabel", "Outputs", 15.0f);
    addAndMakeVisible (outputsLabel);

    outputsListBox.setName ("outputsListBox");
    addAndMakeVisible (outputsListBox);
    inputsListBox.setName ("inputsListBox");
    addAndMakeVisible (inputsListBox);

    inPatchButton.setName ("inPatchButton");
    inPatchButton.addListener (this);
    addAndMakeVisible (inPatchButton);
    outPatchButton.setName ("outPatchButton");
    outPatchButton.addListener (this);
    addAndMakeVisible (outPatchButton);

    // A starting size; inside the left panel the viewport sets the width to its view and keeps
    // this height.
    setSize (600, 400);
    // Uses no notification, so building the panel never writes gains back to the node.
    updateSliders();
}

AudioRoutingPluginPanel::~AudioRoutingPluginPanel()
{
    inputGainSlider.removeListener (this);
    outputGainSlider.removeListener (this);
    inPatchButton.removeListener (this);
    outPatchButton.removeListener (this);
}

float AudioRoutingPluginPanel::gainForDecibels (double decibels) noexcept
{
    // Example: -6 dB gives 10^-0.3 ≈ 0.501 and +12 dB gives ≈ 3.98, while exactly -60 dB, the
    // knob's bottom, gives 0 rather than 0.001, so the bottom means silence.
    return decibels > minimumDecibels ? (float) std::pow (10.0, decibels * 0.05) : 0.0f;
}

double AudioRoutingPluginPanel::decibelsForGain (float gain) noexcept
{
    // Written as not-greater-than so that zero, negative and NaN gains all land on the bottom of
    // the range.
    if (! (gain > 0.0f))
        return minimumDecibels;

    // Example: 0.5 gives ≈ -6.02 dB, and 0.0001 would give -80 and is raised to -60; gains above
    // 12 dB are not limited here but by the slider's range when the value is set.
    return juce::jmax (minimumDecibels, 20.0 * std::log10 ((double) gain));
}

void AudioRoutingPluginPanel::updateSliders()
{
    if (node == nullptr)
        return;

    // Only channel 0's gains are shown on the knobs.
    inputGainSlider.setValue (decibelsForGain (node->getInputGain (0)), juce::dontSendNotification);
    outputGainSlider.setValue (decibelsForGain (node->getGain (0)), juce::dontSendNotification);
}

void AudioRoutingPluginPanel::sliderValueChanged (juce::Slider* slider)
{
    if (node == nullptr)
        return;

    const auto decibels = slider->getValue();
    const auto gain = gainForDecibels (decibels);
    // Two decimals: a knob at -6.0206 reads "-6.02 dB".
    const auto text = juce::String (decibels, 2) + " dB";

    if (slider == &inputGainSlider)
    {
        node->setInputGain (gain);
        inputGainValueLabel.setText (text, juce::dontSendNotification);
    }
    else if (slider == &outputGainSlider)
    {
        node->setGain (gain);
        outputGainValueLabel.setText (text, juce::dontSendNotification);
    }
}

void AudioRoutingPluginPanel::buttonClicked (juce::Button* button)
{
    // invokeCommand chooses between the window's command manager and the application's.
    if (button == &inPatchButton)
        invokeCommand (*this, Commands::showHostInputPatches);
    else if (button == &outPatchButton)
        invokeCommand (*this, Commands::showHostOutputPatches);
}

void AudioRoutingPluginPanel::resized()
{
    const auto w = getWidth();

    // Fixed pixel layout in which only the list widths and the Patch buttons' x follow the width:
    // at a width of 240 the lists are 232 wide and inPatchButton starts at 178.
    inputGainSlider.setBounds (2, 4, 40, 40);
    inputGainLabel.setBounds (39, 5, 80, 24);
    inputGainValueLabel.setBounds (39, 21, 80, 24);
    outputGainSlider.setBounds (108, 4, 40, 40);
    outputGainLabel.setBounds (146, 5, 80, 24);
    outputGainValueLabel.setBounds (146, 21, 80, 24);
    inputsLabel.setBounds (0, 46, 80, 24);
    inputsListBox.setBounds (4, 71, w - 8, 80);
    inPatchButton.setBounds (w - 62, 154, 54, 20);
    outputsLabel.setBounds (0, 172, 88, 24);
    outputsListBox.setBounds (4, 198, w - 8, 80);
    outPatchButton.setBounds (w - 63, 281, 54, 20);
}
