#pragma once

#include "gui/look/LookAndFeel.h"

/** The look of the program's tables: the program's look over a see-through list background. */
class TableLookAndFeel : public Quenwave::LookAndFeel
{
public:
    TableLookAndFeel();
    ~TableLookAndFeel() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableLookAndFeel)
};
