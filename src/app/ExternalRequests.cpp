/*
 * Wakes the program on outside requests through one listening thread that sleeps in poll() on a
 * self-pipe and on a per-user FIFO. The termination handler and the destructor both write single
 * bytes into the pipe: a 't' posts onTerminate to the message thread, while any other byte only
 * wakes the loop so it can see it should exit. Each read from the FIFO becomes one command line
 * posted to onAnotherInstance. The constructor needs its order: pipe, then handlers, then FIFO,
 * then thread.
 */
#include "app/ExternalRequests.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Written by the signal handler, which may do nothing but write(2).
int signalPipeWriteEnd = -1;

void handleTerminationSignal (int)
{
    if (signalPipeWriteEnd >= 0)
    {
        const char byte = 't';
        [[maybe_unused]] const auto written = ::write (signalPipeWriteEnd, &byte, 1);
    }
}
} // namespace

juce::File ExternalRequests::getChannelFile()
{
    // The file name carries the numeric user id, so each user gets their own FIFO.
    return juce::File ("~").getChildFile (".Quenwave-" + juce::String ((int) ::getuid()) + ".wake");
}

ExternalRequests::ExternalRequests (std::function<void (const juce::String&)> anotherInstance,
                                    std::function<void()> terminate)
    : juce::Thread ("External requests")
    , onAnotherInstance (std::move (anotherInstance))
    , onTerminate (std::move (terminate))
    , channel (getChannelFile())
{
    // When the pipe cannot be made, no handler, FIFO or thread is set up and both ends stay -1.
    if (::pipe2 (wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    // Set before the handlers are installed, so a signal that arrives at once already finds the
    // pipe.
    signalPipeWriteEnd = wakePipe[1];

    struct sigaction action
    {
    };
    action.sa_handler = handleTerminationSignal;
    sigemptyset (&action.sa_mask);
    ::sigaction (SIGTERM, &action, nullptr);
    ::sigaction (SIGINT, &action, nullptr);

    // We hold the framework's instance lock, so a FIFO left by a copy that crashed is stale.
    ::unlink (channel.getFullPathName().toRawUTF8());
    ::mkfifo (channel.getFullPathName().toRawUTF8(), 0600);

    startThread();
}

ExternalRequests::~ExternalRequests()
{
    signalThreadShouldExit();

    if (wakePipe[1] >= 0)
    {
        const char byte = 'x';
        // Any byte but 't' only wakes poll(), after which the loop sees threadShouldExit and ends.
        [[maybe_unused]] const auto written = ::write (wakePipe[1], &byte, 1);
    }

    // The thread stops before the handlers are reset and the pipe is closed, so it never polls a
    // closed descriptor.
    stopThread (2000);

    struct sigaction action
    {
    };
    action.sa_handler = SIG_DFL;
    sigemptyset (&action.sa_mask);
    ::sigaction (SIGTERM, &action, nullptr);
    ::sigaction (SIGINT, &action, nullptr);
    signalPipeWriteEnd = -1;

    for (auto& fd : wakePipe)
        if (fd >= 0)
            ::close (fd);

    ::unlink (channel.getFullPathName().toRawUTF8());
}

bool ExternalRequests::notifyRunningInstance (const juce::String& commandLine)
{
    // O_NONBLOCK makes the open fail at once (ENXIO) when no copy is reading.
    const auto fd = ::open (getChannelFile().getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);

    if (fd < 0)
        return false;

    const auto message = commandLine + "\n";
    // A single write; the result counts as success unless write itself failed.
    const auto ok = ::write (fd, message.toRawUTF8(), message.getNumBytesAsUTF8()) >= 0;
    ::close (fd);
    return ok;
}

void ExternalRequests::run()
{
    // Opened read-write so that the FIFO never reports end-of-file between two writers.
    const auto fifo = ::open (channel.getFullPathName().toRawUTF8(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    handleRequests (fifo);

    if (fifo >= 0)
        ::close (fifo);
}

void ExternalRequests::handleRequests (int fifo)
{
    while (! threadShouldExit())
    {
        pollfd fds[2] = { { wakePipe[0], POLLIN, 0 }, { fifo, POLLIN, 0 } };

        // Without a FIFO only the wake pipe is watched; a failed poll, such as one interrupted by
        // a signal, just polls again.
        if (::poll (fds, fifo >= 0 ? 2 : 1, -1) < 0)
            continue;

        if ((fds[0].revents & POLLIN) != 0)
        {
            char bytes[16];
            const auto n = ::read (wakePipe[0], bytes, sizeof (bytes));

            // Each 't' read posts one termination, so two signals post it twice.
            for (ssize_t i = 0; i < n; ++i)
                if (bytes[i] == 't')
                    juce::MessageManager::callAsync (onTerminate);
        }

        if (fifo >= 0 && (fds[1].revents & POLLIN) != 0)
        {
            char buffer[4096];
            const auto n = ::read (fifo, buffer, sizeof (buffer));

            if (n > 0)
            {
                const auto commandLine = juce::String::fromUTF8 (buffer, (int) n).trim();
                // The callback is copied into the posted lambda so that it never refers back to
                // this object, which may be gone by the time the message thread runs it.
                auto callback = onAnotherInstance;
                juce::MessageManager::callAsync ([callback, commandLine]
                                                 { callback (commandLine); });
            }
        }
    }
}
