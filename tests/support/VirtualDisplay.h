#pragma once

/** Makes the display the tests run on behave, for the framework, like the desktop the program
    runs on. Made once in the test programs' main, before the framework connects, and kept until
    the end.

    - A bare virtual X server (no window manager) has never heard of the window-manager atoms,
      and the framework reads them once, "if they exist", when it first connects; it then sends
      a zero atom while putting a window on the screen. They are defined on a connection of this
      object's, held to the end, so the server keeps them.
    - The program is an application, for which the framework answers X errors by ignoring them
      (a window that vanished, a hint the server does not know). A test program is not one, and
      Xlib's own handler would end it at the first such error; here each is reported and passed
      over, and the test's own checks decide.

    Xlib is opened at run time, as the framework opens it; without a display this does nothing.
*/
class VirtualDisplay
{
public:
    VirtualDisplay();
    ~VirtualDisplay();

private:
    // Xlib's header stays out of this one: its macros (None, Bool, Status) would reach every
    // file that includes it.
    void* library = nullptr;
    void* display = nullptr;
    void* closeDisplay = nullptr;

    VirtualDisplay (const VirtualDisplay&) = delete;
    VirtualDisplay& operator= (const VirtualDisplay&) = delete;
};
