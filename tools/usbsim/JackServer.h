#pragma once

#include <string>
#include <sys/types.h>

/** The simulator's own JACK server: a dummy backend, so the audio devices of the emulated
    interfaces have real, timed periods without any sound hardware.

    jackd aborts under umockdev's preloaded library, so it runs without the simulator's preloads.
    It dies with the simulator.
*/
class JackServer
{
public:
    static constexpr unsigned int sampleRate = 48000;
    static constexpr unsigned int periodFrames = 128;

    JackServer() = default;
    ~JackServer();

    /** Starts jackd under this server name; its output goes to logPath. */
    bool start (const std::string& name, const std::string& logPath, std::string& error);

    /** Is the server process still there? */
    bool isRunning();

    /** Ends the server (SIGTERM, then SIGKILL if it lingers) and waits for it. */
    void stop();

    const std::string& getName() const noexcept { return name; }

private:
    std::string name;
    pid_t pid = 0;

    JackServer (const JackServer&) = delete;
    JackServer& operator= (const JackServer&) = delete;
};
