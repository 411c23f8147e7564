/*
 * Runs the program's update check against a local HTTP service and checks what it reports.
 * `UpdateHost` points the program at that service through an environment variable for as long as
 * the object lives. `CurrentVersions` fetches the version list as soon as it is constructed, and
 * `UpdateDialog` turns the result into a report and a message. `UpdateCheck` does the same fetch
 * in the background and calls back on the message thread. `InfoControlPanelPage` drives it from a
 * button. Every case sets the service's answer first, then builds the object that fetches it.
 */
#include "LocalVersionService.h"
#include "TestSupport.h"
#include "app/CurrentVersions.h"
#include "app/UpdateCheck.h"
#include "gui/controlpanel/InfoControlPanelPage.h"
#include "gui/controlpanel/UpdateDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The update check against a real HTTP service on a local port: what the panel makes of each
// answer, and what it tells the user.

namespace
{
/** Points the program at a host for the lifetime of the object. */
struct UpdateHost
{
    explicit UpdateHost (const juce::String& host)
    {
        // A proxy of the machine running the tests cannot reach the local service.
        unsetenv ("http_proxy");
        // The third argument, 1, overwrites any earlier value, so each `UpdateHost` takes effect
        // even if one already ran.
        setenv ("QUENWAVE_UPDATE_HOST", host.toRawUTF8(), 1);
    }

    // Removes only the host variable. `http_proxy` stays unset after the object is gone.
    ~UpdateHost() { unsetenv ("QUENWAVE_UPDATE_HOST"); }
};

juce::String versionsWithPanel (const juce::String& panel)
{
    // A list of three entries, one each for driver, firmware and panel. Only the panel number
    // changes from case to case.
    return R"([{"kind":"driver","number":"1.35.20"},{"kind":"firmware","number":"1.4.0.11"},{"kind":"panel","number":")" + panel + R"("}])";
}

/** A port on this machine where nobody listens. */
int unusedPort()
{
    // Asking for port 0 lets the system pick a free port. The socket closes when this function
    // returns, which leaves that port with no listener.
    juce::StreamingSocket socket;
    socket.createListener (0, "127.0.0.1");
    return socket.getBoundPort();
}
} // namespace

