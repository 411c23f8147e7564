#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The known plug-in list's scanner: it hands each file to a scanner child process (the program
    started again with the scanner argument, see PluginScanWorker), so that a plug-in that crashes
    or hangs while being scanned takes down only the child. Such a file is reported as failed
    (the list puts it on its failed files) and the next file gets a new child. A child that does
    not answer within the time-out is ended.

    Files are scanned on the caller's thread, which waits for the child's answer; a scan run by a
    thread-pool job stops waiting when the job is told to stop.
*/
class OutOfProcessScanner : public juce::KnownPluginList::CustomScanner
{
public:
    /** Long enough for a plug-in that checks its licence or builds its tables when it starts;
        short enough that one hung plug-in does not hold a whole scan for long. A file put on the
        failed list by it is scanned again once its row is removed.
    */
    static constexpr int defaultTimeoutMs = 8000;

    struct Options
    {
        /** The program that understands the scanner argument. */
        juce::File executable = juce::File::getSpecialLocation (juce::File::currentExecutableFile);

        /** How long one file may take before its child is ended and the file counts as failed. */
        int timeoutMs = defaultTimeoutMs;

        /** The folders last searched for a format: the child loads plug-ins known by an identifier
            that is not a file (LV2 URIs) from them. Without it, the format's default folders.
        */
        std::function<juce::FileSearchPath (juce::AudioPluginFormat&)> searchPathFor;
    };

    explicit OutOfProcessScanner (Options options);
    ~OutOfProcessScanner() override;

    /** Makes every later scan of the list run out of process. The folders are those that a
        scanner last remembered in the properties file ("lastPluginScanPath_" and the format's
        name), when one is given.
    */
    static void install (juce::KnownPluginList& list, juce::PropertiesFile* properties, Options options);
    static void install (juce::KnownPluginList& list, juce::PropertiesFile* properties);

    bool findPluginTypesFor (juce::AudioPluginFormat& format, juce::OwnedArray<juce::PluginDescription>& result,
                             const juce::String& fileOrIdentifier) override;
    void scanFinished() override;

    /** The number of child processes started so far (each crash or hang costs one). */
    int getNumChildrenStarted() const noexcept { return childrenStarted; }

private:
    class Child;

    bool scanInProcess (juce::AudioPluginFormat& format, juce::OwnedArray<juce::PluginDescription>& result,
                        const juce::String& fileOrIdentifier);

    Options options;
    juce::CriticalSection childLock;
    std::unique_ptr<Child> child;
    std::atomic<int> childrenStarted{ 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutOfProcessScanner)
};
