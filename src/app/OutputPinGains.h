#pragma once

#include <juce_data_structures/juce_data_structures.h>

class Device;
class EffectsRack;

/** Puts the output pins' "gain" and "muted" on the audio output node's input channels, where the
    audio thread applies them. The node is the rack's live one: after the graph was rebuilt or a
    device restarted, applying the device again puts every setting back. Message thread only.
*/
class OutputPinGains
{
public:
    explicit OutputPinGains (const EffectsRack& rack);

    /** Applies one property of one pin; anything but the "gain" or "muted" of an output pin of a
        device is ignored, and so is everything while there is no audio output node.
    */
    void apply (const juce::ValueTree& pin, const juce::Identifier& property) const;

    /** Applies the gain and the mute of every pin of the device. */
    void applyAll (const Device& device) const;

    /** A pin's gain as a linear factor, silent at or below the floor. */
    static float linearGain (const juce::ValueTree& pin, float floorDecibels);

private:
    const EffectsRack& rack;

    JUCE_DECLARE_NON_COPYABLE (OutputPinGains)
};
