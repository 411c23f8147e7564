// Starts the real program, as a user would, with its home and its all-users folder redirected:
// the all-users properties file lives under /var, so the program runs in a mount namespace of
// its own in which a temporary folder stands in for /var.

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
    class ProgramRun
    {
    public:
        ProgramRun (const juce::File& home, const juce::File& var)
        {
            const auto program = qwtest::getBinaryFolder().getChildFile ("src/Quenwave").getFullPathName();
            const juce::StringArray args { "unshare", "-m", "sh", "-c", "mount --bind \"$1\" /var && exec \"$2\"", "sh",
                                           var.getFullPathName(), program };

            std::vector<std::string> env;
            for (char** e = environ; *e != nullptr; ++e)
                if (! juce::String (*e).startsWith ("HOME="))
                    env.push_back (*e);
            env.push_back ("HOME=" + home.getFullPathName().toStdString());

            std::vector<std::string> argStrings;
            for (const auto& a : args)
                argStrings.push_back (a.toStdString());

            std::vector<char*> argv, envp;
            for (auto& a : argStrings)
                argv.push_back (a.data());
            argv.push_back (nullptr);
            for (auto& e : env)
                envp.push_back (e.data());
            envp.push_back (nullptr);

            if (posix_spawnp (&pid, "unshare", nullptr, nullptr, argv.data(), envp.data()) != 0)
                pid = -1;
        }

        ~ProgramRun()
        {
            if (pid > 0 && ! exited)
            {
                ::kill (pid, SIGKILL);
                ::waitpid (pid, nullptr, 0);
            }
        }

        bool started() const noexcept { return pid > 0; }
        void terminate() const { ::kill (pid, SIGTERM); }

        /** The exit code, or -1 if the program did not end in time or ended by a signal. */
        int waitForExit (int timeoutMs)
        {
            for (int waited = 0; waited < timeoutMs; waited += 20)
            {
                int status = 0;

                if (::waitpid (pid, &status, WNOHANG) == pid)
                {
                    exited = true;
                    return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
                }

                juce::Thread::sleep (20);
            }

            return -1;
        }

    private:
        pid_t pid = -1;
        bool exited = false;
    };

    bool canUseMountNamespaces()
    {
        return std::system ("unshare -m true >/dev/null 2>&1") == 0;
    }
} // namespace

TEST (Program, SecondLaunchDefersToTheFirstAndTerminationSavesTheProject)
{
    if (! canUseMountNamespaces())
        GTEST_SKIP() << "needs permission to create a mount namespace (root)";

    qwtest::TemporaryFolder home, var;
    const auto wakeChannel = home.getChildFile (".Quenwave-" + juce::String ((int) ::getuid()) + ".wake");
    const auto properties = var.getChildFile ("Orvisk/Quenwave/Quenwave.conf");

    ProgramRun first (home.getFolder(), var.getFolder());
    ASSERT_TRUE (first.started());
    ASSERT_TRUE (qwtest::runMessageLoopUntil ([&] { return wakeChannel.exists(); }, 20000)) << "the program did not come up";

    ProgramRun second (home.getFolder(), var.getFolder());
    EXPECT_EQ (0, second.waitForExit (20000));
    EXPECT_EQ (-1, first.waitForExit (200)) << "the first copy keeps running";

    first.terminate();
    EXPECT_EQ (0, first.waitForExit (20000));

    const auto xml = juce::parseXML (properties);
    ASSERT_NE (nullptr, xml) << properties.getFullPathName();
    const auto* lastProject = xml->getChildByAttribute ("name", "lastProject");
    ASSERT_NE (nullptr, lastProject);
    EXPECT_NE (nullptr, lastProject->getChildByName ("cpanel"));
    EXPECT_TRUE (home.getChildFile ("Music/Quenwave/Projects").isDirectory());
    EXPECT_FALSE (wakeChannel.exists());
}
