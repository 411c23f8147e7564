/*
 * Mirrors one pin tree's level property onto a meter, moving its listener to each new pin that
 * follow is given.
 */
#include "gui/mixer/PinLevelFollower.h"

#include "gui/mixer/MixerHelpers.h"
#include "model/Tags.h"

PinLevelFollower::PinLevelFollower (AudioMeterComponent& m)
    : meter (m)
{
}

PinLevelFollower::~PinLevelFollower()
{
    pin.removeListener (this);
}

void PinLevelFollower::follow (const juce::ValueTree& newPin)
{
    // Detach first, so the previous pin stops driving this meter.
    pin.removeListener (this);
    pin = newPin;
    pin.addListener (this);
    MixerHelpers::showLevel (meter, pin[Tags::level]);
}

void PinLevelFollower::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Listeners also hear changes in subtrees; only the pin itself counts.
    if (property == Tags::level && tree == pin)
        MixerHelpers::showLevel (meter, tree[Tags::level]);
}
