#pragma once

#include "gui/look/TableBase.h"
#include "gui/look/TableModelBase.h"
#include "model/Driver.h"

/** The driver's status counters, one row per child of its "errors" tree: label, value and
    description.
*/
class StatusInfoTable : public TableBase, private TableModelBase
{
public:
    StatusInfoTable();
    ~StatusInfoTable() override;

    /** Shows the counters of this driver as they are now. */
    void update (const Driver& driver);

    /** The text of a cell: column 1 the label, 2 the value, 3 the description. */
    juce::String getCellText (int row, int column) const;

    int getNumRows() override;
    void paintCell (juce::Graphics&, int rowNumber, int columnId, int width, int height, bool rowIsSelected) override;

private:
    juce::ValueTree errors;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatusInfoTable)
};
