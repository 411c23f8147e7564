/*
 * Shows the toggle and re-centres it at its own size whenever the cell resizes.
 */
#include "gui/look/ToggleTableCell.h"

ToggleTableCell::ToggleTableCell()
{
    addAndMakeVisible (toggle);
}

ToggleTableCell::~ToggleTableCell() = default;

void ToggleTableCell::resized()
{
    toggle.setCentrePosition (getLocalBounds().getCentre());
}
