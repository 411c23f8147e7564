#pragma once

#include "gui/controlpanel/AsioTableMixin.h"
#include "gui/look/TableBase.h"

/** The ASIO outputs of the current driver's interfaces. */
class ASIOOutTable : public TableBase, public AsioTableMixin
{
public:
    ASIOOutTable();
    ~ASIOOutTable() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ASIOOutTable)
};
