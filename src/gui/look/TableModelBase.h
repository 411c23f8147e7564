#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The base of the program's table models. Rows are separated by a thin line under each row;
    selection is not shown by the row background.
*/
class TableModelBase : public juce::TableListBoxModel
{
public:
    TableModelBase();
    ~TableModelBase() override;

    void paintRowBackground (juce::Graphics&, int rowNumber, int width, int height, bool rowIsSelected) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableModelBase)
};
