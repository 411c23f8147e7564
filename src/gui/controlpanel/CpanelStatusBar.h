#pragma once

#include "model/Driver.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The control panel's bottom line: a general state, the driver's streaming state and its sample rate. */
class CpanelStatusBar : public juce::Component, private juce::Value::Listener
{
public:
    CpanelStatusBar();
    ~CpanelStatusBar() override;

    /** Follows this driver's sample rate and streaming state from now on. */
    void setDevice (const Driver& driver);

    void updateLabels();

    const juce::Label& getSampleRateLabel() const noexcept { return labels[0]; }
    const juce::Label& getStreamingStateLabel() const noexcept { return labels[1]; }
    const juce::Label& getStateLabel() const noexcept { return labels[2]; }

    void resized() override;
    void paint (juce::Graphics&) override;

private:
    void valueChanged (juce::Value&) override;

    juce::ValueTree driver;
    juce::Value sampleRate, streamingState, state;
    juce::Label labels[3];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CpanelStatusBar)
};
