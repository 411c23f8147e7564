#pragma once

#include "gui/mixer/QuadrantLayout.h"

/** The mixer page's layout: a 230-pixel column for the input strips and a 238-pixel row for the
    output strips, the grid in the corner between them.
*/
class MixerQuadrants : public Vornel::QuadrantLayout
{
public:
    static constexpr int inputColumnWidth = 230;
    static constexpr int outputRowHeight = 238;

    MixerQuadrants();
    ~MixerQuadrants() override;

    void updateCenter() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerQuadrants)
};
