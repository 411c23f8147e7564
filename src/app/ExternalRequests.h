#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** Requests that reach the running program from outside it: a second launch of the program, and
    the termination signals (SIGTERM, SIGINT). Both arrive on the message thread.

    The framework finds a running copy by its lock, but on Linux it cannot tell that copy
    anything; a second launch therefore writes its command line into a FIFO that the first copy
    listens to. The listening thread sleeps in poll() until something arrives.
*/
class ExternalRequests : private juce::Thread
{
public:
    /** Starts listening. A FIFO path that is already served by another copy is left alone. */
    ExternalRequests (std::function<void (const juce::String& commandLine)> onAnotherInstance,
                      std::function<void()> onTerminate);
    ~ExternalRequests() override;

    /** Tells the running copy that another one was started; false if nobody listens. */
    static bool notifyRunningInstance (const juce::String& commandLine);

    /** Where the running copy listens: private to the user, beside their home. */
    static juce::File getChannelFile();

private:
    void run() override;
    void handleRequests (int fifo);

    std::function<void (const juce::String&)> onAnotherInstance;
    std::function<void()> onTerminate;
    int wakePipe[2] = { -1, -1 };
    juce::File channel;

    JUCE_DECLARE_NON_COPYABLE (ExternalRequests)
};
