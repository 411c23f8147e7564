// How long the plug-in host window takes to open with ten effects in the rack: from invoking its
// command through the command manager to the window's first paint on the display.
//   host_open [REOPENINGS] [--editors]      (20 by default; needs a display: bench/host/open-time)
// The program runs as it does for a user: the control panel open, every LV2 plug-in scanned, ten
// mda effects in the rack, their editors closed by their close buttons, the host window closed. A
// small component of the bench's own, put over the host view's corner right after the command
// returns, notes when the window first paints it (the upload to the display follows in the same
// call). The first opening in the process (cold) is printed apart from the reopenings, each after
// a close through the window's close button. Besides: the command alone (window built, layout
// restored, stabilized), one full repaint of the standing window, and the close. With --editors
// every effect's editor was left open when the host closed, so each opening opens them again.

#include "app/ApplicationController.h"
#include "app/CommandManager.h"
#include "app/Commands.h"
#include "app/EngineController.h"
#include "app/Settings.h"
#include "app/World.h"
#include "engine/plugins/PluginManager.h"
#include "gui/controlpanel/ControlPanelWindowFactory.h"
#include "gui/host/EffectsRackComponent.h"
#include "gui/host/EffectsRackWidget.h"
#include "gui/host/MDIPanel.h"
#include "gui/host/PluginHostView.h"
#include "gui/host/PluginWindow.h"
#include "gui/host/RackWindow.h"
#include "model/DataPath.h"
#include "model/Tags.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
const char* const mdaEffects[] = { "Overdrive", "Delay", "Combo", "ThruZero", "Leslie", "Ambience", "Limiter", "Dynamics", "DubDelay", "Detune" };

double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }

/** Notes when it is first painted. */
class PaintProbe : public juce::Component
{
public:
    void paint (juce::Graphics&) override
    {
        if (paintedAt == 0.0)
            paintedAt = nowMs();
    }

    double paintedAt = 0.0;
};

/** Every LV2 plug-in on the machine in the known list, as a user's scan leaves it: the host's
    plug-in manager lists them all. The format read every bundle when it was made.
*/
void scanLv2 (PluginManager& plugins)
{
    for (auto* format : plugins.formats().getFormats())
        if (format->getName() == "LV2")
            for (const auto& uri : format->searchPathsForPlugins ({}, true))
            {
                juce::OwnedArray<juce::PluginDescription> found;
                plugins.availablePlugins().scanAndAddFile (uri, true, found, *format);
            }
}

juce::PluginDescription describeMda (PluginManager& plugins, const juce::String& name)
{
    for (const auto& type : plugins.availablePlugins().getTypes())
        if (type.fileOrIdentifier == "http://drobilla.net/plugins/mda/" + name)
            return type;

    return {};
}

struct Opening
{
    double command = 0.0, paint = -1.0, repaint = 0.0, close = 0.0;
    int rackRows = 0, editors = 0;
};

/** Opens the host window as the mixer page's button does (but synchronously, to time the command
    apart), waits for its first paint, lets it stand a moment and closes it.
*/
Opening openAndClose (ApplicationController& controller)
{
    Opening result;
    auto* messages = juce::MessageManager::getInstance();
    const auto start = nowMs();
    controller.getCommandManager()->invokeDirectly (Commands::showPluginHost, false);
    result.command = nowMs() - start;

    auto* host = dynamic_cast<RackWindow*> (controller.getWindowManager()->getWindowOfType (WindowManager::pluginHostWindow));

    if (host == nullptr)
        return result;

    PaintProbe probe;
    host->getView().addAndMakeVisible (probe);
    probe.setBounds (0, 0, 4, 4);

    while (probe.paintedAt == 0.0 && nowMs() - start < 5000.0)
        messages->runDispatchLoopUntil (1);

    if (probe.paintedAt != 0.0)
        result.paint = probe.paintedAt - start;

    // What the painted window showed: the rack's rows and the editors opened with it.
    if (auto* rack = dynamic_cast<EffectsRackWidget*> (host->getView().getPanel().getWidget (Tags::effectsRack)))
        result.rackRows = rack->getRackComponent().getTree().getRootItem()->getNumSubItems();

    result.editors = PluginWindow::getNumWindows();

    messages->runDispatchLoopUntil (300);

    // What painting the whole window costs once it stands, to tell it from the wait for a frame.
    if (auto* peer = host->getPeer())
    {
        probe.paintedAt = 0.0;
        host->repaint();
        const auto painting = nowMs();
        peer->performAnyPendingRepaintsNow();
        result.repaint = probe.paintedAt != 0.0 ? nowMs() - painting : -1.0;
    }

    host->getView().removeChildComponent (&probe);

    const auto closing = nowMs();
    host->closeButtonPressed();
    result.close = nowMs() - closing;
    PluginWindow::closeAllCurrentlyOpenWindows();
    messages->runDispatchLoopUntil (200);
    return result;
}

