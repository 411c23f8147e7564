#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// iconify_window WINDOW-ID: does to a window what a window manager does when the user minimises
// it (the window state becomes iconic, and the window is unmapped). The running-program
// benchmark uses it on a virtual display that has no window manager.
//
// iconify_window --atoms: makes the atoms of the window state exist, as a window manager's do.
// The framework looks them up once, when it connects, and only if they exist: run this first, on
// a display that keeps its atoms when its last client leaves (Xvfb -noreset).

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: iconify_window WINDOW-ID | --atoms\n");
        return 2;
    }

    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
    {
        std::fprintf (stderr, "no display\n");
        return 1;
    }

    const auto wmState = XInternAtom (display, "WM_STATE", False);

    if (std::string (argv[1]) == "--atoms")
    {
        for (const auto* name : { "WM_CHANGE_STATE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
            XInternAtom (display, name, False);

        XCloseDisplay (display);
        return 0;
    }

    const auto window = (Window) std::strtoul (argv[1], nullptr, 0);
    const long state[] = { IconicState, None };
    XChangeProperty (display, window, wmState, wmState, 32, PropModeReplace, reinterpret_cast<const unsigned char*> (state), 2);
    XUnmapWindow (display, window);
    XSync (display, False);
    XCloseDisplay (display);
    return 0;
}
