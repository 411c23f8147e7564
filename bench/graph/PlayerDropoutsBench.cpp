// Plays a graph of one stereo gain, input to output, through the engine's player on the JACK
// device for a fixed time, and counts what the server made of it:
//   player_dropouts [SECONDS]      (10 by default)
// It prints the blocks the graph played, the blocks the server's clock asked for in that time,
// and the JACK server's xruns. It needs a running JACK server (its default one, or the one
// JACK_DEFAULT_SERVER names), at 48 kHz and 256 samples to compare with the player's test.

#include "GainProcessor.h"

#include "engine/graph/AudioGraphIOProcessor.h"
#include "engine/graph/GraphProcessor.h"
#include "engine/player/GraphPlayer.h"

#include <atomic>
#include <cstdio>

namespace
{
/** The benchmark's gain, counting the blocks it plays. */
class CountingGain : public GainProcessor
{
public:
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        GainProcessor::processBlock (buffer, midi);
        blocks.fetch_add (1, std::memory_order_relaxed);
    }

    std::atomic<int> blocks{ 0 };
};

/** Opens the server's first device both ways at 48 kHz and 256 samples; empty on success. */
juce::String openJackDevice (juce::AudioDeviceManager& manager)
{
    manager.getAvailableDeviceTypes(); // makes the types
    manager.setCurrentAudioDeviceType ("JACK", true);
    auto* type = manager.getCurrentDeviceTypeObject();

    if (type == nullptr || type->getTypeName() != "JACK")
        return "no JACK device type";

    type->scanForDevices();
    const auto outputs = type->getDeviceNames (false);

    if (outputs.isEmpty())
        return "no JACK server";

    auto setup = manager.getAudioDeviceSetup();
    setup.outputDeviceName = outputs[0];
    setup.inputDeviceName = type->getDeviceNames (true)[0];
    setup.sampleRate = 48000.0;
    setup.bufferSize = 256;
    setup.useDefaultInputChannels = setup.useDefaultOutputChannels = true;
    const auto error = manager.setAudioDeviceSetup (setup, true);

    if (error.isEmpty() && manager.getCurrentAudioDevice() == nullptr)
        return "the device did not open";

    return error;
}
} // namespace

int main (int argc, char** argv)
{
    const int seconds = juce::jmax (1, argc > 1 ? juce::String (argv[1]).getIntValue() : 10);

    const juce::ScopedJuceInitialiser_GUI framework;
    using IO = GraphProcessor::AudioGraphIOProcessor;

    GraphProcessor graph;
    auto* gain = new CountingGain();
    auto* node = graph.addNode (gain);
    graph.addNode (new IO (IO::AudioInput))->connectAudioTo (node);
    node->connectAudioTo (graph.addNode (new IO (IO::AudioOutput)));

    juce::AudioDeviceManager manager;
    const auto error = openJackDevice (manager);

    if (error.isNotEmpty())
    {
        std::fprintf (stderr, "%s: is a JACK server running?\n", error.toRawUTF8());
        return 1;
    }

    auto* device = manager.getCurrentAudioDevice();
    const auto rate = device->getCurrentSampleRate();
    const auto period = device->getCurrentBufferSizeSamples();

    GraphPlayer player;
    player.setRootGraph (&graph);
    manager.addAudioCallback (&player);

    // Joining the server's graph may cost a late cycle; the steady state is what is measured.
    auto* messages = juce::MessageManager::getInstance();
    messages->runDispatchLoopUntil (500);

    const auto xrunsBefore = device->getXRunCount();
    const auto blocksBefore = gain->blocks.load();
    const auto start = juce::Time::getMillisecondCounterHiRes();
    messages->runDispatchLoopUntil (seconds * 1000);
    const auto elapsed = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    const auto blocks = gain->blocks.load() - blocksBefore;
    const auto xruns = device->getXRunCount() - xrunsBefore;

    manager.removeAudioCallback (&player);
    manager.closeAudioDevice();
    player.setRootGraph (nullptr);

    const auto expected = elapsed * rate / period;
    std::printf ("%.2f s at %.0f Hz, period %d (%.2f ms): blocks %d, expected %.0f (%.1f %%), xruns %d\n", elapsed, rate, period,
                 period * 1000.0 / rate, blocks, expected, 100.0 * blocks / expected, xruns);
    return 0;
}
