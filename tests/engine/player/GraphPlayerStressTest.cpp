// Device restarts on a thread of their own while the message thread edits the graph, changes
// the root graph and sends matrices, and a MIDI thread sends notes. Starting prepares the graph,
// which compiles it under the message-thread lock, while the message thread takes the player's
// lock: in the wrong order the two wait for each other. Run it under ThreadSanitizer too
// (scripts/test --tsan).

#include "TestAudioDevice.h"

#include "../graph/GraphTestProcessor.h"

#include "engine/graph/AudioGraphIOProcessor.h"
#include "engine/player/GraphPlayer.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <random>
#include <thread>

namespace
{
using IO = GraphProcessor::AudioGraphIOProcessor;

/** Ends the process with a message when the test has not finished in time: a deadlock would
    otherwise only show as a test that never ends.
*/
class Watchdog
{
public:
    explicit Watchdog (int seconds)
        : thread ([this, seconds]
                  {
            std::unique_lock<std::mutex> lock (mutex);

            if (! finished.wait_for (lock, std::chrono::seconds (seconds), [this] { return done; }))
            {
                std::fprintf (stderr, "deadlock: the device thread and the message thread are waiting for each other\n");
                std::abort();
            } })
    {
    }

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }

        finished.notify_all();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread thread;
};
} // namespace

TEST (GraphPlayerStress, DeviceRestartsWhileTheMessageThreadEditsTheGraph)
{
    constexpr int numRestarts = 200;
    constexpr int blocksPerRun = 8;

    GraphProcessor graph;
    auto* in = graph.addNode (new IO (IO::AudioInput));
    auto* out = graph.addNode (new IO (IO::AudioOutput));
    in->connectAudioTo (out);

    GraphProcessor otherGraph;
    GraphPlayer player;
    player.setRootGraph (&graph);

    Watchdog watchdog (120);
    std::atomic<int> restarts{ 0 };
    std::atomic<bool> stopMidi{ false };

    std::thread device ([&]
                        {
        std::mt19937 random (1);

        for (int run = 0; run < numRestarts; ++run)
        {
            const auto ins = 1 + (int) (random() % 6);
            const auto outs = 1 + (int) (random() % 6);
            const auto blockSize = 32 << (random() % 4);
            qwtest::TestAudioDevice testDevice (ins, outs, run % 2 == 0 ? 48000.0 : 44100.0, blockSize);

            player.audioDeviceAboutToStart (&testDevice);
            const auto inputs = qwtest::constantInputs (ins, blockSize);

            for (int block = 0; block < blocksPerRun; ++block)
                qwtest::playBlock (player, inputs, outs);

            player.audioDeviceStopped();
            ++restarts;
        } });

    std::thread midi ([&]
                      {
        while (! stopMidi)
        {
            player.handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOn (1, 64, 0.5f).withTimeStamp (juce::Time::getMillisecondCounterHiRes() * 0.001));
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        } });

    std::mt19937 random (2);
    juce::Array<juce::uint32> added;

    while (restarts < numRestarts)
    {
        switch (random() % 6)
        {
            case 0:
            case 1:
            {
                auto* node = graph.addNode (new graphtest::TestProcessor ({}));
                in->connectAudioTo (node);
                node->connectAudioTo (out);
                added.add (node->nodeId);
                break;
            }

            case 2:
                if (! added.isEmpty())
                    graph.removeNode (added.removeAndReturn ((int) (random() % (unsigned) added.size())));

                break;

            case 3:
            {
                Vornel::MatrixState matrix (6, 6);
                matrix.connect ((int) (random() % 6), (int) (random() % 6));
                player.setConnectionMatrix (matrix);
                break;
            }

            case 4:
                player.setRootGraph (random() % 2 == 0 ? &otherGraph : &graph);
                break;

            default:
                (void) player.getInputRMS ((int) (random() % 8));
                break;
        }

        // Lets the device thread have the message-thread lock, and the rebuilds run.
        qwtest::runMessageLoopFor (1);
    }

    device.join();
    stopMidi = true;
    midi.join();

    EXPECT_EQ (restarts, numRestarts);
    player.setRootGraph (nullptr);
}

TEST (GraphPlayerStress, GainsAndMutesSurviveFiftyRestartsWithRandomSettings)
{
    constexpr int numRestarts = 50;
    constexpr int numChannels = 4;

    GraphProcessor graph;
    auto* in = graph.addNode (new IO (IO::AudioInput));
    auto* out = graph.addNode (new IO (IO::AudioOutput));
    graphtest::TestProcessor::Config config;
    config.ins = config.outs = numChannels;
    auto* effect = graph.addNode (new graphtest::TestProcessor (config));

    GraphPlayer player;
    player.setRootGraph (&graph);

    // A muted output, gains on the others and on the effect, as the user left them while the
    // device ran; one block takes them in.
    const float outputGains[numChannels] = { 1.0f, 0.5f, 0.25f, 2.0f };

    {
        qwtest::TestAudioDevice first (numChannels, numChannels);
        player.audioDeviceAboutToStart (&first);

        // Wired once the input and output nodes have the device's channels, and compiled.
        in->connectAudioTo (effect);
        effect->connectAudioTo (out);
        qwtest::runMessageLoopFor (50);

        for (int channel = 0; channel < numChannels; ++channel)
            out->setInputGain (channel, outputGains[channel]);

        out->setInputMuted (0, true);
        effect->setGain (0.5f);
        qwtest::playBlock (player, qwtest::constantInputs (numChannels, 256), numChannels);
        player.audioDeviceStopped();
    }

    Watchdog watchdog (120);
    std::atomic<bool> finished{ false };
    std::atomic<int> failures{ 0 };

    std::thread device ([&]
                        {
        std::mt19937 random (3);
        const double rates[] = { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };

        for (int run = 0; run < numRestarts; ++run)
        {
            const auto rate = rates[random() % std::size (rates)];
            const auto blockSize = 16 + (int) (random() % 2033);
            qwtest::TestAudioDevice testDevice (numChannels, numChannels, rate, blockSize);
            player.audioDeviceAboutToStart (&testDevice);

            bool intact = out->isInputMuted (0) && effect->getGain (0) == 0.5f;

            for (int channel = 1; channel < numChannels; ++channel)
                intact = intact && ! out->isInputMuted (channel) && out->getInputGain (channel) == outputGains[channel];

            // Channel c carries 0.1 * (c + 1) through the effect at half gain.
            const auto played = qwtest::playBlock (player, qwtest::constantInputs (numChannels, blockSize), numChannels);
            intact = intact && played.getMagnitude (0, 0, blockSize) == 0.0f;

            for (int channel = 1; channel < numChannels; ++channel)
                intact = intact && std::abs (played.getSample (channel, blockSize - 1) - 0.05f * (float) (channel + 1) * outputGains[channel]) < 1.0e-5f;

            if (! intact)
            {
                std::fprintf (stderr, "restart %d at %g Hz, %d samples: a gain or a mute was lost\n", run, rate, blockSize);
                ++failures;
            }

            player.audioDeviceStopped();
        }

        finished = true; });

    // The device thread takes the message-thread lock to prepare the graph.
    while (! finished)
        qwtest::runMessageLoopFor (1);

    device.join();
    EXPECT_EQ (failures, 0);
    player.setRootGraph (nullptr);
}
