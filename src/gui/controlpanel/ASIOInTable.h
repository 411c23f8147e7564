#pragma once

#include "gui/controlpanel/AsioTableMixin.h"
#include "gui/look/TableBase.h"

/** The ASIO inputs of the current driver's interfaces. */
class ASIOInTable : public TableBase, public AsioTableMixin
{
public:
    ASIOInTable();
    ~ASIOInTable() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ASIOInTable)
};
