/*
 * Makes the outputs table its own model, with ASIO columns headed "Devices".
 */
#include "gui/controlpanel/ASIOOutTable.h"

ASIOOutTable::ASIOOutTable()
{
    setModel (this);
    addAsioColumns (getHeader(), "Devices");
}

ASIOOutTable::~ASIOOutTable() = default;