TEST (CurrentVersions, ComparesPartByPart)
{
    struct Case
    {
        const char* a;
        const char* b;
        int expected;
    };

    const Case cases[] = {
        { "2.0.23", "2.0.23", 0 },
        { "2.0.24", "2.0.23", 1 },
        { "2.1.0", "2.0.23", 1 },
        { "2.0.22", "2.0.23", -1 },
        { "2.0.23.1", "2.0.23", 1 },
        { "2.0.22.5", "2.0.23", -1 },
        { "2.0", "2.0.0.0", 0 },
        { " 2, 0 ,23 ", "2.0.23", 0 },
        { "2.0.256", "2.1.0", -1 },
        { "", "0", 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.expected, CurrentVersions::compareVersions (c.a, c.b)) << c.a << " against " << c.b;
}

TEST (CurrentVersions, EachAnswerOfTheServiceAndWhatTheUserIsTold)
{
    LocalVersionService service;
    const UpdateHost host (service.getHost());

    using Report = UpdateDialog::Report;

    struct Case
    {
        const char* what;
        juce::String answer;
        const char* panel;
        Report report;
    };

    // The reports are consistent with 2.0.23 as the running panel version: equal gives `current`,
    // above gives `newer`, below gives `nothing`. When the panel is listed twice, the first entry
    // wins, and entries of other kinds are ignored. A bare number is read as text, and 3 is above
    // 2.0.23. An answer that is not valid JSON, or not a list, still counts as the service being
    // reached, but gives no version and no report.
    const Case cases[] = {
        { "the panel listed twice", R"([{"kind":"panel","number":"2.0.24"},{"kind":"other","number":"9"},{"kind":"panel","number":"2.0.23"}])", "2.0.24", Report::newer },
        { "the same version", versionsWithPanel ("2.0.23"), "2.0.23", Report::current },
        { "a newer patch", versionsWithPanel ("2.0.24"), "2.0.24", Report::newer },
        { "a newer minor", versionsWithPanel ("2.1.0"), "2.1.0", Report::newer },
        { "an older one", versionsWithPanel ("2.0.22"), "2.0.22", Report::nothing },
        { "four parts, newer", versionsWithPanel ("2.0.23.1"), "2.0.23.1", Report::newer },
        { "four parts, older", versionsWithPanel ("2.0.22.5"), "2.0.22.5", Report::nothing },
        { "a number, not text", R"([{"kind":"panel","number":3}])", "3", Report::newer },
        { "garbage", "{[not json", "", Report::nothing },
        { "an object, not a list", R"({"kind":"panel","number":"2.0.24"})", "", Report::nothing },
    };

    for (const auto& c : cases)
    {
        service.answerWith (c.answer);
        // Constructing the object performs the request against the answer just set.
        const CurrentVersions versions;
        EXPECT_TRUE (versions.wasReached()) << c.what;
        EXPECT_EQ (juce::String (c.panel), versions.getPanelVersion()) << c.what;
        EXPECT_EQ (c.report, UpdateDialog::getReportFor (versions)) << c.what;
    }

    service.answerWith (versionsWithPanel ("2.0.23"));
    const CurrentVersions current;
    EXPECT_EQ (juce::String ("1.35.20"), current.getDriverVersion());
    EXPECT_EQ (juce::String ("1.4.0.11"), current.getFirmwareVersion());

    // A `current` report still produces a message, titled "Update", that names the version.
    const auto message = UpdateDialog::getMessageFor (Report::current, current);
    ASSERT_TRUE (message.has_value());
    EXPECT_EQ (juce::String ("Update"), message->getTitle());
    EXPECT_EQ (juce::String ("You're on the current panel version: 2.0.23"), message->getMessage());

    service.answerWith (versionsWithPanel ("2.1.0"));
    const CurrentVersions newer;
    const auto offer = UpdateDialog::getMessageFor (Report::newer, newer);
    ASSERT_TRUE (offer.has_value());
    EXPECT_EQ (juce::String ("Updates Available"), offer->getTitle());
    // The offer lists the new panel version under a bullet and comes with two buttons: Download
    // first, then Cancel.
    EXPECT_EQ (juce::String ("Updates are available for your system: \n\n   - Quenwave v2.1.0"), offer->getMessage());
    ASSERT_EQ (2, offer->getNumButtons());
    EXPECT_EQ (juce::String ("Download"), offer->getButtonText (0));
    EXPECT_EQ (juce::String ("Cancel"), offer->getButtonText (1));
}

TEST (CurrentVersions, NoServiceIsSaidSo)
{
    // A port with no listener makes the connection fail. That failure is the `unreachable` case,
    // unlike an unreadable answer, which counts as reached.
    const UpdateHost host ("127.0.0.1:" + juce::String (unusedPort()));
    const CurrentVersions versions;
    EXPECT_FALSE (versions.wasReached());
    EXPECT_TRUE (versions.getPanelVersion().isEmpty());
    ASSERT_EQ (UpdateDialog::Report::unreachable, UpdateDialog::getReportFor (versions));
    EXPECT_EQ (juce::String ("Could not reach the update service."),
               UpdateDialog::getMessageFor (UpdateDialog::Report::unreachable, versions)->getMessage());
}

TEST (UpdateCheck, AnswersOnTheMessageThreadAndGivesUpOnASilentService)
{
    LocalVersionService service;
    const UpdateHost host (service.getHost());

    struct Case
    {
        const char* what;
        bool silent;
        bool reached;
    };

    for (const auto& c : { Case{ "an answer", false, true }, Case{ "never an answer", true, false } })
    {
        if (c.silent)
            service.staySilent();
        else
            service.answerWith (versionsWithPanel ("2.0.24"));

        UpdateCheck check;
        std::optional<bool> reached;
        bool onMessageThread = false;

        // The first start is accepted. The callback records whether the service was reached and
        // which thread it ran on.
        ASSERT_TRUE (check.start ([&] (const CurrentVersions& versions)
                                  {
                                      reached = versions.wasReached();
                                      onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread(); }))
            << c.what;
        EXPECT_TRUE (check.isChecking()) << c.what;
        // A second start while the first is still running is refused, and its callback is never
        // kept.
        EXPECT_FALSE (check.start ([] (const CurrentVersions&) {})) << c.what << ": one check at a time";

        // Well past the request's time-out: the check must have ended by then.
        ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                                  { return reached.has_value(); },
                                                  CurrentVersions::timeoutMs * 3))
            << c.what;
        // A silent service is reported as not reached after the request's time-out.
        EXPECT_EQ (c.reached, *reached) << c.what;
        EXPECT_TRUE (onMessageThread) << c.what;
        // The check is no longer running once its callback has run, so another start would be
        // accepted.
        EXPECT_FALSE (check.isChecking()) << c.what;
    }

    // Given up while it waits: nothing is called afterwards.
    service.staySilent();
    bool called = false;
    {
        // Destroying the check while it waits for the silent service cancels the delivery of its
        // callback.
        UpdateCheck check;
        check.start ([&] (const CurrentVersions&)
                     { called = true; });
        qwtest::runMessageLoopFor (200);
    }
    // Runs the message loop again after the destruction, so any result already posted would arrive
    // before `called` is checked.
    qwtest::runMessageLoopFor (200);
    EXPECT_FALSE (called);
}

