#include "gui/look/TableModelBase.h"

TableModelBase::TableModelBase() = default;
TableModelBase::~TableModelBase() = default;

void TableModelBase::paintRowBackground (juce::Graphics& g, int, int width, int height, bool)
{
    // Centred on the row's bottom edge: half of the line falls inside the row.
    g.setColour (juce::Colour (0xff4d4d4d));
    g.drawLine (0.0f, (float) height, (float) width, (float) height, 1.0f);
}
