/*
 * Lets a test run itself inside a USB interface simulator and talk to it. Called at the top of a
 * test, enterSimulator either finds the program already running under the simulator for that test,
 * or starts the simulator with this program filtered to the current test, waits for it and tells
 * the outer test to return. Inside the run, send and getState exchange one-line commands over the
 * simulator's control socket, and readLog parses its request log. The tone helpers measure how
 * strongly a frequency sounds in a recording that readRecording loads.
 */
#include "SimulatedUsb.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace SimulatedUsb
{
namespace
{
    // Carries the test name into the child run, so enterSimulator there can tell its own test from
    // others.
    constexpr const char* testVariable = "QUENWAVE_USBSIM_TEST";
    constexpr int childTimeoutMs = 300 * 1000;

    juce::String getCurrentTestName()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return juce::String (info->test_suite_name()) + "." + info->name();
    }

    /** Waits for the child, killing it (and so its own child) when it takes too long. */
    int waitFor (pid_t child)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) childTimeoutMs;
        int status = 0;

        // Polls every 20 ms rather than blocking, so the timeout can fire. A timed-out run returns
        // -1, a normal exit returns its status, and a signal returns 128 plus its number.
        while (waitpid (child, &status, WNOHANG) == 0)
        {
            if (juce::Time::getMillisecondCounter() > deadline)
            {
                ADD_FAILURE() << "the run inside the simulator did not end; stopped";
                kill (child, SIGTERM);
                waitpid (child, &status, 0);
                return -1;
            }

            juce::Thread::sleep (20);
        }

        return WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
    }

    int runInSimulator (const juce::String& testName, std::initializer_list<const char*> simulatorArguments)
    {
        const auto simulator = qwtest::getBinaryFolder().getChildFile ("tools/usbsim/usbsim");

        if (! simulator.existsAsFile())
        {
            ADD_FAILURE() << "the simulator is not built: " << simulator.getFullPathName() << " (target usbsim)";
            return -1;
        }

        juce::StringArray arguments{ simulator.getFullPathName() };

        for (const auto* argument : simulatorArguments)
            arguments.add (argument);

        arguments.add ("--");
        arguments.add (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName());
        arguments.add ("--gtest_filter=" + testName);

        // These pointers point into arguments, which stays alive until execv, and argv ends with
        // the null entry that execv needs.
        std::vector<char*> argv;

        for (auto& argument : arguments)
            argv.push_back (const_cast<char*> (argument.toRawUTF8()));

        argv.push_back (nullptr);

        // Set before fork so the child inherits it, and cleared in the parent right after so later
        // runs in this process do not see it.
        setenv (testVariable, testName.toRawUTF8(), 1);
        const auto child = fork();

        if (child == 0)
        {
            // Between fork and exec only async-signal-safe calls; the run dies with the test.
            prctl (PR_SET_PDEATHSIG, SIGKILL);
            execv (argv[0], argv.data());
            // Reached only when execv fails; 127 then shows up as the run's exit code.
            _exit (127);
        }

        unsetenv (testVariable);

        if (child < 0)
        {
            ADD_FAILURE() << "cannot start the simulator";
            return -1;
        }

        return waitFor (child);
    }

    juce::String getEnvironment (const char* name)
    {
        const auto* value = std::getenv (name);
        return value != nullptr ? juce::String (value) : juce::String();
    }

    juce::String exchange (const juce::String& command)
    {
        const auto path = getEnvironment ("QUENWAVE_USBSIM_CONTROL");
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // A path longer than sun_path is cut to fit.
        path.copyToUTF8 (address.sun_path, sizeof (address.sun_path));

        const auto fd = socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);

        if (fd < 0 || connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0)
        {
            if (fd >= 0)
                close (fd);

            return "error: cannot reach the simulator at " + path;
        }

        const auto line = command + "\n";
        auto ok = ::send (fd, line.toRawUTF8(), line.getNumBytesAsUTF8(), MSG_NOSIGNAL) == (ssize_t) line.getNumBytesAsUTF8();
        juce::MemoryOutputStream reply;

        // Reads one byte at a time up to the newline, so nothing past the reply is consumed; a
        // closed or failed socket ends the loop with ok false.
        for (char c = 0; ok && c != '\n';)
        {
            ok = recv (fd, &c, 1, 0) == 1;

            if (ok && c != '\n')
                reply.writeByte (c);
        }

        close (fd);
        // Failure texts begin with error, so the check in send for an ok prefix reports them.
        return ok ? reply.toString() : "error: no answer to " + command;
    }
} // namespace

