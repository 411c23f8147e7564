#pragma once

#include "gui/look/TableLookAndFeel.h"

/** The base of the program's tables: a table list box in the table look, rows 26 high. */
class TableBase : public juce::TableListBox
{
public:
    explicit TableBase (const juce::String& componentName = {}, juce::TableListBoxModel* model = nullptr);
    ~TableBase() override;

private:
    TableLookAndFeel tableLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableBase)
};
