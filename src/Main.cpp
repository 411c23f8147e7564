#include "app/QuenwaveApplication.h"
#include "engine/plugins/PluginScanWorker.h"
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

JUCE_CREATE_APPLICATION_DEFINE (QuenwaveProgram)

int main (int argc, char* argv[])
{
    // Started again as a plug-in scanner child: nothing of the application may start, neither a
    // window nor the settings, the single-instance check or USB.
    juce::StringArray arguments (argv + 1, argc - 1);

    if (const auto commandLine = arguments.joinIntoString (" "); PluginScanWorker::isWorkerCommandLine (commandLine))
        return PluginScanWorker::runChildProcess (commandLine);

    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
