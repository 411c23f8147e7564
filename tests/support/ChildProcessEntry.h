#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

namespace qwtest
{
/** A way for a test to start its own test program again as a child process (a plug-in scanner
    child, for one): a static entry in the test's source names the command lines it takes and
    what such a run does instead of running tests.
*/
class ChildProcessEntry
{
public:
    using Accepts = bool (*) (const juce::String& commandLine);
    using Run = int (*) (const juce::String& commandLine);

    ChildProcessEntry (Accepts accepts, Run run) { entries().emplace_back (accepts, run); }

    /** The exit code of the entry that takes this command line, or nothing when none does. */
    static std::optional<int> runIfAsked (int argc, char** argv)
    {
        juce::StringArray arguments;

        for (int i = 1; i < argc; ++i)
            arguments.add (argv[i]);

        const auto commandLine = arguments.joinIntoString (" ");

        for (const auto& [accepts, run] : entries())
            if (accepts (commandLine))
                return run (commandLine);

        return std::nullopt;
    }

private:
    static std::vector<std::pair<Accepts, Run>>& entries()
    {
        static std::vector<std::pair<Accepts, Run>> list;
        return list;
    }
};
} // namespace qwtest
