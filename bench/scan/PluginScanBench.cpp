// Wall time of a scan, out of process, of every LV2 plug-in installed on the machine and of the
// project's test plug-ins (LV2 and VST3, the crashing and the hanging one among them).
//   plugin_scan TESTPLUGINS_FOLDER [TIMEOUT_MS [CHILD_PROGRAM]]
// The program is its own scanner child, as the application is, unless another program that
// understands the scanner argument (the application) is named.

#include "engine/plugins/OutOfProcessScanner.h"
#include "engine/plugins/PluginScanWorker.h"

#include <iostream>

namespace
{
// Holds the types one format's scan added to the list and the wall seconds that scan took.
struct FormatResult
{
    int found = 0;
    double seconds = 0;
};

FormatResult scan (juce::KnownPluginList& list, juce::AudioPluginFormat& format, const juce::FileSearchPath& folders, const juce::File& pedal)
{
    // Counting the difference excludes types that an earlier scan already put in the shared list.
    const auto before = list.getNumTypes();
    const auto start = juce::Time::getMillisecondCounterHiRes();
    {
        // The scan searches recursively, uses the pedal file, and leaves out plug-ins that need
        // asynchronous instantiation; the inner block destroys the scanner before the end time is
        // taken, so the figure includes its teardown.
        juce::PluginDirectoryScanner scanner (list, format, folders, true, pedal, false);
        juce::String name;

        // true skips files already in the list; the loop runs until the scanner reports that no
        // files are left.
        while (scanner.scanNextFile (true, name))
        {
        }
    }

    return { list.getNumTypes() - before, (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0 };
}
} // namespace

int main (int argc, char* argv[])
{
    // The program name is left out, so arguments[0] is the test plug-in folder.
    const juce::StringArray arguments (argv + 1, argc - 1);
    const auto commandLine = arguments.joinIntoString (" ");

    // This check comes before the usage check and the framework initialiser, so a child started
    // with the scanner argument only runs the worker and returns its result.
    if (PluginScanWorker::isWorkerCommandLine (commandLine))
        return PluginScanWorker::runChildProcess (commandLine);

    if (arguments.isEmpty())
    {
        std::cerr << "usage: plugin_scan TESTPLUGINS_FOLDER [TIMEOUT_MS [CHILD_PROGRAM]]\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::File testPlugins (juce::File::getCurrentWorkingDirectory().getChildFile (arguments[0]));
    const auto pedal = juce::File::createTempFile (".pedal");

    OutOfProcessScanner::Options options;
    // A timeout argument that is not a number gives 0 from getIntValue.
    options.timeoutMs = arguments.size() > 1 ? arguments[1].getIntValue() : OutOfProcessScanner::defaultTimeoutMs;

    if (arguments.size() > 2)
        options.executable = juce::File::getCurrentWorkingDirectory().getChildFile (arguments[2]);

    juce::LV2PluginFormat lv2;
    juce::VST3PluginFormat vst3;
    auto lv2Folders = lv2.getDefaultLocationsToSearch();
    lv2Folders.add (testPlugins.getChildFile ("LV2"));
    const juce::FileSearchPath vst3Folders (testPlugins.getChildFile ("VST3").getFullPathName());

    // The folders are chosen by the identity of the format object, so any format other than lv2
    // gets the VST3 folders; the lambda captures by reference, so the folder lists must outlive
    // the scans.
    options.searchPathFor = [&] (juce::AudioPluginFormat& format)
    { return &format == &lv2 ? lv2Folders : vst3Folders; };

    juce::KnownPluginList list;
    auto scanner = std::make_unique<OutOfProcessScanner> (options);
    // The reference is taken before ownership moves into the list, so the count of children
    // started can still be read afterwards.
    auto& outOfProcess = *scanner;
    list.setCustomScanner (std::move (scanner));

    const auto start = juce::Time::getMillisecondCounterHiRes();
    // LV2 is scanned before VST3, into the same list, and the pedal file is shared by both scans.
    const auto lv2Result = scan (list, lv2, lv2Folders, pedal);
    const auto vst3Result = scan (list, vst3, vst3Folders, pedal);
    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

    std::cout << "scanner child:       " << options.executable.getFileName() << "\n"
              << "time-out per file:   " << options.timeoutMs << " ms\n"
              << "LV2:                 " << lv2Result.found << " found in " << lv2Result.seconds << " s\n"
              << "VST3:                " << vst3Result.found << " found in " << vst3Result.seconds << " s\n"
              << "wall time:           " << seconds << " s\n"
              << "found:               " << list.getNumTypes() << "\n"
              << "failed:              " << list.getBlacklistedFiles().size() << " (" << list.getBlacklistedFiles().joinIntoString (", ") << ")\n"
              << "children started:    " << outOfProcess.getNumChildrenStarted() << "\n"
              << "program alive:       yes\n";

    pedal.deleteFile();
    return 0;
}
