#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

// Times a program's first painted window from outside the program, for bench/app/startup.
//
// first_paint --stamp FILE -- PROGRAM [ARGUMENT]...
//     writes its process id and the wall-clock time (ns) to FILE and then becomes PROGRAM, in the
//     same process: the moment of the program's exec, and its process id under any launcher.
//
// first_paint --watch TITLE [--timeout SECONDS] [--settle SECONDS] [--interval MS] [--save FILE.ppm]
//     waits for a top-level window named TITLE to be mapped and painted, and prints one line:
//         window ID created NS mapped NS painted NS checked-before NS settled-same PERCENT size WxH
//     The display's root must be one plain colour (Xvfb -br): the framework creates its windows
//     without a background, so until the program draws, a mapped window holds one colour. The
//     window counts as painted when the display answers the first look that finds more than one
//     colour in it; the sending of the look before ("checked-before") bounds when the drawing
//     arrived. Between looks the watcher sleeps --interval (2 ms by default), so that the display,
//     which serves one client at a time, is left to the program most of the time.
//     "settled-same" compares that first painted picture with the window after the settle time:
//     the share of pixels that did not change, to tell a whole first paint from a partial one.

namespace
{
long long now()
{
    timespec t{};
    clock_gettime (CLOCK_REALTIME, &t);
    return (long long) t.tv_sec * 1000000000LL + t.tv_nsec;
}

int stamp (int argc, char* argv[])
{
    if (argc < 5 || std::string (argv[3]) != "--")
    {
        std::fprintf (stderr, "usage: first_paint --stamp FILE -- PROGRAM [ARGUMENT]...\n");
        return 2;
    }

    auto* file = std::fopen (argv[2], "w");

    if (file == nullptr)
    {
        std::fprintf (stderr, "first_paint: cannot write %s: %s\n", argv[2], std::strerror (errno));
        return 1;
    }

    std::fprintf (file, "%d %lld\n", (int) getpid(), now());
    std::fclose (file);
    execvp (argv[4], argv + 4);
    std::fprintf (stderr, "first_paint: cannot run %s: %s\n", argv[4], std::strerror (errno));
    return 127;
}

// A window that goes away between two requests is not an error here.
int ignoreErrors (Display*, XErrorEvent*) { return 0; }

// The framework writes the title as UTF-8 into WM_NAME; others into _NET_WM_NAME.
bool hasTitle (Display* display, Window window, const std::string& title)
{
    for (const auto* property : { "_NET_WM_NAME", "WM_NAME" })
    {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;

        if (XGetWindowProperty (display, window, XInternAtom (display, property, False), 0, 1024, False, AnyPropertyType,
                                &type, &format, &items, &after, &data) == Success &&
            data != nullptr)
        {
            const auto same = format == 8 && title == std::string (reinterpret_cast<const char*> (data), items);
            XFree (data);

            if (same)
                return true;
        }
    }

    return false;
}

/** The window's pixels, or nothing when it cannot be read (not viewable, gone). */
struct Picture
{
    int width = 0, height = 0;
    std::vector<unsigned long> pixels;

    static Picture of (Display* display, Window window)
    {
        Picture picture;
        XWindowAttributes attributes{};

        if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
            return picture;

        auto* image = XGetImage (display, window, 0, 0, (unsigned) attributes.width, (unsigned) attributes.height, AllPlanes, ZPixmap);

        if (image == nullptr)
            return picture;

        picture.width = attributes.width;
        picture.height = attributes.height;
        picture.pixels.reserve ((size_t) (picture.width * picture.height));

        for (int y = 0; y < picture.height; ++y)
        {
            if (image->bits_per_pixel == 32)
            {
                const auto* row = reinterpret_cast<const uint32_t*> (image->data + (ptrdiff_t) y * image->bytes_per_line);
                picture.pixels.insert (picture.pixels.end(), row, row + picture.width);
            }
            else
            {
                for (int x = 0; x < picture.width; ++x)
                    picture.pixels.push_back (XGetPixel (image, x, y));
            }
        }

        XDestroyImage (image);
        return picture;
    }

    bool isEmpty() const { return pixels.empty(); }

    bool isPlain() const
    {
        for (auto pixel : pixels)
            if (pixel != pixels.front())
                return false;

        return true;
    }

    double percentSameAs (const Picture& other) const
    {
        if (isEmpty() || other.width != width || other.height != height)
            return 0.0;

        size_t same = 0;

        for (size_t i = 0; i < pixels.size(); ++i)
            same += pixels[i] == other.pixels[i] ? 1 : 0;

        return 100.0 * (double) same / (double) pixels.size();
    }

