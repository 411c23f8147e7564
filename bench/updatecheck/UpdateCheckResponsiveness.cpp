// The window's responsiveness during an update check against a version service that accepts the
// connection and never answers (a local one, on a thread of this program).
//
// A thread posts a message to the message thread every 10 ms; the message records how long it
// waited. Two runs: the check as the info page runs it (on its own thread), and, for contrast,
// the same fetch made on the message thread itself. Prints one line per run:
//   <run> checkMs=<how long the check took> messages=<n> medianMs=<...> p99Ms=<...> maxMs=<...>

#include "LocalVersionService.h"
#include "app/CurrentVersions.h"
#include "app/UpdateCheck.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
/** Posts a stamped message every 10 ms; the messages collect their delays on the message thread. */
class Pinger : private juce::Thread
{
public:
    explicit Pinger (std::shared_ptr<std::vector<double>> delaysToFill)
        : juce::Thread ("Pinger")
        , delays (std::move (delaysToFill))
    {
        startThread();
    }

    ~Pinger() override { stopThread (1000); }

private:
    void run() override
    {
        while (! threadShouldExit())
        {
            const auto posted = juce::Time::getMillisecondCounterHiRes();
            juce::MessageManager::callAsync ([posted, target = delays]
                                             { target->push_back (juce::Time::getMillisecondCounterHiRes() - posted); });
            wait (10);
        }
    }

    std::shared_ptr<std::vector<double>> delays;
};

void report (const char* name, double checkMs, std::vector<double> delays)
{
    std::sort (delays.begin(), delays.end());
    const auto at = [&] (double fraction)
    { return delays.empty() ? 0.0 : delays[(size_t) (fraction * (double) (delays.size() - 1))]; };
    std::printf ("%s checkMs=%.0f messages=%zu medianMs=%.2f p99Ms=%.2f maxMs=%.2f\n", name, checkMs, delays.size(), at (0.5), at (0.99),
                 delays.empty() ? 0.0 : delays.back());
    std::fflush (stdout);
}

void runUntil (const std::function<bool()>& done)
{
    while (! done())
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI framework;
    LocalVersionService service;
    service.staySilent();
    unsetenv ("http_proxy");
    setenv ("QUENWAVE_UPDATE_HOST", service.getHost().toRawUTF8(), 1);

    {
        auto delays = std::make_shared<std::vector<double>>();
        Pinger pinger (delays);
        UpdateCheck check;
        bool done = false;
        const auto started = juce::Time::getMillisecondCounterHiRes();
        check.start ([&] (const CurrentVersions&)
                     { done = true; });
        runUntil ([&]
                  { return done; });
        const auto took = juce::Time::getMillisecondCounterHiRes() - started;
        runUntil ([&, until = juce::Time::getMillisecondCounterHiRes() + 100]
                  { return juce::Time::getMillisecondCounterHiRes() > until; });
        report ("background", took, *delays);
    }

    {
        auto delays = std::make_shared<std::vector<double>>();
        Pinger pinger (delays);
        const auto started = juce::Time::getMillisecondCounterHiRes();
        const CurrentVersions blocking;
        const auto took = juce::Time::getMillisecondCounterHiRes() - started;
        runUntil ([&, until = juce::Time::getMillisecondCounterHiRes() + 100]
                  { return juce::Time::getMillisecondCounterHiRes() > until; });
        report ("onMessageThread", took, *delays);
    }

    return 0;
}
