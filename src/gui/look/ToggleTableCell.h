#pragma once

#include "gui/look/GridToggleButton.h"

/** A table cell holding one crosspoint toggle, at its own size in the centre of the cell. */
class ToggleTableCell : public juce::Component
{
public:
    ToggleTableCell();
    ~ToggleTableCell() override;

    GridToggleButton& getToggleButton() noexcept { return toggle; }

    void resized() override;

private:
    GridToggleButton toggle{ "gridToggleButton" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleTableCell)
};