    /** Writes a 24-bit TrueColor picture as a binary PPM, to look at what was counted. */
    void save (const char* path) const
    {
        if (auto* file = std::fopen (path, "wb"))
        {
            std::fprintf (file, "P6\n%d %d\n255\n", width, height);

            for (auto pixel : pixels)
            {
                const unsigned char rgb[] = { (unsigned char) (pixel >> 16), (unsigned char) (pixel >> 8), (unsigned char) pixel };
                std::fwrite (rgb, 1, 3, file);
            }

            std::fclose (file);
        }
    }
};

int watch (int argc, char* argv[])
{
    if (argc < 3)
    {
        std::fprintf (stderr, "usage: first_paint --watch TITLE [--timeout SECONDS] [--settle SECONDS] [--interval MS] [--save FILE.ppm]\n");
        return 2;
    }

    const std::string title = argv[2];
    double timeout = 30.0, settle = 2.0, interval = 2.0;
    const char* savePath = nullptr;

    for (int i = 3; i + 1 < argc; i += 2)
    {
        const std::string option = argv[i];

        if (option == "--timeout")
            timeout = std::atof (argv[i + 1]);
        else if (option == "--settle")
            settle = std::atof (argv[i + 1]);
        else if (option == "--interval")
            interval = std::atof (argv[i + 1]);
        else if (option == "--save")
            savePath = argv[i + 1];
    }

    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
    {
        std::fprintf (stderr, "first_paint: no display\n");
        return 1;
    }

    XSetErrorHandler (ignoreErrors);
    const auto root = DefaultRootWindow (display);
    XSelectInput (display, root, SubstructureNotifyMask);
    XSync (display, False);

    // Top-level windows and when they were created and mapped (0: not seen).
    struct Times
    {
        long long created = 0, mapped = 0;
    };
    std::map<Window, Times> windows;

    {
        Window rootReturn = 0, parent = 0, *children = nullptr;
        unsigned count = 0;

        if (XQueryTree (display, root, &rootReturn, &parent, &children, &count) != 0)
        {
            for (unsigned i = 0; i < count; ++i)
            {
                XWindowAttributes attributes{};
                const auto viewable = XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable;
                windows[children[i]] = { 0, viewable ? now() : 0 };
            }

            XFree (children);
        }
    }

    const auto deadline = now() + (long long) (timeout * 1e9);
    Window target = 0;
    long long lastLook = 0;

    while (now() < deadline)
    {
        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);

            if (event.type == CreateNotify && event.xcreatewindow.parent == root)
                windows[event.xcreatewindow.window].created = now();
            else if (event.type == MapNotify && event.xmap.event == root)
                windows[event.xmap.window].mapped = now();
            else if (event.type == DestroyNotify && event.xdestroywindow.window != target)
                windows.erase (event.xdestroywindow.window);
        }

        if (target == 0)
            for (const auto& [window, times] : windows)
                if (times.mapped != 0 && hasTitle (display, window, title))
                    target = window;

        if (target != 0)
        {
            const auto look = now();
            auto picture = Picture::of (display, target);
            const auto answered = now();

            if (! picture.isEmpty() && ! picture.isPlain())
            {

                if (savePath != nullptr)
                    picture.save (savePath);

                usleep ((useconds_t) (settle * 1e6));
                const auto settled = Picture::of (display, target);
                const auto& times = windows[target];
                std::printf ("window 0x%lx created %lld mapped %lld painted %lld checked-before %lld settled-same %.2f size %dx%d\n",
                             target, times.created, times.mapped, answered, lastLook != 0 ? lastLook : look,
                             picture.percentSameAs (settled), picture.width, picture.height);
                XCloseDisplay (display);
                return 0;
            }

            lastLook = look;
            usleep ((useconds_t) (interval * 1000.0));
            continue;
        }

        pollfd connection{ ConnectionNumber (display), POLLIN, 0 };
        poll (&connection, 1, 5);
    }

    std::fprintf (stderr, "first_paint: no painted window named \"%s\" within %g s\n", title.c_str(), timeout);
    XCloseDisplay (display);
    return 1;
}
} // namespace

int main (int argc, char* argv[])
{
    const std::string mode = argc > 1 ? argv[1] : "";

    if (mode == "--stamp")
        return stamp (argc, argv);

    if (mode == "--watch")
        return watch (argc, argv);

    std::fprintf (stderr, "usage: first_paint --stamp FILE -- PROGRAM [ARGUMENT]...\n"
                          "       first_paint --watch TITLE [--timeout SECONDS] [--settle SECONDS] [--interval MS] [--save FILE.ppm]\n");
    return 2;
}
