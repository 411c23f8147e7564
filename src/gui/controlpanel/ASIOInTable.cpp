/*
 * Makes the inputs table its own model, with ASIO columns headed "Device".
 */
#include "gui/controlpanel/ASIOInTable.h"

ASIOInTable::ASIOInTable()
{
    setModel (this);
    addAsioColumns (getHeader(), "Device");
}

ASIOInTable::~ASIOInTable() = default;
