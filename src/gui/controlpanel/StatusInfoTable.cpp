/*
 * Shows one row per child of the driver's "errors" tree. update takes that child tree and
 * refreshes the table, and each cell reads one property of its row's child.
 */
#include "gui/controlpanel/StatusInfoTable.h"

#include "gui/look/Resources.h"
#include "gui/look/ViewHelpers.h"
#include "model/Tags.h"

StatusInfoTable::StatusInfoTable()
    : TableBase ("statusInfoTable")
{
    // The table is its own model, through the private TableModelBase base.
    setModel (this);
    auto& header = getHeader();
    // Column ids 1 to 3 are the indices getCellText uses, minus one, into its property array.
    header.addColumn ("Counter", 1, 144, 30);
    header.addColumn ("Value", 2, 60, 30);
    header.addColumn ("Description", 3, 120, 30);
}

StatusInfoTable::~StatusInfoTable() = default;

void StatusInfoTable::update (const Driver& driver)
{
    errors = driver.node().getChildWithName (Tags::errors);
    updateContent();
    repaint();
}

juce::String StatusInfoTable::getCellText (int row, int column) const
{
    static const juce::Identifier properties[] = { Tags::label, Tags::value, Tags::description };
    // A row past the end gives an invalid tree, which has no properties and so shows "no text".
    const auto counter = errors.getChild (row);

    // The range check comes first, so the property array is never indexed outside 0 to 2.
    if (column < 1 || column > 3 || ! counter.hasProperty (properties[column - 1]))
        return "no text";

    return counter[properties[column - 1]].toString();
}

int StatusInfoTable::getNumRows()
{
    return errors.getNumChildren();
}

void StatusInfoTable::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    g.setFont (Resources::getNormalFont());
    ViewHelpers::drawBasicTableCell (g, getCellText (row, column), width, height, 10, juce::Justification::centredLeft);
}
