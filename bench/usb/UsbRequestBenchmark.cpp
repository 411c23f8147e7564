// The time one control request takes through the bridge, libusb and the simulated interface
// (tools/usbsim), request by request. The program starts itself again inside the simulator.

#include "device/TarvexModels.h"
#include "device/usb/UsbBridge.h"
#include "device/usb/UsbDevice.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace
{
// Times single control requests against a simulated interface, one request per iteration. Without
// the simulator's control variable, main hands the process over to the simulator, which starts
// this program again with the same arguments. Inside the simulator, usbInit reports arrivals to
// keepDevice, which keeps each added device in devices. Each benchmark looks up its model's
// device, times deviceRequest with a steady clock as manual time, and adds a median counter. After
// the runs, usbTerm is called and every kept device is released.
std::vector<UsbDevice*> devices;

// Other events are ignored, and each retain here is matched by a release at the end of main.
void keepDevice (void*, UsbDevice* device, UsbBridgeEvent event)
{
    if (event == usbDeviceAdded)
    {
        device->retain();
        devices.push_back (device);
    }
}

UsbDevice* findModel (int deviceId)
{
    for (auto* device : devices)
    {
        const auto* descriptor = device->getDeviceDescriptor();

        // Bytes 10 and 11 of a USB device descriptor hold idProduct, low byte first: 0x34 and 0x12
        // give 0x1234. The first match wins.
        if ((descriptor[10] | descriptor[11] << 8) == TarvexModels::getModel (deviceId).productId)
            return device;
    }

    return nullptr;
}

/** Sends the request once per iteration, timing each, and reports the median. */
void measureRequest (benchmark::State& state, int deviceId, std::uint8_t requestType, std::uint8_t request,
                     std::uint16_t value, std::uint16_t index, std::uint16_t length)
{
    auto* device = findModel (deviceId);

    if (device == nullptr)
    {
        state.SkipWithError ("the simulated interface is missing");
        return;
    }

    // At least one byte, so a zero-length request such as the codec register write still points at
    // a buffer.
    std::vector<std::uint8_t> data (std::max<std::size_t> (length, 1));
    std::vector<double> seconds;

    for (auto _ : state)
    {
        UsbDeviceRequest setup{ requestType, request, value, index, length, data.data() };

        const auto start = std::chrono::steady_clock::now();
        // Only the request is inside the timed span; building setup is not.
        const auto completed = device->deviceRequest (setup);
        const auto elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

        if (! completed)
        {
            state.SkipWithError ("a request failed");
            break;
        }

        state.SetIterationTime (elapsed);
        seconds.push_back (elapsed);
    }

    if (! seconds.empty())
    {
        // A partial sort is enough for the median. With 5 samples it takes index 2; with an even
        // count it takes the upper of the two middle values.
        std::nth_element (seconds.begin(), seconds.begin() + (long) seconds.size() / 2, seconds.end());
        state.counters["median_us"] = seconds[seconds.size() / 2] * 1e6;
    }
}

namespace Requests = TarvexModels::Requests;

void informationRequest (benchmark::State& state)
{
    measureRequest (state, 0, Requests::vendorIn, Requests::information, 0, 0, 20);
}

void codecRegisterWrite (benchmark::State& state)
{
    measureRequest (state, 0, Requests::vendorOut, Requests::codecRegisterWrite, 0x0406, 0x010c, 0);
}

void mixerGainBlock (benchmark::State& state)
{
    measureRequest (state, 11, Requests::vendorOut, Requests::mixerGainBlock, 0, 0, 400);
}

// With UseManualTime, the reported time is the one passed to SetIterationTime.
BENCHMARK (informationRequest)->UseManualTime()->Unit (benchmark::kMicrosecond)->MinTime (2.0);
BENCHMARK (codecRegisterWrite)->UseManualTime()->Unit (benchmark::kMicrosecond)->MinTime (2.0);
BENCHMARK (mixerGainBlock)->UseManualTime()->Unit (benchmark::kMicrosecond)->MinTime (2.0);

int runInsideSimulator (int argc, char** argv)
{
    // The simulator gets devices 0 and 11, the ones the benchmarks use, and the command after
    // "--".
    std::vector<char*> arguments{ const_cast<char*> (QUENWAVE_USBSIM_PATH), const_cast<char*> ("--device"), const_cast<char*> ("0"),
                                  const_cast<char*> ("--device"), const_cast<char*> ("11"), const_cast<char*> ("--") };
    char self[4096];
    // readlink adds no terminator and returns -1 on failure; the clamp then leaves an empty path.
    const auto length = readlink ("/proc/self/exe", self, sizeof (self) - 1);
    self[std::max<ssize_t> (length, 0)] = 0;
    arguments.push_back (self);
    arguments.insert (arguments.end(), argv + 1, argv + argc);
    arguments.push_back (nullptr);

    // execv returns only on failure.
    execv (arguments[0], arguments.data());
    std::perror ("bench_usb: cannot start the simulator " QUENWAVE_USBSIM_PATH);
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (std::getenv ("QUENWAVE_USBSIM_CONTROL") == nullptr)
        return runInsideSimulator (argc, argv);

    benchmark::Initialize (&argc, argv);

    juce::MessageManager::getInstance();
    usbInit (keepDevice, nullptr);
    benchmark::RunSpecifiedBenchmarks();
    usbTerm();

    for (auto* device : devices)
        device->release();

    juce::MessageManager::deleteInstance();
    benchmark::Shutdown();
    return 0;
}
