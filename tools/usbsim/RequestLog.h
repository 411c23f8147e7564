#pragma once

#include "EmulatedInterface.h"

#include <cstdio>
#include <mutex>
#include <string>

/** Appends every control request, once it is resolved, to a file: one JSON object per line.

    A line is written and flushed before the request's result reaches the program under test,
    so a program that has seen a request complete finds it in the log.
*/
class RequestLog
{
public:
    RequestLog() = default;
    ~RequestLog();

    /** Opens (appending) the file; false when it cannot be written. */
    bool open (const std::string& path);

    const std::string& getPath() const noexcept { return path; }

    /** result is one of "ok", "stall", "failed", "discarded", "unplugged". data is the data stage:
        the bytes sent for a host-to-device request, the reply for a device-to-host one. */
    void write (const EmulatedInterface& device, int bus, int address, const SetupPacket& setup,
                const std::uint8_t* data, std::size_t dataSize, const char* result);

private:
    std::mutex lock;
    std::FILE* file = nullptr;
    std::string path;

    RequestLog (const RequestLog&) = delete;
    RequestLog& operator= (const RequestLog&) = delete;
};
