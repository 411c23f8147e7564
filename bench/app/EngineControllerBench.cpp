// The effects rack controller on a headless program (no audio device):
//   levels/20pins          one tick of the level timer over a device of 10 input and 10 output
//                          pins whose input levels change on every tick
//   snapshot/restore/20mda recalling a global snapshot of a rack of 20 mda effects in a chain,
//                          prepared to play at 48 kHz and 256 samples as a running device would,
//                          up to a new rendering sequence

#include "app/ApplicationController.h"
#include "app/EngineController.h"
#include "app/Settings.h"
#include "app/World.h"
#include "control/AudioEngine.h"
#include "control/EngineGraph.h"
#include "engine/graph/AudioGraphIOProcessor.h"
#include "engine/plugins/PluginManager.h"
#include "model/DataPath.h"
#include "model/Slugs.h"
#include "model/Tags.h"

#include <benchmark/benchmark.h>

namespace
{
const char* const mdaEffects[] = { "Overdrive", "Delay", "Ambience", "Combo", "Leslie", "Limiter", "Dynamics", "ThruZero" };
constexpr int rackSize = 20;

/** The program's world and controllers with their files in a temporary folder. */
struct Program
{
    Program()
    {
        DataPath::useRootPath (folder.getChildFile ("Music/Quenwave"));
        auto options = Settings::defaultOptions();
        options.folderName = folder.getFullPathName();
        world = std::make_unique<World> (options);
        controller = std::make_unique<ApplicationController> (*world);
        controller->initialize();
    }

    ~Program()
    {
        controller.reset();
        world.reset();
        DataPath::useRootPath ({});
        folder.deleteRecursively();
    }

    juce::File folder = juce::File::createTempFile ("bench");
    std::unique_ptr<World> world;
    std::unique_ptr<ApplicationController> controller;
};

/** A device tree with ten pins of each direction, as the devices controller leaves it. */
juce::ValueTree createDevice()
{
    juce::ValueTree device (Tags::device), pins (Tags::pins);
    device.setProperty (Vornel::Slugs::id, (juce::int64) 11, nullptr);

    for (const auto* kind : { "hardwareInput", "hardwareOutput" })
        for (int n = 0; n < rackSize / 2; ++n)
            pins.appendChild (juce::ValueTree (Tags::pin)
                                  .setProperty (Vornel::Slugs::type, kind, nullptr)
                                  .setProperty (Tags::pinNumber, n, nullptr)
                                  .setProperty (Tags::gain, -600, nullptr)
                                  .setProperty (Tags::muted, false, nullptr),
                              nullptr);

    device.appendChild (pins, nullptr);
    device.appendChild (Vornel::MatrixState (rackSize / 2, rackSize / 2).createValueTree ("matrix"), nullptr);
    return device;
}

void levelTick (benchmark::State& state)
{
    Program program;
    juce::ValueTree driver (Tags::driver), devices (Tags::devices);
    devices.appendChild (createDevice(), nullptr);
    driver.appendChild (devices, nullptr);
    program.controller->getCurrentProject().getDriversValueTree().appendChild (driver, nullptr);

    auto& graph = program.world->audioEngine()->getRootGraphProcessor();
    graph.setPlayConfigDetails (rackSize / 2, rackSize / 2, 48000.0, 256);
    auto& rack = *program.controller->getEngineController();
    rack.activate();
    auto* input = graph.getAudioInputNode();
    int tick = 0;

    for (auto _ : state)
    {
        const auto level = ++tick % 2 == 0 ? 0.5f : 0.25f;

        for (int channel = 0; channel < rackSize / 2; ++channel)
            input->setOutputRMS (channel, level);

        rack.updateLevels();
    }

    rack.deactivate();
}

juce::PluginDescription describeMda (PluginManager& plugins, const juce::String& name)
{
    for (auto* format : plugins.formats().getFormats())
    {
        if (format->getName() != "LV2")
            continue;

        juce::OwnedArray<juce::PluginDescription> found;
        format->findAllTypesForFile (found, "http://drobilla.net/plugins/mda/" + name);

        if (! found.isEmpty())
            return *found.getFirst();
    }

    return {};
}

void restoreSnapshot (benchmark::State& state)
{
    using IO = GraphProcessor::AudioGraphIOProcessor;
    Program program;
    auto engine = program.world->audioEngine();
    auto& plugins = program.world->getPlugins();
    auto& graph = engine->getRootGraphProcessor();
    graph.setPlayConfigDetails (2, 2, 48000.0, 256);

    auto* previous = graph.addNode (new IO (IO::AudioInput));

    for (int i = 0; i < rackSize; ++i)
    {
        juce::String error;
        auto* node = graph.addNode (plugins.createPlugin (describeMda (plugins, mdaEffects[i % std::size (mdaEffects)]), error));

        if (node == nullptr)
        {
            state.SkipWithError (error.toRawUTF8());
            return;
        }

        previous->connectAudioTo (node);
        previous = node;
    }

    previous->connectAudioTo (graph.addNode (new IO (IO::AudioOutput)));
    graph.prepareToPlay (48000.0, 256);
    const auto snapshot = engine->buildGlobalSnapshot();

    // The rendering sequence is built on the next message-loop turn: count it in.
    for (auto _ : state)
    {
        engine->restoreGlobalSnapshot (snapshot, plugins, {});
        graph.buildRenderingSequence();
    }

    state.counters["nodes"] = graph.getNumNodes();
    state.counters["connections"] = graph.getNumConnections();
    graph.clear();
}
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;

    benchmark::RegisterBenchmark ("levels/20pins", levelTick)->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("snapshot/restore/20mda", restoreSnapshot)->Unit (benchmark::kMillisecond);

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
