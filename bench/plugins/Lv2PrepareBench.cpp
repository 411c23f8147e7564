// What restarting the audio device costs a rack of ten LV2 plug-ins: each one is prepared again,
// and the LV2 host makes a new instance (carrying the whole state over as text) unless the rate
// and block size stayed the same. The plug-ins are the test fixture "Quenwave LV2 Big State"
// (tools/testplugins/lv2, built with QUENWAVE_TESTS=ON), whose state holds as many kibibytes as
// its "State size" control says, and ten mda effects for comparison.
//   bench_lv2_prepare [repeats]      prints one line per rack: median milliseconds per restart

#include "engine/plugins/PluginManager.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{
constexpr int rackSize = 10;
const juce::String bigStateUri ("https://quenwave.invalid/testplugins/lv2/bigstate");
const char* const mdaNames[] = { "Overdrive", "Delay", "Ambience", "Combo", "Leslie", "Limiter", "Dynamics", "ThruZero", "Detune", "DubDelay" };

juce::AudioPluginFormat& lv2Format (PluginManager& plugins)
{
    for (auto* format : plugins.formats().getFormats())
        if (format->getName() == "LV2")
            return *format;

    std::abort();
}

std::unique_ptr<Vornel::Processor> load (PluginManager& plugins, const juce::String& uri)
{
    juce::OwnedArray<juce::PluginDescription> found;
    lv2Format (plugins).findAllTypesForFile (found, uri);
    juce::String error;
    auto processor = found.isEmpty() ? nullptr : plugins.createProcessor (*found.getFirst(), error);

    if (processor == nullptr)
    {
        std::fprintf (stderr, "cannot load %s: %s\n", uri.toRawUTF8(), error.toRawUTF8());
        std::exit (1);
    }

    return processor;
}

double medianMilliseconds (int repeats, const std::function<void (int)>& run)
{
    std::vector<double> times;

    for (int i = 0; i < repeats; ++i)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        run (i);
        times.push_back (juce::Time::getMillisecondCounterHiRes() - start);
    }

    std::sort (times.begin(), times.end());
    return times[times.size() / 2];
}

void measureRack (const char* name, std::vector<std::unique_ptr<Vornel::Processor>>& rack, int stateKibibytes, int repeats)
{
    const auto restart = [&rack] (double rate, int blockSize)
    {
        for (auto& plugin : rack)
            plugin->prepareToPlay (rate, blockSize);
    };

    restart (48000.0, 256);

    // A control's new value reaches the plug-in with the next block, and a new instance would
    // start from the state saved before it.
    for (auto& plugin : rack)
    {
        for (auto* parameter : plugin->getParameters())
            if (parameter->getName (64) == "State size")
                parameter->setValue ((float) stateKibibytes / 65536.0f);

        juce::AudioBuffer<float> buffer (juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels()), 256);
        buffer.clear();
        juce::MidiBuffer midi;
        plugin->processBlock (buffer, midi);
    }

    juce::MemoryBlock state;
    rack.front()->getStateInformation (state);
    const auto same = medianMilliseconds (repeats, [&] (int)
                                          { restart (48000.0, 256); });
    // Every round switches the rate, so every prepare makes a new instance.
    const auto changed = medianMilliseconds (repeats, [&] (int i)
                                             { restart (i % 2 == 0 ? 44100.0 : 48000.0, 256); });

    std::printf ("%-28s %12.1f %16.1f %16.1f\n", name, (double) state.getSize() / 1024.0, same, changed);
    std::fflush (stdout);
}
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    const int repeats = argc > 1 ? juce::jmax (1, std::atoi (argv[1])) : 5;

    PluginManager plugins;
    const auto fixtures = juce::File (QUENWAVE_BINARY_DIR).getChildFile ("testplugins/LV2");
    lv2Format (plugins).searchPathsForPlugins (juce::FileSearchPath (fixtures.getFullPathName()), false, false);

    std::printf ("%-28s %12s %16s %16s\n", "rack of ten", "state KiB", "same settings ms", "new rate ms");

    {
        std::vector<std::unique_ptr<Vornel::Processor>> rack;

        for (const auto* name : mdaNames)
            rack.push_back (load (plugins, juce::String ("http://drobilla.net/plugins/mda/") + name));

        measureRack ("mda effects", rack, 0, repeats);
    }

    for (const int kibibytes : { 0, 1024, 2048, 8192, 32768 })
    {
        std::vector<std::unique_ptr<Vornel::Processor>> rack;

        for (int i = 0; i < rackSize; ++i)
            rack.push_back (load (plugins, bigStateUri));

        const auto name = "big state, " + juce::String (kibibytes) + " KiB";
        measureRack (name.toRawUTF8(), rack, kibibytes, repeats);
    }

    return 0;
}