bool enterSimulator (std::initializer_list<const char*> simulatorArguments)
{
    const auto testName = getCurrentTestName();

    if (getEnvironment ("QUENWAVE_USBSIM_CONTROL").isNotEmpty())
    {
        // The whole program may have been started inside a simulator set up for another test.
        if (getEnvironment (testVariable) == testName)
            return true;

        // GTEST_SKIP returns from the function it sits in, which must return void, so it runs
        // inside a lambda while the skip still marks this test.
        []
        { GTEST_SKIP() << "runs in a simulator of its own"; }();
        return false;
    }

    // A simulated interface is timed by a JACK server without real-time priority: two of them at
    // once on a small machine starve each other, so the simulator runs one test at a time.
    juce::InterProcessLock simulatorLock ("quenwave-usbsim-tests");
    const juce::InterProcessLock::ScopedLockType oneAtATime (simulatorLock);
    EXPECT_EQ (0, runInSimulator (testName, simulatorArguments)) << "the run inside the simulator failed (its output is above)";
    // Returning false tells the calling test to stop, since its checks already ran in the child.
    return false;
}

juce::String send (const juce::String& command)
{
    const auto reply = exchange (command);
    EXPECT_TRUE (reply.startsWith ("ok")) << command << " -> " << reply;
    return reply;
}

juce::var getState (const juce::String& deviceName)
{
    // The text after the first ok is parsed as JSON.
    return juce::JSON::parse (send ("state " + deviceName).fromFirstOccurrenceOf ("ok ", false, false));
}

juce::Array<juce::var> readLog()
{
    juce::StringArray lines;
    juce::File (getEnvironment ("QUENWAVE_USBSIM_LOG")).readLines (lines);
    juce::Array<juce::var> requests;

    for (const auto& line : lines)
        if (line.isNotEmpty())
            requests.add (juce::JSON::parse (line));

    return requests;
}

// Only the log entries whose bRequest field equals the given value, in log order.
juce::Array<juce::var> readLog (int bRequest)
{
    juce::Array<juce::var> requests;

    for (const auto& request : readLog())
        if ((int) request["bRequest"] == bRequest)
            requests.add (request);

    return requests;
}
double toneFrequency (int input)
{
    // Each input gets its own multiple of 375 Hz: input 0 gets 375 Hz and input 3 gets 1500 Hz.
    return 375.0 * (input + 1);
}

double amplitudeAt (const float* samples, int count, double frequency, double rate)
{
    // A Goertzel filter at the given frequency. For a sine wave over whole periods, twice the
    // square root of the final power, divided by count, gives its peak amplitude.
    const auto coefficient = 2.0 * std::cos (2.0 * juce::MathConstants<double>::pi * frequency / rate);
    double previous = 0.0, beforePrevious = 0.0;

    for (int i = 0; i < count; ++i)
    {
        const auto current = samples[i] + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }

    const auto power = previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    // The clamp keeps sqrt away from a negative power.
    return 2.0 * std::sqrt (juce::jmax (0.0, power)) / count;
}

double loudestAmplitudeAt (const float* samples, int count, double frequency, double rate)
{
    // 40 ms hold whole periods of every input's tone and of 1 kHz at 48 kHz.
    const auto stretch = juce::jmax (1, juce::roundToInt (rate * 0.04));
    auto loudest = 0.0;

    // Windows do not overlap, a tail shorter than a window is skipped, and fewer samples than one
    // window give 0.
    for (int start = 0; start + stretch <= count; start += stretch)
        loudest = juce::jmax (loudest, amplitudeAt (samples + start, stretch, frequency, rate));

    return loudest;
}

std::unique_ptr<juce::AudioBuffer<float>> readRecording (const juce::File& file, double& rate)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));

    if (reader == nullptr)
        return {};

    // rate is written only when the file opens as WAV; a null result leaves it untouched.
    rate = reader->sampleRate;
    auto buffer = std::make_unique<juce::AudioBuffer<float>> ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (buffer.get(), 0, (int) reader->lengthInSamples, 0, true, true);
    return buffer;
}
} // namespace SimulatedUsb