TEST (UpdateCheck, TheInfoPagesButtonWaitsForTheAnswerAndShowsIt)
{
    LocalVersionService service;
    const UpdateHost host (service.getHost());
    InfoControlPanelPage page;
    auto& button = page.getCheckUpdatesButton();

    const auto shownAlert = []
    {
        auto& modal = *juce::ModalComponentManager::getInstance();
        // Only the first modal component is looked at. It counts only if it is an alert window.
        return modal.getNumModalComponents() > 0 ? dynamic_cast<juce::AlertWindow*> (modal.getModalComponent (0)) : nullptr;
    };

    struct Case
    {
        const char* what;
        bool silent;
        const char* title;
    };

    for (const auto& c : { Case{ "a newer panel", false, "Updates Available" }, Case{ "a service that never answers", true, "Update" } })
    {
        if (c.silent)
            service.staySilent();
        else
            service.answerWith (versionsWithPanel ("2.0.24"), 500);

        // The button starts a check and is disabled while the check is running.
        button.triggerClick();
        ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                                  { return ! button.isEnabled(); },
                                                  1000))
            << c.what << ": off while it checks";

        {
            // The page made again after a switch of tabs: the check it started still runs.
            InfoControlPanelPage again;
            // A page built while the check runs also shows its button disabled. The checking state
            // therefore outlives any single page.
            EXPECT_FALSE (again.getCheckUpdatesButton().isEnabled()) << c.what;
        }

        ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                                  { return shownAlert() != nullptr; },
                                                  CurrentVersions::timeoutMs * 3))
            << c.what;
        // The button is enabled again by the time the result is shown.
        EXPECT_TRUE (button.isEnabled()) << c.what;
        // A newer panel gives "Updates Available". A silent service gives "Update", the title also
        // used for a current version.
        EXPECT_EQ (juce::String (c.title), shownAlert()->getName()) << c.what;

        // Closes the alert and waits until it is gone, so the next case does not find the old
        // alert.
        shownAlert()->exitModalState (0);
        EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                                  { return shownAlert() == nullptr; },
                                                  2000));
    }
}
