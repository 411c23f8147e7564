// Real LV2 plug-ins through the plug-in manager:
//   scan/mda, scan/swh   every type of one package into a fresh known-plugin list (the LV2 format
//                        has read the installed bundles when it was made: format/create is that)
//   instantiate/...      one plug-in, synchronously, as the plug-in manager does
//   render/8mda/256      one 256-sample block of a graph: input, eight mda effects in a chain, output

#include "engine/graph/AudioGraphIOProcessor.h"
#include "engine/graph/GraphProcessor.h"
#include "engine/plugins/PluginManager.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
// Each full identifier in this package starts with this text: scan keeps only identifiers that
// begin with it, and the chain and instantiate benchmarks append a plug-in name to it.
const juce::String mdaPrefix ("http://drobilla.net/plugins/mda/");
const juce::String swhPrefix ("http://plugin.org.uk/swh-plugins/");

// Used for the graph's configuration, for prepareToPlay, and for the budget_us counter, so all
// three agree.
constexpr double sampleRate = 48000.0;

// Stereo effects that process every block (no silence detection that would make them free).
const char* const chainNames[] = { "Overdrive", "Delay", "Ambience", "Combo", "Leslie", "Limiter", "Dynamics", "ThruZero" };

// Returns the plug-in manager's LV2 format, found by name; if there is none, the run aborts, so
// every benchmark here requires LV2 support.
juce::AudioPluginFormat& lv2Format (PluginManager& plugins)
{
    for (auto* format : plugins.formats().getFormats())
        if (format->getName() == "LV2")
            return *format;

    std::abort();
}

// Asks the LV2 format for identifiers with an empty search path and keeps those that start with
// the prefix.
juce::StringArray identifiersWithPrefix (PluginManager& plugins, const juce::String& prefix)
{
    auto& lv2 = lv2Format (plugins);
    juce::StringArray result;

    for (const auto& identifier : lv2.searchPathsForPlugins ({}, true, false))
        if (identifier.startsWith (prefix))
            result.add (identifier);

    return result;
}

// Takes the first description found for the identifier and aborts if there is none, so a plug-in
// that is not installed stops the run.
juce::PluginDescription describe (PluginManager& plugins, const juce::String& identifier)
{
    juce::OwnedArray<juce::PluginDescription> found;
    lv2Format (plugins).findAllTypesForFile (found, identifier);

    if (found.isEmpty())
        std::abort();

    return *found.getFirst();
}

// One manager for all benchmarks, built on first use, so its construction stays out of every timed
// loop.
PluginManager& sharedPlugins()
{
    static PluginManager plugins;
    return plugins;
}

void createFormat (benchmark::State& state)
{
    for (auto _ : state)
    {
        juce::LV2PluginFormat format;
        // Keeps the constructed format from being optimised away, so each iteration pays for
        // building and destroying one.
        benchmark::DoNotOptimize (&format);
    }
}

void scan (benchmark::State& state, const juce::String& prefix)
{
    auto& plugins = sharedPlugins();
    // The identifiers are listed once, outside the loop, so only the scanning into the list is
    // timed.
    const auto identifiers = identifiersWithPrefix (plugins, prefix);

    for (auto _ : state)
    {
        // A fresh list for each iteration, so every iteration adds every type again rather than
        // finding them already known.
        juce::KnownPluginList list;

        for (const auto& identifier : identifiers)
        {
            juce::OwnedArray<juce::PluginDescription> found;
            list.scanAndAddFile (identifier, false, found, lv2Format (plugins));
        }

        state.counters["types"] = (double) list.getNumTypes();
    }
}

void instantiate (benchmark::State& state, const juce::String& identifier)
{
    auto& plugins = sharedPlugins();
    const auto description = describe (plugins, identifier);

    for (auto _ : state)
    {
        juce::String error;
        // The processor is destroyed at the end of each iteration, so the figure includes its
        // teardown.
        std::unique_ptr<Vornel::Processor> processor (plugins.createPlugin (description, error));

        if (processor == nullptr)
            state.SkipWithError (error.toRawUTF8());
    }
}

void renderChain (benchmark::State& state)
{
    using IO = GraphProcessor::AudioGraphIOProcessor;
    const auto blockSize = (int) state.range (0);
    auto& plugins = sharedPlugins();

    GraphProcessor graph;
    // The graph gets two inputs and two outputs at the benchmark's block size before any node is
    // added.
    graph.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    auto* previous = graph.addNode (new IO (IO::AudioInput));

    for (const auto* name : chainNames)
    {
        juce::String error;
        auto* node = graph.addNode (plugins.createPlugin (describe (plugins, mdaPrefix + name), error));

        // A plug-in that fails to load skips the benchmark before the timed loop starts.
        if (node == nullptr)
        {
            state.SkipWithError (error.toRawUTF8());
            return;
        }

        // previous starts as the input node, so the connections run input, then each effect in
        // order, then output.
        previous->connectAudioTo (node);
        previous = node;
    }

    previous->connectAudioTo (graph.addNode (new IO (IO::AudioOutput)));
    graph.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // The phase keeps counting across iterations, so the sine continues from block to block
    // instead of restarting; channel 0 advances 0.01 radians per sample (about 76 Hz at 48 kHz),
    // and channel 1 advances twice that.
    int phase = 0;

    for (auto _ : state)
    {
        // Filling the input happens inside the timed loop, so its cost is part of the figure.
        for (int i = 0; i < blockSize; ++i, ++phase)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, i, 0.3f * std::sin (0.01f * (float) phase * (float) (ch + 1)));

        // The graph's callback lock is taken for each block, so the cost of the lock is part of
        // the figure.
        const juce::ScopedLock sl (graph.getCallbackLock());
        graph.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    // The real time one block lasts: 256 / 48000 × 1e6 ≈ 5333 µs.
    state.counters["budget_us"] = (double) blockSize / sampleRate * 1.0e6;
    state.counters["output_rms"] = buffer.getRMSLevel (0, 0, blockSize); // the chain really plays
}
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;

    benchmark::RegisterBenchmark ("format/create", createFormat)->Unit (benchmark::kMillisecond);
    benchmark::RegisterBenchmark ("scan/mda", [] (benchmark::State& s)
                                  { scan (s, mdaPrefix); })
        ->Unit (benchmark::kMillisecond);
    benchmark::RegisterBenchmark ("scan/swh", [] (benchmark::State& s)
                                  { scan (s, swhPrefix); })
        ->Unit (benchmark::kMillisecond);
    benchmark::RegisterBenchmark ("instantiate/mda-Delay", [] (benchmark::State& s)
                                  { instantiate (s, mdaPrefix + "Delay"); })
        ->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("instantiate/swh-amp", [] (benchmark::State& s)
                                  { instantiate (s, swhPrefix + "amp"); })
        ->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("render/8mda", renderChain)->Arg (256)->Unit (benchmark::kMicrosecond);

    // Initialize runs after every benchmark is registered, so command-line filters can select
    // among them.
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
