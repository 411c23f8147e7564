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

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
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
