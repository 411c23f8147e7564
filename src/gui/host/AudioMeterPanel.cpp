/*
 * Builds a column of single-channel meters for a node, with the inputs under one label and the
 * outputs under another. Each meter is registered with the poller by direction and channel, so
 * that it receives that channel's level.
 */
#include "gui/host/AudioMeterPanel.h"

#include "gui/look/Resources.h"

AudioMeterPanel::AudioMeterPanel (GraphNode::Ptr n)
    : node (std::move (n))
    , inputsLabel ({}, "Inputs")
    , outputsLabel ({}, "Outputs")
    , poller (*this, node)
{
    setName ("audioMeterPanel");

    const auto addMeters = [this] (AudioMeterArray& array, int numChannels, bool input)
    {
        for (int c = 0; c < numChannels; ++c)
        {
            // Each meter shows one channel; the poller gets a reference before the array takes
            // ownership through release.
            auto meter = std::make_unique<AudioMeterComponent> (1, true);
            poller.addMeter (*meter, input, c);
            array.addMeter (meter.release());
        }
    };

    addMeters (inputMeters, node != nullptr ? node->getNumAudioInputs() : 0, true);
    addMeters (outputMeters, node != nullptr ? node->getNumAudioOutputs() : 0, false);

    for (auto* label : { &inputsLabel, &outputsLabel })
    {
        label->setFont (Resources::getNormalFont());
        addAndMakeVisible (label);
    }

    addAndMakeVisible (inputMeters);
    addAndMakeVisible (outputMeters);
    // The width is fixed at indent plus meter width, 142 pixels.
    setSize (indent + meterWidth, getContentHeight());
}

AudioMeterPanel::~AudioMeterPanel() = default;

int AudioMeterPanel::getContentHeight() const noexcept
{
    // For 2 inputs and 2 outputs this is 36 plus four meter thicknesses; a node with no channels
    // still gets the two label rows.
    return 2 * labelHeight + AudioMeterArray::meterThickness * (inputMeters.getNumMeters() + outputMeters.getNumMeters());
}

void AudioMeterPanel::resized()
{
    const auto inputsHeight = AudioMeterArray::meterThickness * inputMeters.getNumMeters();
    const auto outputsHeight = AudioMeterArray::meterThickness * outputMeters.getNumMeters();

    inputsLabel.setBounds (indent, 0, getWidth(), labelHeight);
    inputMeters.setBounds (indent, labelHeight, meterWidth, inputsHeight);
    // Each part starts at the bottom of the one above, so label, meters, label, meters fill
    // exactly getContentHeight.
    outputsLabel.setBounds (indent, inputMeters.getBottom(), getWidth(), labelHeight);
    outputMeters.setBounds (indent, outputsLabel.getBottom(), meterWidth, outputsHeight);
}
