#pragma once

#include <juce_core/juce_core.h>

/** A version service on a free local port, on a thread of its own: every request gets the
    answer set last (a 200 with that body), or, once told to be silent, an open connection that
    never hears a word. Set QUENWAVE_UPDATE_HOST to getHost() to point the program at it.
*/
class LocalVersionService : private juce::Thread
{
public:
    LocalVersionService()
        : juce::Thread ("LocalVersionService")
    {
        if (listener.createListener (0, "127.0.0.1"))
            startThread();
    }

    ~LocalVersionService() override
    {
        signalThreadShouldExit();
        listener.close();
        stopThread (5000);
    }

    juce::String getHost() const { return "127.0.0.1:" + juce::String (listener.getBoundPort()); }

    /** Answers every request with this body, after a pause of its own if asked. */
    void answerWith (const juce::String& body, int delayMs = 0)
    {
        const juce::ScopedLock lock (stateLock);
        answer = body;
        silent = false;
        answerDelayMs = delayMs;
    }

    void staySilent()
    {
        const juce::ScopedLock lock (stateLock);
        silent = true;
    }

    int getRequestCount() const { return requests.load(); }

private:
    void run() override
    {
        while (! threadShouldExit())
        {
            std::unique_ptr<juce::StreamingSocket> connection (listener.waitForNextConnection());

            if (connection == nullptr)
                continue;

            ++requests;
            juce::String body;
            bool stayQuiet = false;
            int delayMs = 0;

            {
                const juce::ScopedLock lock (stateLock);
                body = answer;
                stayQuiet = silent;
                delayMs = answerDelayMs;
            }

            // The request is read, whatever it says: there is one file here.
            char buffer[4096];
            connection->waitUntilReady (true, 2000);
            connection->read (buffer, (int) sizeof (buffer), false);

            if (stayQuiet)
            {
                heldOpen.push_back (std::move (connection));
                continue;
            }

            if (delayMs > 0)
                wait (delayMs);

            const auto bytes = body.toStdString();
            const auto response = "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + juce::String ((int) bytes.size()) + "\r\nConnection: close\r\n\r\n" + body;
            connection->write (response.toRawUTF8(), (int) response.getNumBytesAsUTF8());
        }
    }

    juce::StreamingSocket listener;
    juce::CriticalSection stateLock;
    juce::String answer;
    bool silent = false;
    int answerDelayMs = 0;
    std::atomic<int> requests{ 0 };
    std::vector<std::unique_ptr<juce::StreamingSocket>> heldOpen;
};
