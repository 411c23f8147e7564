#include "SimulatedUsb.h"

#include "device/usb/UsbBridge.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// The simulator's own promises that the program under test relies on.

TEST (UsbSimulator, OpensOfAbsentDevicePathsFailWithoutHarm)
{
    if (! SimulatedUsb::enterSimulator ({ "--no-audio", "--device", "0" }))
        return;

    // umockdev alone aborts the process after a few dozen of these; the framework's ALSA scan
    // makes 64.
    for (int card = 0; card < 200; ++card)
    {
        const auto path = "/dev/snd/controlC" + std::to_string (card);
        errno = 0;
        EXPECT_EQ (-1, open (path.c_str(), O_RDONLY)) << path;
        EXPECT_EQ (ENOENT, errno) << path;
    }

    const auto nullDevice = open ("/dev/null", O_RDONLY);
    EXPECT_GE (nullDevice, 0) << "paths that exist still open";
    close (nullDevice);

    auto reported = 0;
    usbInit ([] (void* count, UsbDevice*, UsbBridgeEvent)
             { ++*static_cast<int*> (count); },
             &reported);
    usbTerm();
    EXPECT_EQ (1, reported);
}
