/*
 * Gives the table its own member look and rows 26 high, and detaches the look before the member is
 * destroyed.
 */
#include "gui/look/TableBase.h"

TableBase::TableBase (const juce::String& componentName, juce::TableListBoxModel* model)
    : juce::TableListBox (componentName, model)
{
    setLookAndFeel (&tableLook);
    setRowHeight (26);
}

TableBase::~TableBase()
{
    setLookAndFeel (nullptr);
}
