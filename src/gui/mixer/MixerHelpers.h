#pragma once

#include "gui/mixer/MixerStripContainer.h"

class AudioMeterComponent;

/** What the mixer's strips, grid, popup and details corner share. */
namespace MixerHelpers
{
/** A new output strip for orientation 0, a new input strip for 1, null otherwise. */
std::unique_ptr<juce::Component> createMixerStrip (MixerStripContainer::MeterOrientation orientation);

/** The nearest whole number; an exact half goes to the even neighbour (-12.5 gives -12). */
int roundHalfToEven (double value) noexcept;

/** A gain in hundredths of a decibel as whole decibels, without a unit: -1251 reads "-13". */
juce::String gainText (double hundredthsOfADecibel);

/** The number a strip counts its pair from (the strip shows it + 1 and + 2): an SPDIF pin of the
    strip's hardware kind counts from 0, a software pin past the first six from 0 again, any
    other pin from its own number.
*/
int stripDisplayIndex (const juce::ValueTree& leftPin, const juce::String& hardwareKind, const juce::String& softwareKind);

/** Shows a pin's new level on a one-channel meter: the bar repaints when its length moved and
    the page it is on is on screen.
*/
void showLevel (AudioMeterComponent& meter, const juce::var& level);

/** A read-only label as the mixer's views make them: named, with its first text, a plain font of
    that height, the justification and the text colour; its editor black on transparent.
*/
void setUpLabel (juce::Label& label, const juce::String& name, const juce::String& text, float fontHeight,
                 juce::Justification justification, juce::Colour textColour);
} // namespace MixerHelpers
