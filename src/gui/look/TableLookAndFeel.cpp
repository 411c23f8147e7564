/*
 * Sets the list background to a colour with zero alpha.
 */
#include "gui/look/TableLookAndFeel.h"

TableLookAndFeel::TableLookAndFeel()
{
    setColour (juce::ListBox::backgroundColourId, juce::Colour (0x00ffffff));
}

TableLookAndFeel::~TableLookAndFeel() = default;
