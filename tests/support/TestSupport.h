#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

namespace qwtest
{
/** A folder that exists for the lifetime of the object and is deleted with everything in it. */
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();

    const juce::File& getFolder() const noexcept { return folder; }
    juce::File getChildFile (const juce::String& relativePath) const { return folder.getChildFile (relativePath); }

private:
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TemporaryFolder)
};

/** Runs the message loop until the predicate holds or the time is up; returns the predicate's last answer.
    Tests run on the message thread, so anything posted with callAsync, timers and
    asynchronous updaters are delivered while this runs.
*/
bool runMessageLoopUntil (const std::function<bool()>& predicate, int timeoutMs = 5000);

/** Runs the message loop for the given time. */
void runMessageLoopFor (int milliseconds);

/** The frames per second of wall time at which a running audio device asks for frames, as
    counted by its callback into the given counter. A loaded machine (sanitizers, a parallel
    build) makes a device drop whole periods now and then, so it measures up to five windows
    of a second and gives the one nearest the rate expected: a device timed at another rate
    stays far from it in every window.
*/
double measureFrameRate (const std::atomic<juce::int64>& framesCounted, double expectedRate);

/** The source tree and the build tree of the project (for fixtures and built tools). */
juce::File getSourceFolder();
juce::File getBinaryFolder();

/** The version the build gives the program (the project's), to check what the program says against. */
juce::String getProjectVersion();
} // namespace qwtest
