#pragma once

#include "gui/mixer/MixerStripContainer.h"

/** The mixer page's bottom right: the output strips, side by side, scrolling with the grid's
    columns. It keeps the strips' link states in the page's saved state.
*/
class HardwareOutputsQuadrant : public juce::Component
{
public:
    HardwareOutputsQuadrant();
    ~HardwareOutputsQuadrant() override;

    MixerStripContainer& getStripContainer() noexcept { return channelStrips; }

    /** Rewrites the "strips" child of the page's state: one "strip" per output strip, in order,
        with "linked".
    */
    void saveStripStates (juce::ValueTree& mixerState);

    /** Sets the link of strip i from child i of "strips"; extra children are ignored. */
    void restoreStripStates (const juce::ValueTree& mixerState);

    void resized() override;

private:
    MixerStripContainer channelStrips;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HardwareOutputsQuadrant)
};
