#include "app/QuenwaveApplication.h"
#include "gui/controlpanel/ControlPanelWindowFactory.h"

/** The program: the application with its windows. */
class QuenwaveProgram : public QuenwaveApplication
{
public:
    QuenwaveProgram()
        : QuenwaveApplication (std::make_unique<ControlPanelWindowFactory>())
    {
    }
};

START_JUCE_APPLICATION (QuenwaveProgram)