void print (const char* label, const Opening& o, const juce::String& note)
{
    std::printf ("%-9s command %6.1f ms   first paint %6.1f ms   full repaint %5.1f ms   close %5.1f ms   %s\n", label, o.command, o.paint,
                 o.repaint, o.close, note.toRawUTF8());
}

int measure (ApplicationController& controller, int reopenings, bool editors)
{
    auto& engine = *controller.getEngineController();
    auto& plugins = controller.getWorld().getPlugins();
    juce::ReferenceCountedArray<GraphNode> effects;

    // The rack a user built earlier: inserting opens each editor, the user closes them.
    scanLv2 (plugins);
    engine.setEffectsProcessingEnabled (true);

    for (auto* name : mdaEffects)
    {
        if (auto node = engine.insertEffect (describeMda (plugins, name), -1))
            effects.add (node);
        else
        {
            std::fprintf (stderr, "mda %s could not be loaded\n", name);
            return 1;
        }
    }

    while (auto* editor = PluginWindow::getFirstWindow())
        editor->closeButtonPressed();

    engine.setEffectsProcessingEnabled (false);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (500);

    const auto openOnce = [&]
    {
        if (editors)
            for (auto* node : effects)
                node->properties.set (PluginWindow::windowVisible, true);

        return openAndClose (controller);
    };

    std::printf ("%d mda effects in the rack, %d plug-ins known, editors %s\n", effects.size(), plugins.availablePlugins().getNumTypes(),
                 editors ? "reopening with the host" : "closed");
    std::vector<Opening> openings;

    for (int i = 0; i <= reopenings; ++i)
    {
        openings.push_back (openOnce());

        if (openings.back().paint < 0.0 || openings.back().rackRows != effects.size())
        {
            std::fprintf (stderr, "opening %d: no paint within 5 s, or %d rows in the rack\n", i + 1, openings.back().rackRows);
            return 2;
        }
    }

    const auto& cold = openings.front();
    print ("cold", cold, "(rack rows " + juce::String (cold.rackRows) + ", editors open " + juce::String (cold.editors) + ")");

    // Each figure over the reopenings apart: the median, then the maximum.
    Opening medians, maxima;

    for (auto field : { &Opening::command, &Opening::paint, &Opening::repaint, &Opening::close })
    {
        std::vector<double> values;

        for (auto o = openings.begin() + 1; o != openings.end(); ++o)
            values.push_back ((*o).*field);

        std::sort (values.begin(), values.end());
        medians.*field = values[values.size() / 2];
        maxima.*field = values.back();
    }

    print ("reopened", medians, "(medians of " + juce::String (reopenings) + ")");
    print ("", maxima, "(maxima)");
    return 0;
}
} // namespace

/** Runs as the program does, as an application: the framework then also takes the X errors that
    a display without a window manager gives.
*/
class HostOpenApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "host_open"; }
    const juce::String getApplicationVersion() override { return "1"; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void shutdown() override {}

    void initialise (const juce::String&) override
    {
        const auto args = getCommandLineParameterArray();
        const auto reopenings = juce::jmax (1, args.isEmpty() || args[0].startsWith ("-") ? 20 : args[0].getIntValue());

        const auto folder = juce::File::createTempFile ("host-open");
        DataPath::useRootPath (folder.getChildFile ("Music/Quenwave"));
        auto options = Settings::defaultOptions();
        options.folderName = folder.getFullPathName();

        int result = 0;
        {
            World world (options);
            ApplicationController controller (world, std::make_unique<ControlPanelWindowFactory>());
            controller.initialize();
            controller.run();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (500);
            result = measure (controller, reopenings, args.contains ("--editors"));
            controller.shutdown();
        }

        DataPath::useRootPath ({});
        folder.deleteRecursively();
        setApplicationReturnValue (result);
        quit();
    }
};

START_JUCE_APPLICATION (HostOpenApplication)
