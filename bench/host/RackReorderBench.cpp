// Plays a rack of mda effects through the JACK device and reorders it the way a drop of a rack
// row does, many times in a row, counting what a listener would hear go wrong:
//   rack_reorder [REORDERS] [EFFECTS] [--rebuild-only]      (100 and 5 by default)
// With --rebuild-only every step only compiles the unchanged graph's op list again and swaps it
// in, which tells the cost of the swap itself from the rest of a reorder.
// It prints the JACK server's xrun count and the callbacks that came late (more than one and a
// half periods after the one before), first for a quiet stretch of the same length, then for the
// reorders. It needs a running JACK server (bench/host/reorder-dropouts starts a dummy one).

#include "app/ApplicationController.h"
#include "app/EngineController.h"
#include "app/Settings.h"
#include "app/World.h"
#include "control/AudioEngine.h"
#include "control/DeviceManager.h"
#include "control/EngineGraph.h"
#include "engine/plugins/PluginManager.h"
#include "gui/host/EffectsRackComponent.h"
#include "gui/host/EffectsRackWidget.h"
#include "model/DataPath.h"

#include <atomic>
#include <cstdio>
#include <sys/resource.h>

namespace
{
const char* const mdaEffects[] = { "Overdrive", "Delay", "Combo", "ThruZero", "Leslie", "Ambience", "Limiter", "Dynamics" };

/** Watches the device's callbacks: how many, how many late, the longest gap. Lock-free. */
class CallbackWatch : public juce::AudioIODeviceCallback
{
public:
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override
    {
        const auto rate = device->getCurrentSampleRate();
        periodTicks = rate > 0 ? (double) device->getCurrentBufferSizeSamples() / rate * (double) juce::Time::getHighResolutionTicksPerSecond() : 0.0;
        last = 0;
    }

    void audioDeviceStopped() override {}

    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const*, int, int, const juce::AudioIODeviceCallbackContext&) override
    {
        const auto now = juce::Time::getHighResolutionTicks();

        if (last != 0)
        {
            const auto gap = (double) (now - last);
            longest.store (juce::jmax (longest.load (std::memory_order_relaxed), gap), std::memory_order_relaxed);

            if (gap > 1.5 * periodTicks)
                late.fetch_add (1, std::memory_order_relaxed);
        }

        last = now;
        callbacks.fetch_add (1, std::memory_order_relaxed);
    }

    struct Count
    {
        int callbacks, late;
        double longestMs;
    };

    Count take()
    {
        const Count c{ callbacks.exchange (0), late.exchange (0),
                       longest.exchange (0.0) * 1000.0 / (double) juce::Time::getHighResolutionTicksPerSecond() };
        return c;
    }

    double periodMs() const { return periodTicks * 1000.0 / (double) juce::Time::getHighResolutionTicksPerSecond(); }

private:
    double periodTicks = 0.0;
    juce::int64 last = 0;
    std::atomic<int> callbacks{ 0 }, late{ 0 };
    std::atomic<double> longest{ 0.0 };
};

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

/** The rack's plug-in ids in the engine's processing order. */
juce::Array<juce::uint32> engineOrder (EngineController& rack)
{
    juce::Array<juce::uint32> ids;

    for (int i = 0; i < rack.getNumEffects(); ++i)
        ids.add (rack.getEffectsNode (i)->nodeId);

    return ids;
}

/** The rack's plug-in ids in the tree's order. */
juce::Array<juce::uint32> treeOrder (EffectsRackTree& tree)
{
    juce::Array<juce::uint32> ids;
    auto* root = tree.getRootItem();

    for (int i = 0; i < root->getNumSubItems(); ++i)
        if (auto* item = dynamic_cast<EffectsRackTree::PluginItem*> (root->getSubItem (i)))
            ids.add ((juce::uint32) item->getNodeId());

    return ids;
}

