// The player on a real device: a JACK server with its dummy backend gives timed callbacks, and
// the framework's device manager opens it the way the program opens the interface's device.

#include "../graph/GraphTestProcessor.h"

#include "engine/graph/AudioGraphIOProcessor.h"
#include "engine/player/GraphPlayer.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using IO = GraphProcessor::AudioGraphIOProcessor;

constexpr double sampleRate = 48000.0;
constexpr int periodSize = 256;
// About a second of the server's periods: enough that a callback running as fast as it can
// stands out from one the server paces, however the machine is loaded.
constexpr int blocksToPlay = 200;

/** A JACK server of its own, with the dummy backend, for the life of the object. It is ended
    with SIGTERM: a server that cannot clean up stays registered, and JACK allows only a few.
*/
class DummyJackServer
{
public:
    DummyJackServer()
        : name ("quenwave-test-" + juce::String ((int) getpid()))
    {
        setenv ("JACK_DEFAULT_SERVER", name.toRawUTF8(), 1);

        const juce::StringArray arguments{ "jackd", "--realtime", "-n", name, "-d", "dummy",
                                           "-r", juce::String ((int) sampleRate), "-p", juce::String (periodSize) };
        std::vector<char*> argv;

        for (auto& argument : arguments)
            argv.push_back (const_cast<char*> (argument.toRawUTF8()));

        argv.push_back (nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        started = posix_spawnp (&pid, "jackd", &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy (&actions);
    }

    ~DummyJackServer()
    {
        if (started)
        {
            kill (pid, SIGTERM);

            for (int i = 0; i < 500 && waitpid (pid, nullptr, WNOHANG) == 0; ++i)
                juce::Thread::sleep (10);

            if (kill (pid, 0) == 0)
            {
                kill (pid, SIGKILL);
                waitpid (pid, nullptr, 0);
            }
        }

        unsetenv ("JACK_DEFAULT_SERVER");
    }

    const juce::String name;
    pid_t pid = 0;
    bool started = false;
};

/** Opens the server's device through the device manager; empty on success, else the error. */
juce::String openJackDevice (juce::AudioDeviceManager& manager)
{
    manager.getAvailableDeviceTypes(); // makes the types
    manager.setCurrentAudioDeviceType ("JACK", true);
    auto* type = manager.getCurrentDeviceTypeObject();

    if (type == nullptr)
        return "no JACK device type";

    juce::String error = "the server did not come up";

    // The server needs a moment before clients can connect.
    qwtest::runMessageLoopUntil ([&]
                                 {
        type->scanForDevices();
        const auto outputs = type->getDeviceNames (false);

        if (outputs.isEmpty())
            return false;

        auto setup = manager.getAudioDeviceSetup();
        setup.outputDeviceName = outputs[0];
        setup.inputDeviceName = type->getDeviceNames (true)[0];
        setup.sampleRate = sampleRate;
        setup.bufferSize = periodSize;
        setup.useDefaultInputChannels = setup.useDefaultOutputChannels = true;
        error = manager.setAudioDeviceSetup (setup, true);
        return error.isEmpty() && manager.getCurrentAudioDevice() != nullptr; },
                                 20000);

    return error;
}
} // namespace

TEST (GraphPlayerOnJack, PlaysTheGraphInCallbacksPacedByTheServer)
{
    if (! juce::File ("/usr/bin/jackd").existsAsFile())
        GTEST_SKIP() << "jackd is not installed";

    DummyJackServer server;
    ASSERT_TRUE (server.started);

    GraphProcessor graph;
    auto* in = graph.addNode (new IO (IO::AudioInput));
    auto* out = graph.addNode (new IO (IO::AudioOutput));
    auto* processor = new graphtest::TestProcessor ({});
    auto* node = graph.addNode (processor);
    in->connectAudioTo (node);
    node->connectAudioTo (out);

    juce::AudioDeviceManager manager;
    const auto error = openJackDevice (manager);
    ASSERT_TRUE (error.isEmpty()) << error;
    auto* device = manager.getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getCurrentSampleRate(), sampleRate);
    EXPECT_EQ (device->getCurrentBufferSizeSamples(), periodSize);

    GraphPlayer player;
    player.setRootGraph (&graph);
    manager.addAudioCallback (&player);
    EXPECT_EQ (player.getSampleRate(), sampleRate);
    EXPECT_GT (processor->numPrepares.load(), 0);
    EXPECT_EQ (processor->preparedSampleRate, sampleRate);
    EXPECT_EQ (processor->preparedBlockSize, periodSize);

    // However late a loaded machine makes the server, the blocks come; and never much faster
    // than its clock, which a player that ran its callbacks free would be, by far. How many
    // periods are dropped is measured by bench/graph's player_dropouts.
    // Not an ASSERT: the player has to leave the device before it goes.
    const auto startBlocks = processor->numBlocks.load();
    const auto startTime = juce::Time::getMillisecondCounterHiRes();
    EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return processor->numBlocks.load() - startBlocks >= blocksToPlay; },
                                              30000))
        << processor->numBlocks.load() - startBlocks << " blocks of " << blocksToPlay;
    const auto blocks = processor->numBlocks.load() - startBlocks;
    const auto periodsElapsed = (juce::Time::getMillisecondCounterHiRes() - startTime) / 1000.0 * sampleRate / periodSize;
    EXPECT_LT (blocks, 2.0 * periodsElapsed + 2.0) << "the server's clock paces the callbacks";

    manager.removeAudioCallback (&player);
    EXPECT_EQ (player.getSampleRate(), 0.0) << "removing the callback stops the player";
    const auto blocksAtRemoval = processor->numBlocks.load();
    qwtest::runMessageLoopFor (100);
    EXPECT_EQ (processor->numBlocks.load(), blocksAtRemoval) << "a removed player plays no more blocks";
    manager.closeAudioDevice();
    player.setRootGraph (nullptr);
}
