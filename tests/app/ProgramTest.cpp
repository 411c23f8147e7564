// Starts the real program, as a user would, with its home and its all-users folder redirected:
// the all-users properties file lives under /var, so the program runs in a mount namespace of
// its own in which a temporary folder stands in for /var.

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <dlfcn.h>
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
        // The framework's single-instance lock lives in /var/tmp, or in /tmp when that is
        // missing: without it the private /var would leave the lock shared with every other
        // run on the machine, and a test running at the same time would look like a first copy.
        var.getChildFile ("tmp").createDirectory();

        const auto program = qwtest::getBinaryFolder().getChildFile ("src/Quenwave").getFullPathName();
        const juce::StringArray args{ "unshare", "-m", "sh", "-c", "mount --bind \"$1\" /var && exec \"$2\"", "sh",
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
    pid_t getPid() const noexcept { return pid; }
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

/** What a user does to the program's windows, through the X server the program shows them on.
    The library is opened at run time, as the framework opens it.
*/
class ScreenUser
{
public:
    ScreenUser()
    {
        if (std::getenv ("DISPLAY") == nullptr || (library = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL)) == nullptr)
            return;

        load (openDisplay, "XOpenDisplay");
        load (closeDisplay, "XCloseDisplay");
        load (defaultRootWindow, "XDefaultRootWindow");
        load (queryTree, "XQueryTree");
        load (getWMName, "XGetWMName");
        load (getWindowProperty, "XGetWindowProperty");
        load (xFree, "XFree");
        load (internAtom, "XInternAtom");
        load (sendEvent, "XSendEvent");
        load (moveWindow, "XMoveWindow");
        load (translateCoordinates, "XTranslateCoordinates");
        load (sync, "XSync");

        // Windows of other tests come and go on the same screen: one that vanishes between
        // being listed and being read gives an X error, which the test programs pass over.
        if (allLoaded)
            display = openDisplay (nullptr);
    }

    ~ScreenUser()
    {
        if (display != nullptr)
            closeDisplay (display);
    }

    bool isAvailable() const noexcept { return display != nullptr; }

    /** The top-level window of that process with that title, or 0. Other tests may show
        windows of the same title on the same screen.
    */
    ::Window findWindow (const juce::String& title, pid_t processId)
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        ::Window found = 0;

        if (queryTree (display, defaultRootWindow (display), &root, &parent, &children, &count) == 0)
            return 0;

        // The framework writes the title as UTF-8 text, which XFetchName does not return.
        for (unsigned int i = 0; i < count && found == 0; ++i)
        {
            XTextProperty name{};

            if (getWMName (display, children[i], &name) != 0 && name.value != nullptr)
            {
                if (title == juce::String::fromUTF8 (reinterpret_cast<const char*> (name.value), (int) name.nitems) && processOf (children[i]) == processId)
                    found = children[i];

                xFree (name.value);
            }
        }

        if (children != nullptr)
            xFree (children);

        return found;
    }

    /** The window's _NET_WM_PID, or -1. */
    pid_t processOf (::Window window)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        pid_t result = -1;

        if (getWindowProperty (display, window, internAtom (display, "_NET_WM_PID", False), 0, 1, False, AnyPropertyType,
                               &type, &format, &count, &remaining, &data) == Success &&
            data != nullptr)
        {
            if (format == 32 && count == 1)
                result = (pid_t) * reinterpret_cast<const long*> (data);

            xFree (data);
        }

        return result;
    }

    juce::Point<int> positionOf (::Window window)
    {
        int x = 0, y = 0;
        ::Window child = 0;
        translateCoordinates (display, window, defaultRootWindow (display), 0, 0, &x, &y, &child);
        return { x, y };
    }

    void move (::Window window, juce::Point<int> place)
    {
        moveWindow (display, window, place.x, place.y);
        sync (display, False);
    }

    /** What the close box of a window's title bar sends. */
    void close (::Window window)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = internAtom (display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = (long) internAtom (display, "WM_DELETE_WINDOW", False);
        event.xclient.data.l[1] = CurrentTime;
        sendEvent (display, window, False, NoEventMask, &event);
        sync (display, False);
    }

