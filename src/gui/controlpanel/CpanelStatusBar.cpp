/*
 * Shows the current driver's sample rate, its streaming state and a status text in three labels.
 * setDevice points two juce::Values at properties of the driver tree. A change to either of them,
 * or to the status text, reaches updateLabels through valueChanged, so the labels follow the tree
 * without polling.
 */
#include "gui/controlpanel/CpanelStatusBar.h"

#include "gui/look/Resources.h"
#include "model/NumberText.h"
#include "model/Tags.h"

CpanelStatusBar::CpanelStatusBar()
{
    for (auto& label : labels)
    {
        label.setFont (Resources::getNormalFont());
        label.setColour (juce::Label::textColourId, juce::Colour (0xff999999));
        label.setJustificationType (juce::Justification::centredLeft);
        label.setEditable (false);
        addAndMakeVisible (label);
    }

    // Listeners stay with the Value objects across referTo, so setDevice does not need to add them
    // again.
    for (auto* value : { &sampleRate, &streamingState, &state })
        value->addListener (this);

    state = "Ready";
    updateLabels();
}

CpanelStatusBar::~CpanelStatusBar()
{
    for (auto* value : { &sampleRate, &streamingState, &state })
        value->removeListener (this);
}

void CpanelStatusBar::setDevice (const Driver& newDriver)
{
    driver = newDriver.node();
    sampleRate.referTo (driver.getPropertyAsValue (Tags::sampleRate, nullptr));
    streamingState.referTo (driver.getPropertyAsValue (Tags::streamingStateName, nullptr));
    // Setting the text here, after referTo, resets the status text whenever the driver changes.
    state = "Ready";
    updateLabels();
}

void CpanelStatusBar::updateLabels()
{
    // A rate of 48000 shows as "48.000 KHz"; a missing or unreadable value takes the 0.0 fallback
    // and shows "0.000 KHz".
    const auto rate = NumberText::toDouble (sampleRate.getValue(), 0.0) / 1000.0;
    labels[0].setText ("Current sample rate: " + juce::String (rate, 3) + " KHz", juce::dontSendNotification);

    const auto stateName = streamingState.toString();
    // An empty name, as when the driver tree lacks the property, shows "Pending".
    labels[1].setText ("Streaming state: " + (stateName.isEmpty() ? juce::String ("Pending") : stateName), juce::dontSendNotification);

    labels[2].setText (state.toString(), juce::dontSendNotification);
}

void CpanelStatusBar::valueChanged (juce::Value&)
{
    updateLabels();
}

void CpanelStatusBar::resized()
{
    auto area = getLocalBounds();
    // The status text takes a fifth of the width, the streaming state half of the rest, and the
    // sample rate the remainder; at 400 wide that is 80, 160 and 160.
    labels[2].setBounds (area.removeFromLeft (area.getWidth() / 5));
    labels[1].setBounds (area.removeFromLeft (area.getWidth() / 2));
    labels[0].setBounds (area);
}

void CpanelStatusBar::paint (juce::Graphics& g)
{
    const juce::Colour line (0xff333333);

    g.setColour (line.brighter (0.2f));

    // These vertical lines mark the left edges of the sample-rate and streaming-state labels.
    for (const auto* label : { &labels[0], &labels[1] })
        g.drawVerticalLine (label->getX(), 0.0f, (float) getHeight());

    g.setColour (line);
    // Two one-pixel lines in different shades run along the top edge.
    g.drawHorizontalLine (0, 0.0f, (float) getWidth());
    g.setColour (juce::Colour (0xff222222));
    g.drawHorizontalLine (1, 0.0f, (float) getWidth());
}
