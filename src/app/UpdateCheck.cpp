#include "app/UpdateCheck.h"

namespace
{
/** Holds the program's check until the framework shuts down. */
class SharedUpdateCheck : private juce::DeletedAtShutdown
{
public:
    ~SharedUpdateCheck() override { clearSingletonInstance(); }

    UpdateCheck check;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (SharedUpdateCheck)
};

JUCE_IMPLEMENT_SINGLETON (SharedUpdateCheck)
} // namespace

UpdateCheck::UpdateCheck()
    : juce::Thread ("Update check")
{
}

UpdateCheck::~UpdateCheck()
{
    // The request is not cut short from here (the framework's request may only be used from its
    // own thread): its time-out ends it, and with it the thread.
    signalThreadShouldExit();
    stopThread (CurrentVersions::timeoutMs * 2);
}

UpdateCheck& UpdateCheck::getShared()
{
    return SharedUpdateCheck::getInstance()->check;
}

bool UpdateCheck::start (Callback whenDone)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (checking)
        return false;

    // The last check's thread has posted its answer and is on its way out.
    stopThread (CurrentVersions::timeoutMs);
    callback = std::move (whenDone);
    checking = true;
    self = this;
    startThread();
    sendSynchronousChangeMessage();
    return true;
}

void UpdateCheck::run()
{
    const CurrentVersions versions;

    if (threadShouldExit())
        return;

    juce::MessageManager::callAsync ([target = self, versions]
                                     {
                                         if (auto* check = target.get())
                                             check->finish (versions); });
}

void UpdateCheck::finish (const CurrentVersions& versions)
{
    checking = false;
    sendSynchronousChangeMessage();

    if (callback != nullptr)
        callback (versions);
}
