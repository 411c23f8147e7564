#pragma once

#include "gui/mixer/AudioMeterComponent.h"
#include "gui/mixer/DBButton.h"
#include "gui/mixer/DecibelSlider.h"
#include "gui/mixer/LinkButton.h"
#include "gui/mixer/MuteButton.h"
#include "gui/mixer/PinLevelFollower.h"

/** An output strip: one stereo pair of output pins with a fader and a meter each, mute, 0 dB and
    a stereo link. The faders are bound to the pins' "gain" both ways; the meters follow their
    "level". The link state is the strip's own: a new strip starts linked.
*/
class VerticalMixerStrip : public juce::Component, private juce::Button::Listener, private juce::Slider::Listener, private juce::Value::Listener
{
public:
    VerticalMixerStrip();
    ~VerticalMixerStrip() override;

    void setPins (const juce::ValueTree& left, const juce::ValueTree& right);

    const juce::ValueTree& getLeftPin() const noexcept { return leftPin; }
    const juce::ValueTree& getRightPin() const noexcept { return rightPin; }

    juce::Label& getNameLabel() noexcept { return nameLabel; }
    juce::Label& getDbLabelLeft() noexcept { return dbLabelLeft; }
    juce::Label& getDbLabelRight() noexcept { return dbLabelRight; }
    MuteButton& getMuteButton() noexcept { return muteButton; }
    DBButton& getDbButton() noexcept { return dbButton; }
    LinkButton& getLinkButton() noexcept { return linkButton; }
    DecibelSlider& getLeftFader() noexcept { return leftFader; }
    DecibelSlider& getRightFader() noexcept { return rightFader; }
    AudioMeterComponent& getLeftMeter() noexcept { return leftMeter; }
    AudioMeterComponent& getRightMeter() noexcept { return rightMeter; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void valueChanged (juce::Value&) override;

    void setUpFader (DecibelSlider& fader);
    void bindFader (DecibelSlider& fader, juce::Value& gain, const juce::ValueTree& pin);
    void updateDbLabels();
    void updateMuteButton();

    juce::ValueTree leftPin, rightPin;
    juce::Value leftGain, rightGain, leftMuted, rightMuted;

    juce::Label nameLabel;
    MuteButton muteButton;
    DBButton dbButton;
    DecibelSlider leftFader, rightFader;
    AudioMeterComponent leftMeter, rightMeter;
    LinkButton linkButton;
    juce::Label dbLabelLeft, dbLabelRight;
    juce::Image slots;
    PinLevelFollower leftLevel{ leftMeter }, rightLevel{ rightMeter };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VerticalMixerStrip)
};
