// A bare virtual X server (no window manager) has never heard of the window-manager atoms, and
// the framework reads them once, "if they exist", when it first connects; it then sends a zero
// atom while putting a window on the screen and Xlib ends the program (BadAtom). Define them
// before the framework connects, on a connection held until exit so the server keeps them.

#include <dlfcn.h>

#include <cstdlib>
#include <initializer_list>

namespace
{
class WindowManagerAtoms
{
public:
    WindowManagerAtoms()
    {
        if (std::getenv ("DISPLAY") == nullptr)
            return;

        library = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

        if (library == nullptr)
            return;

        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (library, "XOpenDisplay"));
        auto internAtom = reinterpret_cast<InternAtom> (dlsym (library, "XInternAtom"));
        closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (library, "XCloseDisplay"));

        if (openDisplay == nullptr || internAtom == nullptr || closeDisplay == nullptr)
            return;

        display = openDisplay (nullptr);

        if (display == nullptr)
            return;

        for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                            "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE",
                            "_NET_WM_STATE_HIDDEN" })
            internAtom (display, name, 0); // a round trip: the atom exists when it returns
    }

    // The library stays loaded until exit, so that leak reports can still name what Xlib keeps.
    ~WindowManagerAtoms()
    {
        if (display != nullptr)
            closeDisplay (display);
    }

private:
    using CloseDisplay = int (*) (void*);

    void* library = nullptr;
    void* display = nullptr;
    CloseDisplay closeDisplay = nullptr;
};

const WindowManagerAtoms atoms;
} // namespace
