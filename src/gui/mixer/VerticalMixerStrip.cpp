/*
 * Builds a two-channel output strip whose faders share each pin's gain through Values, whose
 * meters track level through PinLevelFollower, and whose mute button reflects both pins' muted
 * flags. setPins rebinds everything to a new pair and works out whether the pair lacks hardware
 * volume; updateVolumeKind turns that and the engine-play flag into the badge, knob tint,
 * enablement and tooltips. Slider, button and Value callbacks keep linked faders together and the
 * dB labels current.
 */
#include "gui/mixer/VerticalMixerStrip.h"

#include "gui/look/LookAndFeel.h"
#include "gui/look/Resources.h"
#include "gui/mixer/MixerHelpers.h"
#include "model/Pin.h"
#include "model/Slugs.h"
#include "model/Tags.h"

namespace
{
// True only for a pin of the type Pin::kindNames[2] whose grandparent is a device that declares
// numMixerOuts, with a pin number at or past that count: with numMixerOuts 8, pin 8 gives true and
// pin 7 false.
bool lacksHardwareVolume (const juce::ValueTree& pin)
{
    // The interface's client writes a volume only below the mixer's output count: above it the
    // codec registers it would address belong to other outputs.
    const auto device = pin.getParent().getParent();

    if (pin[Vornel::Slugs::type].toString() != Pin::kindNames[2] || ! device.hasType (Tags::device) || ! device.hasProperty (Tags::numMixerOuts))
        return false;

    return (int) pin[Tags::pinNumber] >= (int) device[Tags::numMixerOuts];
}

/** Knobs and badge of the strips whose gain only the engine applies. */
juce::Colour engineOnlyColour()
{
    return Quenwave::LookAndFeel::vornelBlue;
}
} // namespace

const juce::String VerticalMixerStrip::engineVolumeTooltip (
    "This output has no hardware volume: the fader and mute act on Quenwave's audio engine only, on the level of what it "
    "plays to this output (with effects on or off).");

const juce::String VerticalMixerStrip::silentEngineTooltip (
    "This output has no hardware volume: the fader and mute act on Quenwave's audio engine only, and it is not playing "
    "this interface's audio device now.");

