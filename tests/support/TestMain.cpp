#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ChildProcessEntry.h"
#include "VirtualDisplay.h"

#include <cstdlib>

int main (int argc, char** argv)
{
    // A test may start this program again as a child process, in the home it runs in; such a
    // run runs no tests.
    if (const auto exitCode = qwtest::ChildProcessEntry::runIfAsked (argc, argv))
        return *exitCode;

    // Nothing a test does may touch the real home folder: whatever escapes a test's own
    // seams lands in a throw-away home instead.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("quenwave-home", "", false);
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    unsetenv ("XDG_CONFIG_HOME");

    ::testing::InitGoogleTest (&argc, argv);
    const VirtualDisplay display;

    int result = 0;
    {
        // The test thread is the message thread.
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    home.deleteRecursively();
    return result;
}
