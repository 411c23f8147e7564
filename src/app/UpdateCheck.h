#pragma once

#include "app/CurrentVersions.h"

#include <juce_events/juce_events.h>

#include <functional>

/** Asks the version service on a thread of its own, so that the window stays responsive for as
    long as the service takes, and hands the answer to the message thread. It tells its change
    listeners when a check starts and when it ends.

    Destroying it during a check waits for the request to end (its time-out bounds that) and
    calls nothing. The program's one check outlives the pages that start it (getShared), so
    nobody waits for it but the shutdown.
*/
class UpdateCheck : public juce::ChangeBroadcaster, private juce::Thread
{
public:
    using Callback = std::function<void (const CurrentVersions&)>;

    UpdateCheck();
    ~UpdateCheck() override;

    /** The program's check, deleted with the framework's other objects at shutdown. */
    static UpdateCheck& getShared();

    /** Starts a check; the callback gets the answer on the message thread. Does nothing and
        returns false while a check runs. Call on the message thread.
    */
    bool start (Callback whenDone);

    /** True from start until the callback has been called. */
    bool isChecking() const noexcept { return checking; }

private:
    void run() override;
    void finish (const CurrentVersions& versions);

    Callback callback;
    bool checking = false;

    juce::WeakReference<UpdateCheck> self;

    JUCE_DECLARE_WEAK_REFERENCEABLE (UpdateCheck)
    JUCE_DECLARE_NON_COPYABLE (UpdateCheck)
};
