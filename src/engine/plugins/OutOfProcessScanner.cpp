#include "engine/plugins/OutOfProcessScanner.h"

#include "engine/plugins/PluginScanWorker.h"
#include "model/SettingsKeys.h"

#include <cerrno>
#include <csignal>
#include <sys/wait.h>

namespace
{
juce::MemoryBlock toMessage (const juce::XmlElement& xml)
{
    const auto text = xml.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

bool hasPassed (juce::uint32 deadline) { return (juce::int32) (juce::Time::getMillisecondCounter() - deadline) >= 0; }
} // namespace

/** One scanner child: it is started, asked for one file at a time and watched by its process id,
    so that its death shows at once rather than when the pipe times out.
*/
class OutOfProcessScanner::Child : public juce::ChildProcessCoordinator
{
public:
    enum class Outcome
    {
        answered,
        died,
        timedOut,
        cancelled
    };

    ~Child() override { stop (true); }

    /** Starts the child and waits for its hello; false when it never says it. */
    bool start (const juce::File& executable, int timeoutMs)
    {
        if (! launchWorkerProcess (executable, PluginScanWorker::commandLineId, PluginScanWorker::connectionTimeoutMs, 0))
            return false;

        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (pid.load() <= 0)
        {
            if (lost || hasPassed (deadline))
                return false;

            event.wait (20);
        }

        return true;
    }

    Outcome scan (const juce::XmlElement& request, int timeoutMs, const std::function<bool()>& shouldExit,
                  std::unique_ptr<juce::XmlElement>& answer)
    {
        {
            const juce::ScopedLock sl (lock);
            reply.reset();
        }

        if (! sendMessageToWorker (toMessage (request)))
            return Outcome::died;

        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        for (;;)
        {
            event.wait (20);

            {
                const juce::ScopedLock sl (lock);

                if (reply != nullptr)
                {
                    answer = std::move (reply);
                    return Outcome::answered;
                }
            }

            if (lost || hasExited())
                return Outcome::died;

            if (shouldExit())
                return Outcome::cancelled;

            if (hasPassed (deadline))
                return Outcome::timedOut;
        }
    }

    /** Ends the child: asked to quit first unless forced, killed when it does not, and reaped
        either way so that no process is left behind.
    */
    void stop (bool force)
    {
        killWorkerProcess();

        if (pid.load() <= 0)
            return;

        if (! force)
        {
            const auto deadline = juce::Time::getMillisecondCounter() + 1000;

            while (! hasExited() && ! hasPassed (deadline))
                juce::Thread::sleep (5);
        }

        if (! hasExited())
        {
            ::kill (pid.load(), SIGKILL);
            ::waitpid (pid.load(), nullptr, 0);
            reaped = true;
        }
    }

    bool isAlive() { return ! lost && ! hasExited(); }

private:
    /** True once the child is gone; it is reaped then, and its id is never used again. */
    bool hasExited()
    {
        if (reaped || pid.load() <= 0)
            return reaped;

        const auto result = ::waitpid (pid.load(), nullptr, WNOHANG);
        reaped = result == pid.load() || (result < 0 && errno == ECHILD);
        return reaped;
    }

    // Both arrive on the connection's thread.
    void handleMessageFromWorker (const juce::MemoryBlock& message) override
    {
        auto xml = juce::parseXML (message.toString());

        if (xml == nullptr)
            return;

        if (xml->hasTagName ("hello"))
        {
            pid = xml->getIntAttribute ("pid");
        }
        else if (xml->hasTagName ("found"))
        {
            const juce::ScopedLock sl (lock);
            reply = std::move (xml);
        }

        event.signal();
    }

    void handleConnectionLost() override
    {
        lost = true;
        event.signal();
    }

    juce::CriticalSection lock;
    juce::WaitableEvent event;
    std::unique_ptr<juce::XmlElement> reply;
    std::atomic<int> pid{ 0 };
    std::atomic<bool> lost{ false };
    bool reaped = false;
};

OutOfProcessScanner::OutOfProcessScanner (Options o)
    : options (std::move (o))
{
}

OutOfProcessScanner::~OutOfProcessScanner() = default;

void OutOfProcessScanner::install (juce::KnownPluginList& list, juce::PropertiesFile* properties, Options options)
{
    if (options.searchPathFor == nullptr && properties != nullptr)
        options.searchPathFor = [properties] (juce::AudioPluginFormat& format)
        {
            return juce::FileSearchPath (properties->getValue (SettingsKeys::lastPluginScanPath (format.getName()),
                                                               format.getDefaultLocationsToSearch().toString()));
        };

    list.setCustomScanner (std::make_unique<OutOfProcessScanner> (std::move (options)));
}

void OutOfProcessScanner::install (juce::KnownPluginList& list, juce::PropertiesFile* properties)
{
    install (list, properties, Options());
}

bool OutOfProcessScanner::scanInProcess (juce::AudioPluginFormat& format, juce::OwnedArray<juce::PluginDescription>& result,
                                         const juce::String& fileOrIdentifier)
{
    format.findAllTypesForFile (result, fileOrIdentifier);
    return true;
}

bool OutOfProcessScanner::findPluginTypesFor (juce::AudioPluginFormat& format, juce::OwnedArray<juce::PluginDescription>& result,
                                              const juce::String& fileOrIdentifier)
{
    // The program's own formats load nothing foreign.
    if (! format.canScanForPlugins())
        return scanInProcess (format, result, fileOrIdentifier);

    // Two scans at once (the manager and the settings page) take turns with the one child.
    const juce::ScopedLock sl (childLock);

    // A child that went away between two files says nothing about the next one.
    if (child != nullptr && ! child->isAlive())
        child.reset();

    if (child == nullptr)
    {
        child = std::make_unique<Child>();
        ++childrenStarted;

        if (! child->start (options.executable, options.timeoutMs))
        {
            // Without a child the file is scanned here, guarded by the dead man's pedal only.
            child.reset();
            return scanInProcess (format, result, fileOrIdentifier);
        }
    }

    const auto path = options.searchPathFor != nullptr ? options.searchPathFor (format) : format.getDefaultLocationsToSearch();

    juce::XmlElement request ("scan");
    request.setAttribute ("format", format.getName());
    request.setAttribute ("identifier", fileOrIdentifier);
    request.setAttribute ("path", path.toString());

    std::unique_ptr<juce::XmlElement> answer;

    switch (child->scan (
        request, options.timeoutMs, [this]
        { return shouldExit(); },
        answer))
    {
        case Child::Outcome::answered:
            for (auto* xml : answer->getChildIterator())
            {
                auto description = std::make_unique<juce::PluginDescription>();

                if (description->loadFromXml (*xml))
                    result.add (std::move (description));
            }

            return true;

        case Child::Outcome::cancelled:
            // Not the file's fault: it stays off the failed list and is tried again next time.
            child.reset();
            return true;

        case Child::Outcome::died:
        case Child::Outcome::timedOut:
            break;
    }

    child.reset();
    return false;
}

void OutOfProcessScanner::scanFinished()
{
    const juce::ScopedLock sl (childLock);

    if (child != nullptr)
        child->stop (false);

    child.reset();
}
