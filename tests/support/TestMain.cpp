#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace
{
/** The program is an application, for which the framework answers X errors by ignoring them: a
    window that vanished or a hint a bare virtual display does not know costs nothing. A test
    program is not one, and Xlib's own handler would end it at the first such error; this one
    says what happened and lets the test's own checks decide.
*/
int reportXError (Display*, XErrorEvent* event)
{
    std::fprintf (stderr, "X error %d on request %d (resource 0x%lx), ignored as the program ignores it\n",
                  event->error_code, event->request_code, event->resourceid);
    return 0;
}

void letXErrorsPassAsTheProgramDoes()
{
    if (std::getenv ("DISPLAY") == nullptr)
        return;

    // Kept open: the framework opens the same library later, and the handler is its state.
    auto* library = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

    if (library == nullptr)
        return;

    using SetErrorHandler = XErrorHandler (*) (XErrorHandler);

    if (auto setErrorHandler = reinterpret_cast<SetErrorHandler> (dlsym (library, "XSetErrorHandler")))
        setErrorHandler (reportXError);
}
} // namespace

int main (int argc, char** argv)
{
    // Nothing a test does may touch the real home folder: whatever escapes a test's own
    // seams lands in a throw-away home instead.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("quenwave-home", "", false);
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    unsetenv ("XDG_CONFIG_HOME");

    ::testing::InitGoogleTest (&argc, argv);
    letXErrorsPassAsTheProgramDoes();

    int result = 0;
    {
        // The test thread is the message thread.
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    home.deleteRecursively();
    return result;
}
