#pragma once

#include "engine/graph/GraphNode.h"
#include "gui/host/AudioIOListBox.h"
#include "gui/look/MediumButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The routing of one plug-in node: its input and output gain knobs, its input and output
    channels (each connectable from a right-click menu) and the buttons that open the rack's
    patches.
*/
class AudioRoutingPluginPanel : public juce::Component,
                                private juce::Slider::Listener,
                                private juce::Button::Listener
{
public:
    explicit AudioRoutingPluginPanel (GraphNode::Ptr node);
    ~AudioRoutingPluginPanel() override;

    /** Puts the knobs where the node's channel-0 gains are, without moving the gains. */
    void updateSliders();

    /** A knob position in decibels as a linear gain: silence at the bottom of the range. */
    static float gainForDecibels (double decibels) noexcept;

    /** A linear gain as a knob position, never below the bottom of the range. */
    static double decibelsForGain (float gain) noexcept;

    static constexpr double minimumDecibels = -60.0;
    static constexpr double maximumDecibels = 12.0;

    GraphNode::Ptr getNode() const noexcept { return node; }
    juce::Slider& getInputGainSlider() noexcept { return inputGainSlider; }
    juce::Slider& getOutputGainSlider() noexcept { return outputGainSlider; }
    juce::Label& getInputGainValueLabel() noexcept { return inputGainValueLabel; }
    juce::Label& getOutputGainValueLabel() noexcept { return outputGainValueLabel; }
    AudioIOListBox& getInputsListBox() noexcept { return inputsListBox; }
    AudioIOListBox& getOutputsListBox() noexcept { return outputsListBox; }
    juce::Button& getInPatchButton() noexcept { return inPatchButton; }
    juce::Button& getOutPatchButton() noexcept { return outPatchButton; }

    void resized() override;

private:
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;

    GraphNode::Ptr node;

    juce::Label inputGainValueLabel;
    juce::Slider inputGainSlider, outputGainSlider;
    juce::Label inputGainLabel, outputGainLabel;
    juce::Label outputGainValueLabel;
    juce::Label inputsLabel, outputsLabel;
    AudioIOListBox outputsListBox, inputsListBox;
    MediumButton inPatchButton, outPatchButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioRoutingPluginPanel)
};
