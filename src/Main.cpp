#include "app/QuenwaveApplication.h"
#include "engine/plugins/PluginScanWorker.h"
#include "gui/controlpanel/ControlPanelWindowFactory.h"

#include <cstdio>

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

    // Answered on the terminal, before any window, lock or device.
    if (arguments.contains ("--version"))
    {
        std::printf ("Quenwave %s\n", QuenwaveApplication::getVersion().toRawUTF8());
        return 0;
    }

    if (arguments.contains ("--help") || arguments.contains ("-h"))
    {
        std::printf ("usage: quenwave [--help] [--version]\n\n"
                     "The control panel and plug-in host of Orvisk's USB audio interfaces. Started without\n"
                     "arguments, it opens the control panel (or brings a running copy forward).\n\n"
                     "  --help     this text\n"
                     "  --version  the program's version\n");
        return 0;
    }

    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
