#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <initializer_list>
#include <memory>

/** Running a test against the USB simulator (tools/usbsim).

    The bridge talks to libusb in the test's own process, so the test itself must run inside the
    simulator's testbed: a test calls enterSimulator first, which (outside) runs the same test
    again as the simulator's child and reports that run's outcome, and (inside) lets it go on.
*/
namespace SimulatedUsb
{
/** Outside the simulator: runs the current test again inside it, started with these
    arguments (e.g. { "--device", "0" }), fails the test if that run fails, and returns false.
    Inside: returns true. */
bool enterSimulator (std::initializer_list<const char*> simulatorArguments);

/** Sends one control command ("unplug 0") and returns the answer; fails the test on an error. */
juce::String send (const juce::String& command);

/** The state of an emulated device as the simulator reports it (see docs/usb.md). */
juce::var getState (const juce::String& deviceName);

/** Every request logged so far, one object per request. */
juce::Array<juce::var> readLog();

/** The requests logged so far with this bRequest. */
juce::Array<juce::var> readLog (int bRequest);

/** Every input of an emulated audio device carries a sine of its own: this amplitude, at this
    frequency for input n (counted from 0).
*/
constexpr double toneAmplitude = 0.25;
double toneFrequency (int input);

/** The amplitude of one frequency in the samples (Goertzel). */
double amplitudeAt (const float* samples, int count, double frequency, double rate);

/** The amplitude of one frequency in the loudest stretch of 40 ms of the samples. A block the
    device drops under load breaks a tone only in the stretch it falls in, and never adds one:
    this is what to compare with a tone that should be there, amplitudeAt with one that should not.
*/
double loudestAmplitudeAt (const float* samples, int count, double frequency, double rate);

/** A recording the simulator wrote ("record NAME FRAMES FILE"), and its rate; null when unreadable. */
std::unique_ptr<juce::AudioBuffer<float>> readRecording (const juce::File& file, double& rate);
} // namespace SimulatedUsb