/** CPU time the calling thread has used, in milliseconds. */
double threadCpuMs()
{
    rusage usage{};
    getrusage (RUSAGE_THREAD, &usage);
    return (double) (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 + (double) (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

void report (const char* label, const CallbackWatch::Count& count, int xruns, double seconds, double messageCpuMs)
{
    std::printf ("%-9s %6.2f s  callbacks %6d  late %3d  longest gap %6.2f ms  xruns %d  message thread %5.1f %%\n", label, seconds,
                 count.callbacks, count.late, count.longestMs, xruns, messageCpuMs / (seconds * 10.0));
}
} // namespace

int main (int argc, char** argv)
{
    const int reorders = argc > 1 ? juce::String (argv[1]).getIntValue() : 100;
    const int numEffects = juce::jlimit (2, (int) std::size (mdaEffects), argc > 2 ? juce::String (argv[2]).getIntValue() : 5);
    const bool rebuildOnly = argc > 3 && juce::String (argv[3]) == "--rebuild-only";

    const juce::ScopedJuceInitialiser_GUI framework;
    const auto folder = juce::File::createTempFile ("bench");
    DataPath::useRootPath (folder.getChildFile ("Music/Quenwave"));
    auto options = Settings::defaultOptions();
    options.folderName = folder.getFullPathName();

    int result = 0;
    {
        World world (options);
        ApplicationController controller (world);
        controller.initialize();

        auto& devices = world.getDevices();
        devices.setCurrentAudioDeviceType ("JACK", true);
        const auto error = devices.initialise (2, 2, nullptr, false);
        auto* device = devices.getCurrentAudioDevice();

        if (device == nullptr || device->getTypeName() != "JACK")
        {
            std::fprintf (stderr, "no JACK device (%s): is a JACK server running?\n", error.toRawUTF8());
            return 1;
        }

        CallbackWatch watch;
        devices.addAudioCallback (&watch);

        auto& rack = *controller.getEngineController();
        rack.activate();
        rack.setEffectsProcessingEnabled (true);

        for (int i = 0; i < numEffects; ++i)
            if (rack.insertEffect (describeMda (world.getPlugins(), mdaEffects[i]), -1) == nullptr)
            {
                std::fprintf (stderr, "mda %s could not be loaded\n", mdaEffects[i]);
                return 1;
            }

        EffectsRackWidget widget (&controller);
        widget.setState (juce::ValueTree ("rackWindow"));
        auto& tree = widget.getRackComponent().getTree();
        auto* messages = juce::MessageManager::getInstance();

        // One drop every 50 ms: a user dragging rows as fast as a hand can.
        const int stepMs = 50;
        messages->runDispatchLoopUntil (1000);
        watch.take();
        const auto xrunsBefore = device->getXRunCount();
        const auto quietCpu = threadCpuMs();
        messages->runDispatchLoopUntil (reorders * stepMs);
        report ("quiet", watch.take(), device->getXRunCount() - xrunsBefore, reorders * stepMs / 1000.0, threadCpuMs() - quietCpu);

        int mismatches = 0;
        const auto xrunsAtStart = device->getXRunCount();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        const auto reorderCpu = threadCpuMs();

        for (int i = 0; i < reorders; ++i)
        {
            // The last row dropped onto the first: it moves to the top, every other row down.
            auto* root = tree.getRootItem();
            auto* first = dynamic_cast<EffectsRackTree::ItemBase*> (root->getSubItem (0));
            auto* last = dynamic_cast<EffectsRackTree::ItemBase*> (root->getSubItem (root->getNumSubItems() - 1));
            if (rebuildOnly)
                world.audioEngine()->getRootGraphProcessor().buildRenderingSequence();
            else
                first->dropItem (*last);
            messages->runDispatchLoopUntil (stepMs);

            if (engineOrder (rack) != treeOrder (tree))
                ++mismatches;
        }

        const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        report ("reorders", watch.take(), device->getXRunCount() - xrunsAtStart, seconds, threadCpuMs() - reorderCpu);
        std::printf ("%d reorders of %d effects, period %.2f ms, engine order behind the tree after %d of them\n", reorders, numEffects, watch.periodMs(), mismatches);
        result = mismatches == 0 ? 0 : 2;

        devices.removeAudioCallback (&watch);
        rack.deactivate();
        devices.closeAudioDevice();
    }

    DataPath::useRootPath ({});
    folder.deleteRecursively();
    return result;
}
