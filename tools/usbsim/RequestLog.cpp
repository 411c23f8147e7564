/*
 * Formats each resolved control request as a single JSON object, stamped with UTC time to the
 * microsecond, and appends it to a file opened in append mode. The line is built before the mutex
 * is taken and only the write and flush happen under it, so lines from concurrent callers never
 * interleave.
 */
#include "RequestLog.h"

#include "JsonText.h"

#include <sstream>
#include <sys/time.h>
#include <time.h>

namespace
{
/** UTC, ISO 8601, microseconds. */
std::string getTimestamp()
{
    timeval now{};
    gettimeofday (&now, nullptr);
    tm utc{};
    gmtime_r (&now.tv_sec, &utc);

    char text[40];
    // strftime returns how many characters it wrote, 19 for this format, and snprintf continues
    // from there: tv_usec 4210 appends ".004210Z", 27 characters in all, well inside the buffer.
    const auto length = strftime (text, sizeof (text), "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf (text + length, sizeof (text) - length, ".%06ldZ", (long) now.tv_usec);
    return text;
}
} // namespace

RequestLog::~RequestLog()
{
    if (file != nullptr)
        std::fclose (file);
}

bool RequestLog::open (const std::string& newPath)
{
    path = newPath;
    // Append mode keeps whatever earlier sessions wrote to the same path.
    file = std::fopen (path.c_str(), "a");
    return file != nullptr;
}

void RequestLog::write (const EmulatedInterface& device, int bus, int address, const SetupPacket& setup,
                        const std::uint8_t* data, std::size_t dataSize, const char* result)
{
    std::ostringstream line;
    line << "{\"time\":\"" << getTimestamp() << '"'
         << ",\"device\":" << JsonText::quote (device.getIdentity().name)
         << ",\"model\":" << device.getIdentity().model
         << ",\"bus\":" << bus
         << ",\"address\":" << address
         << ",\"bmRequestType\":" << (int) setup.bmRequestType
         << ",\"bRequest\":" << (int) setup.bRequest
         << ",\"wValue\":" << setup.wValue
         << ",\"wIndex\":" << setup.wIndex
         << ",\"wLength\":" << setup.wLength
         << ",\"data\":\"" << JsonText::toHex (data, dataSize) << '"'
         << ",\"result\":\"" << result << "\"}\n";

    const std::lock_guard<std::mutex> guard (lock);

    if (file != nullptr)
    {
        std::fputs (line.str().c_str(), file);
        std::fflush (file);
    }
}
