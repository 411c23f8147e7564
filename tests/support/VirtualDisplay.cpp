#include "VirtualDisplay.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace
{
int reportXError (Display*, XErrorEvent* event)
{
    std::fprintf (stderr, "X error %d on request %d (resource 0x%lx), ignored as the program ignores it\n",
                  event->error_code, event->request_code, event->resourceid);
    return 0;
}
} // namespace

VirtualDisplay::VirtualDisplay()
{
    if (std::getenv ("DISPLAY") == nullptr)
        return;

    // The library stays loaded until exit: the framework opens the same one later, the handler
    // is its state, and leak reports can still name what Xlib keeps.
    library = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

    if (library == nullptr)
        return;

    auto setErrorHandler = reinterpret_cast<XErrorHandler (*) (XErrorHandler)> (dlsym (library, "XSetErrorHandler"));
    auto openDisplay = reinterpret_cast<Display* (*) (const char*)> (dlsym (library, "XOpenDisplay"));
    auto internAtom = reinterpret_cast<Atom (*) (Display*, const char*, Bool)> (dlsym (library, "XInternAtom"));
    closeDisplay = dlsym (library, "XCloseDisplay");

    if (setErrorHandler != nullptr)
        setErrorHandler (reportXError);

    if (openDisplay == nullptr || internAtom == nullptr || closeDisplay == nullptr)
        return;

    auto* connection = openDisplay (nullptr);
    display = connection;

    if (connection == nullptr)
        return;

    for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                        "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE",
                        "_NET_WM_STATE_HIDDEN" })
        internAtom (connection, name, False); // a round trip: the atom exists when it returns
}

VirtualDisplay::~VirtualDisplay()
{
    if (display != nullptr)
        reinterpret_cast<int (*) (Display*)> (closeDisplay) (static_cast<Display*> (display));
}
