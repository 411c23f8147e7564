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

    A hardware output past the mixer's outputs has no volume on the interface: its gain and mute
    reach only the audio engine, which scales what it plays to that output. Such a strip says so
    with a badge, knobs in the secondary colour and a tooltip over everything in it.
*/
class VerticalMixerStrip : public juce::Component,
                           public juce::SettableTooltipClient,
                           private juce::Button::Listener,
                           private juce::Slider::Listener,
                           private juce::Value::Listener
{
public:
    VerticalMixerStrip();
    ~VerticalMixerStrip() override;

    void setPins (const juce::ValueTree& left, const juce::ValueTree& right);

    const juce::ValueTree& getLeftPin() const noexcept { return leftPin; }
    const juce::ValueTree& getRightPin() const noexcept { return rightPin; }

    /** True when a pin of the strip is a hardware output whose number is at or past its device's
        "numMixerOuts": the interface takes no volume for it. Software outputs never count (they
        are channels to the computer and named so), nor do pins outside a device that says its
        mixer's size.
    */
    bool hasNoHardwareVolume() const noexcept { return noHardwareVolume; }

    /** Whether the audio engine plays the interface's audio device with this strip's channels
        open. A strip without a hardware volume has nothing else to act on, so its controls are
        disabled while this is false; other strips ignore it. A new strip assumes it plays.
    */
    void setEnginePlaysOutput (bool plays);
    bool getEnginePlaysOutput() const noexcept { return enginePlays; }

    /** What a strip without a hardware volume tells the user while the engine plays the
        interface, and while it does not.
    */
    static const juce::String engineVolumeTooltip, silentEngineTooltip;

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
    juce::Label& getSoftwareBadge() noexcept { return softwareBadge; }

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
    void updateVolumeKind();

    juce::ValueTree leftPin, rightPin;
    juce::Value leftGain, rightGain, leftMuted, rightMuted;

    juce::Label nameLabel;
    MuteButton muteButton;
    DBButton dbButton;
    DecibelSlider leftFader, rightFader;
    AudioMeterComponent leftMeter, rightMeter;
    LinkButton linkButton;
    juce::Label dbLabelLeft, dbLabelRight;
    juce::Label softwareBadge;
    juce::Image slots;
    bool noHardwareVolume = false, enginePlays = true;
    PinLevelFollower leftLevel{ leftMeter }, rightLevel{ rightMeter };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VerticalMixerStrip)
};