VerticalMixerStrip::VerticalMixerStrip()
    : leftFader ("leftFader")
    , rightFader ("rightFader")
    , leftMeter (1, false)
    , rightMeter (1, false)
    , slots (Resources::getImage ("slider_slots_zero"))
{
    const auto colour = Quenwave::LookAndFeel::textActiveColor;
    MixerHelpers::setUpLabel (nameLabel, "nameLabel", "IS2 0/1", 14.0f, juce::Justification::centredTop, colour);
    MixerHelpers::setUpLabel (dbLabelLeft, "dbLabelLeft", "-19", 13.0f, juce::Justification::centredRight, colour);
    MixerHelpers::setUpLabel (dbLabelRight, "dbLabelRight", "-19", 13.0f, juce::Justification::centredLeft, colour);
    MixerHelpers::setUpLabel (softwareBadge, "softwareBadge", "SW", 11.0f, juce::Justification::centred, colour);

    for (auto* label : { &nameLabel, &dbLabelLeft, &dbLabelRight })
        addAndMakeVisible (label);

    // Added hidden; updateVolumeKind shows it only for strips without hardware volume.
    addChildComponent (softwareBadge);

    for (auto* button : std::initializer_list<juce::Button*>{ &muteButton, &dbButton, &linkButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }

    // Starts linked; no notification is sent, so buttonClicked does not run.
    linkButton.setToggleState (true, juce::dontSendNotification);

    setUpFader (leftFader);
    setUpFader (rightFader);
    leftMeter.setName ("leftMeter");
    rightMeter.setName ("rightMeter");
    addAndMakeVisible (leftMeter);
    addAndMakeVisible (rightMeter);

    // Gain values refresh the dB labels and muted values the mute button; see valueChanged.
    for (auto* value : { &leftGain, &rightGain, &leftMuted, &rightMuted })
        value->addListener (this);

    setSize (64, 188);
}

VerticalMixerStrip::~VerticalMixerStrip()
{
    for (auto* value : { &leftGain, &rightGain, &leftMuted, &rightMuted })
        value->removeListener (this);

    leftFader.removeListener (this);
    rightFader.removeListener (this);

    for (auto* button : std::initializer_list<juce::Button*>{ &muteButton, &dbButton, &linkButton })
        button->removeListener (this);
}

void VerticalMixerStrip::setUpFader (DecibelSlider& fader)
{
    // Integer steps from -6000 to 0; a skew above 1 gives the upper part of the range more of the
    // fader's travel.
    fader.setRange (-6000.0, 0.0, 1.0);
    fader.setSliderStyle (juce::Slider::LinearVertical);
    fader.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    fader.setSkewFactor (1.65, false);
    fader.addListener (this);
    addAndMakeVisible (fader);
}

void VerticalMixerStrip::bindFader (DecibelSlider& fader, juce::Value& gain, const juce::ValueTree& pin)
{
    // Referring the fader's value moves it there without a notification; setting it first would
    // write into whatever pin the fader was bound to before.
    gain.referTo (juce::ValueTree (pin).getPropertyAsValue (Tags::gain, nullptr));
    // The fader's value now shares gain, which shares the pin property, so a fader move writes the
    // pin and a pin change moves the fader.
    fader.getValueObject().referTo (gain);
}

void VerticalMixerStrip::setPins (const juce::ValueTree& left, const juce::ValueTree& right)
{
    const auto n = MixerHelpers::stripDisplayIndex (left, "hardwareOutput", "softwareOutput");
    // With label "IS2" and n 0 the name reads "IS2 1/2": the pair's channels are counted from one.
    nameLabel.setText (left[Tags::label].toString() + " " + juce::String (n + 1) + "/" + juce::String (n + 2), juce::dontSendNotification);

    leftPin = left;
    rightPin = right;

    bindFader (leftFader, leftGain, leftPin);
    bindFader (rightFader, rightGain, rightPin);

    leftLevel.follow (leftPin);
    rightLevel.follow (rightPin);
    leftMuted.referTo (leftPin.getPropertyAsValue (Tags::muted, nullptr));
    rightMuted.referTo (rightPin.getPropertyAsValue (Tags::muted, nullptr));

    // One pin without hardware volume is enough to mark the whole strip.
    noHardwareVolume = lacksHardwareVolume (leftPin) || lacksHardwareVolume (rightPin);

    updateMuteButton();
    updateDbLabels();
    updateVolumeKind();
}

void VerticalMixerStrip::setEnginePlaysOutput (bool plays)
{
    // Unchanged input skips the update and the repaint.
    if (plays == enginePlays)
        return;

    enginePlays = plays;
    updateVolumeKind();
}

void VerticalMixerStrip::updateVolumeKind()
{
    softwareBadge.setVisible (noHardwareVolume);

    const auto tint = noHardwareVolume ? engineOnlyColour().withAlpha (0.75f) : juce::Colour();
    leftFader.setKnobTint (tint);
    rightFader.setKnobTint (tint);

    // Controls that reach neither the interface nor the engine must not look as if they did.
    const auto live = ! noHardwareVolume || enginePlays;
    // With no hardware volume and the engine not playing, live is false: every control is disabled
    // at alpha 0.4 and silentEngineTooltip is shown; a strip with hardware volume is always live,
    // with an empty tooltip.
    const auto tip = ! noHardwareVolume ? juce::String() : enginePlays ? engineVolumeTooltip
                                                                       : silentEngineTooltip;

    for (auto* control : std::initializer_list<juce::Component*>{ &leftFader, &rightFader, &muteButton, &dbButton, &linkButton })
    {
        control->setEnabled (live);
        control->setAlpha (live ? 1.0f : 0.4f);
    }

    // The tooltip window asks only the component under the mouse, not its parents.
    setTooltip (tip);

    // An empty string clears whatever an earlier call set on these children.
    for (auto* client : std::initializer_list<juce::SettableTooltipClient*>{ &nameLabel, &dbLabelLeft, &dbLabelRight, &softwareBadge, &leftFader,
                                                                             &rightFader, &muteButton, &dbButton, &linkButton })
        client->setTooltip (tip);

    repaint();
}

void VerticalMixerStrip::updateDbLabels()
{
    // The labels read the faders, which already mirror the pins' gain through the bound Values.
    dbLabelLeft.setText (MixerHelpers::gainText (leftFader.getValue()), juce::dontSendNotification);
    dbLabelRight.setText (MixerHelpers::gainText (rightFader.getValue()), juce::dontSendNotification);
}

void VerticalMixerStrip::updateMuteButton()
{
    const auto isMuted = [] (const juce::ValueTree& pin)
    { return (bool) pin.getProperty (Tags::muted, false); };
    // The button shows muted only when both pins are muted; a pin without a muted property counts
    // as unmuted.
    muteButton.setToggleState (isMuted (leftPin) && isMuted (rightPin), juce::dontSendNotification);
}

void VerticalMixerStrip::sliderValueChanged (juce::Slider* slider)
{
    if (linkButton.getToggleState())
    {
        // Copying without notification keeps sliderValueChanged from running again for the other
        // fader; the value still reaches that fader's pin through its bound Value.
        auto& other = slider == &leftFader ? rightFader : leftFader;
        other.setValue (slider->getValue(), juce::dontSendNotification);
    }

    updateDbLabels();
}

void VerticalMixerStrip::buttonClicked (juce::Button* button)
{
    if (button == &muteButton)
    {
        // The state is flipped here and written to both pins, so both end up with the same muted
        // flag whatever they held before.
        const auto muted = ! muteButton.getToggleState();
        muteButton.setToggleState (muted, juce::dontSendNotification);
        leftPin.setProperty (Tags::muted, muted, nullptr);
        rightPin.setProperty (Tags::muted, muted, nullptr);
    }
    else if (button == &dbButton)
    {
        leftFader.setValue (0.0, juce::sendNotificationAsync);
        rightFader.setValue (0.0, juce::sendNotificationAsync);
        // The labels are set at once rather than waiting for the asynchronous sliderValueChanged.
        dbLabelLeft.setText ("0", juce::dontSendNotification);
        dbLabelRight.setText ("0", juce::dontSendNotification);
    }
    else if (button == &linkButton)
    {
        const auto linked = ! linkButton.getToggleState();
        linkButton.setToggleState (linked, juce::dontSendNotification);

        const auto a = leftFader.getValue(), b = rightFader.getValue();

        if (linked && ! juce::approximatelyEqual (a, b))
        {
            const auto smaller = juce::jmin (a, b), larger = juce::jmax (a, b);
            // Linking two faders that differ moves the left one to their midpoint, so -2000 and
            // -1000 give -1500; its asynchronous notification then copies that value to the right
            // fader, because the strip is linked by then.
            leftFader.setValue (smaller + (larger - smaller) * 0.5, juce::sendNotificationAsync);
        }
    }
}

void VerticalMixerStrip::valueChanged (juce::Value& value)
{
    // Four Values share this listener, so the source tells which one fired; anything other than a
    // gain is a muted flag.
    if (value.refersToSameSourceAs (leftGain) || value.refersToSameSourceAs (rightGain))
    {
        // A gain set from outside (a recall, an import, another project) has moved the fader
        // already; the labels must say what the interface now has.
        updateDbLabels();
    }
    else
    {
        updateMuteButton();
    }
}

void VerticalMixerStrip::paint (juce::Graphics& g)
{
    if (softwareBadge.isVisible())
    {
        g.setColour (engineOnlyColour());
        g.fillRoundedRectangle (softwareBadge.getBounds().toFloat(), 3.0f);
    }

    if (! slots.isValid())
        return;

    // The image is drawn at half its size and centred: a 40-pixel-wide image on a 64-wide strip
    // lands 20 wide at x 22, its top one pixel below the left meter's.
    g.drawImage (slots, getWidth() / 2 - slots.getWidth() / 4, leftMeter.getY() + 1, slots.getWidth() / 2, slots.getHeight() / 2,
                 0, 0, slots.getWidth(), slots.getHeight());
}

void VerticalMixerStrip::resized()
{
    // Everything is placed around the horizontal centre; on the default 64-wide strip cx is 32, so
    // the left meter starts at x 0 and the right meter ends at 64.
    const auto cx = getWidth() / 2;
    dbLabelLeft.setBounds (cx - 48, 0, 29, 16);
    dbLabelRight.setBounds (cx + 16, 0, 29, 16);
    softwareBadge.setBounds (cx - 12, 1, 24, 13);
    leftMeter.setBounds (cx - 32, 15, 14, 136);
    leftFader.setBounds (cx - 17, 15, 14, 139);
    rightFader.setBounds (cx + 5, 15, 14, 139);
    rightMeter.setBounds (cx + 18, 15, 14, 136);
    linkButton.setBounds (cx - 32, 154, 64, 18);
    dbButton.setBounds (cx - 32, 173, 27, 18);
    muteButton.setBounds (cx + 5, 173, 27, 18);
    nameLabel.setBounds (cx - 32, 193, 64, 16);
}