private:
    template <typename Function>
    void load (Function& function, const char* name)
    {
        function = reinterpret_cast<Function> (dlsym (library, name));
        allLoaded = allLoaded && function != nullptr;
    }

    void* library = nullptr;
    bool allLoaded = true;
    Display* display = nullptr;

    Display* (*openDisplay) (const char*) = nullptr;
    int (*closeDisplay) (Display*) = nullptr;
    ::Window (*defaultRootWindow) (Display*) = nullptr;
    Status (*queryTree) (Display*, ::Window, ::Window*, ::Window*, ::Window**, unsigned int*) = nullptr;
    Status (*getWMName) (Display*, ::Window, XTextProperty*) = nullptr;
    int (*getWindowProperty) (Display*, ::Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*, unsigned long*,
                              unsigned char**) = nullptr;
    int (*xFree) (void*) = nullptr;
    Atom (*internAtom) (Display*, const char*, Bool) = nullptr;
    Status (*sendEvent) (Display*, ::Window, Bool, long, XEvent*) = nullptr;
    int (*moveWindow) (Display*, ::Window, int, int) = nullptr;
    Bool (*translateCoordinates) (Display*, ::Window, ::Window, int, int, int*, int*, ::Window*) = nullptr;
    int (*sync) (Display*, Bool) = nullptr;
};

const juce::String controlPanelTitle ("Orvisk Quenwave - Control Panel");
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
    ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return wakeChannel.exists(); },
                                              20000))
        << "the program did not come up";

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

TEST (Program, ClosingTheControlPanelQuitsAndTheNextStartPutsItBack)
{
    if (! canUseMountNamespaces())
        GTEST_SKIP() << "needs permission to create a mount namespace (root)";

    ScreenUser user;

    if (! user.isAvailable())
        GTEST_SKIP() << "needs a display";

    qwtest::TemporaryFolder home, var;
    const auto properties = var.getChildFile ("Orvisk/Quenwave/Quenwave.conf");
    const juce::Point<int> place (170, 60);

    {
        ProgramRun program (home.getFolder(), var.getFolder());
        ASSERT_TRUE (program.started());

        ::Window window = 0;
        ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                                  { return (window = user.findWindow (controlPanelTitle, program.getPid())) != 0; },
                                                  20000))
            << "the control panel did not open";

        // The program places the window itself while it starts; the user moves it afterwards.
        qwtest::runMessageLoopFor (1500);
        user.move (window, place);
        ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                                  { return user.positionOf (window) == place; },
                                                  5000));
        qwtest::runMessageLoopFor (500);
        ASSERT_EQ (place, user.positionOf (window));

        user.close (window);
        EXPECT_EQ (0, program.waitForExit (20000)) << "closing the control panel ends the program";
    }

    const auto xml = juce::parseXML (properties);
    ASSERT_NE (nullptr, xml) << properties.getFullPathName();

    for (const auto* key : { "gui", "lastProject", "mainWindowVisible", "rackWindowVisible", "knownPlugins" })
        EXPECT_NE (nullptr, xml->getChildByAttribute ("name", key)) << key << " written by the shutdown";

    {
        ProgramRun program (home.getFolder(), var.getFolder());
        ASSERT_TRUE (program.started());

        ::Window window = 0;
        ASSERT_TRUE (qwtest::runMessageLoopUntil ([&]
                                                  { return (window = user.findWindow (controlPanelTitle, program.getPid())) != 0; },
                                                  20000));
        EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                                  { return user.positionOf (window) == place; },
                                                  5000))
            << user.positionOf (window).toString();

        program.terminate();
        EXPECT_EQ (0, program.waitForExit (20000));
    }
}

TEST (Program, HelpAndVersionAnswerOnTheTerminalWithoutAWindow)
{
    const auto program = qwtest::getBinaryFolder().getChildFile ("src/Quenwave").getFullPathName();

    // No display at all: a window would fail to open, a text does not need one.
    const juce::String display (std::getenv ("DISPLAY") != nullptr ? std::getenv ("DISPLAY") : "");
    unsetenv ("DISPLAY");

    struct Case
    {
        const char* argument;
        juce::String start;
    };

    const Case cases[] = {
        { "--version", "Quenwave " + qwtest::getProjectVersion() + "\n" },
        { "--help", "usage: quenwave [--help] [--version]\n" },
    };

    for (const auto& c : cases)
    {
        juce::ChildProcess child;
        ASSERT_TRUE (child.start (juce::StringArray{ program, c.argument }, juce::ChildProcess::wantStdOut)) << c.argument;
        const auto output = child.readAllProcessOutput();
        ASSERT_TRUE (child.waitForProcessToFinish (10000)) << c.argument;
        EXPECT_EQ (0u, child.getExitCode()) << c.argument;
        EXPECT_TRUE (output.startsWith (c.start)) << c.argument << ": " << output;
    }

    if (display.isNotEmpty())
        setenv ("DISPLAY", display.toRawUTF8(), 1);
}
