#pragma once

#include "gui/mixer/MixerStripContainer.h"

/** The mixer page's top left: the input strips, stacked, scrolling with the grid's rows. */
class HardwareInputsQuadrant : public juce::Component
{
public:
    HardwareInputsQuadrant();
    ~HardwareInputsQuadrant() override;

    MixerStripContainer& getStripContainer() noexcept { return channelStrips; }

    void resized() override;

private:
    MixerStripContainer channelStrips;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HardwareInputsQuadrant)
};
