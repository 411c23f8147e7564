#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

/** The scanner child process: the program started again with the scanner argument. It loads one
    plug-in file at a time for the OutOfProcessScanner that started it and sends back what it
    found, so that a plug-in that crashes or hangs while being scanned takes down only this process.

    Messages are XML text: the worker says hello with its process id when the coordinator starts
    it, then answers every <scan format="..." identifier="..." path="..."/> with a <found>
    element holding the descriptions.
*/
class PluginScanWorker : public juce::ChildProcessWorker
{
public:
    /** The unique id in the scanner argument, "--quenwave-plugin-scanner:<pipe>". */
    static const char* const commandLineId;

    /** The coordinator's and the worker's ping time-out: a process whose peer stays silent that
        long ends.
    */
    static constexpr int connectionTimeoutMs = 5000;

    /** True when the command line asks for a scanner child: nothing else may start then. */
    static bool isWorkerCommandLine (const juce::String& commandLine);

    /** The whole life of a scanner child: it connects to the coordinator named in the command
        line and answers its requests until the coordinator goes. Returns the process's exit code.
    */
    static int runChildProcess (const juce::String& commandLine);

    PluginScanWorker();
    ~PluginScanWorker() override;

    /** Called when the coordinator is gone (on any thread). */
    std::function<void()> onCoordinatorGone;

    void handleConnectionMade() override;
    void handleConnectionLost() override;
    void handleMessageFromCoordinator (const juce::MemoryBlock& message) override;

private:
    void scan (const juce::XmlElement& request);
    juce::AudioPluginFormat* findFormat (const juce::String& name);

    std::unique_ptr<juce::AudioPluginFormatManager> formats;
    juce::StringPairArray loadedPaths;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PluginScanWorker)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginScanWorker)
};
