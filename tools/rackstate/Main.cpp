// Leaves the program's settings as a session that built a rack would leave them, through the
// program's own controllers and windows (see CMakeLists.txt for the arguments).

#include "app/ApplicationController.h"
#include "app/CommandManager.h"
#include "app/Commands.h"
#include "app/EngineController.h"
#include "app/Settings.h"
#include "app/World.h"
#include "engine/plugins/OutOfProcessScanner.h"
#include "engine/plugins/PluginManager.h"
#include "gui/controlpanel/ControlPanelWindowFactory.h"
#include "gui/host/EffectsRackComponent.h"
#include "gui/host/EffectsRackWidget.h"
#include "gui/host/MDIPanel.h"
#include "gui/host/PluginHostView.h"
#include "gui/host/PluginWindow.h"
#include "gui/host/RackWindow.h"
#include "model/Tags.h"

#include <cstdio>

namespace
{
bool describe (PluginManager& plugins, const juce::String& fileOrIdentifier, juce::PluginDescription& result)
{
    for (auto* format : plugins.formats().getFormats())
    {
        juce::OwnedArray<juce::PluginDescription> found;

        if (format->fileMightContainThisPluginType (fileOrIdentifier))
            plugins.availablePlugins().scanAndAddFile (fileOrIdentifier, true, found, *format);

        if (! found.isEmpty())
        {
            result = *found.getFirst();
            return true;
        }
    }

    return false;
}

/** The rack's top-level rows. */
juce::Array<EffectsRackTree::ItemBase*> topRows (EffectsRackTree& tree)
{
    juce::Array<EffectsRackTree::ItemBase*> rows;

    for (int i = 0; i < tree.getRootItem()->getNumSubItems(); ++i)
        rows.add (dynamic_cast<EffectsRackTree::ItemBase*> (tree.getRootItem()->getSubItem (i)));

    return rows;
}

/** Two groups, "Drive" above "Space": the first half of the effects in the first, the rest in
    the second, each in the rack's order.
*/
void groupEffects (EffectsRackComponent& rack, int numEffects)
{
    auto& tree = rack.getTree();
    tree.clearSelectedItems();
    rack.addGroup();
    rack.addGroup();

    auto rows = topRows (tree);
    auto* drive = rows[numEffects];
    auto* space = rows[numEffects + 1];
    drive->getNode().setProperty ("name", "Drive", nullptr);
    space->getNode().setProperty ("name", "Space", nullptr);

    // Dropping onto a group puts the row first in it: last effect first keeps the order.
    for (int i = numEffects; --i >= 0;)
    {
        rows = topRows (tree);
        auto* group = i < (numEffects + 1) / 2 ? rows[rows.size() - 2] : rows[rows.size() - 1];
        group->dropItem (*rows[i]);
    }
}
} // namespace

static void scanEverything (World& world, const juce::File& scannerProgram, const juce::File& folder)
{
    auto& list = world.getPlugins().availablePlugins();
    OutOfProcessScanner::Options options;
    options.executable = scannerProgram;
    OutOfProcessScanner::install (list, world.getPropertiesFile(), options);
    const auto pedal = world.getFileBesideSettings ("deadman.pedal");

    for (auto* format : world.getPlugins().formats().getFormats())
    {
        if (! format->canScanForPlugins())
            continue;

        auto folders = format->getDefaultLocationsToSearch();
        folders.add (folder);
        juce::PluginDirectoryScanner directoryScanner (list, *format, folders, true, pedal, false);
        juce::String name;

        while (directoryScanner.scanNextFile (true, name))
        {
        }
    }
}

/** Runs as a standalone application, as the program does: the framework then also takes the X
    errors that a display without a window manager gives, instead of leaving them to Xlib's
    handler, which ends the process.
*/
class RackStateApplication : public juce::JUCEApplicationBase
{
public:
    const juce::String getApplicationName() override { return "rackstate"; }
    const juce::String getApplicationVersion() override { return "1"; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}
    void suspended() override {}
    void resumed() override {}
    void systemRequestedQuit() override {}
    void unhandledException (const std::exception*, const juce::String&, int) override {}
    void shutdown() override {}

    void initialise (const juce::String&) override
    {
        setApplicationReturnValue (run (getCommandLineParameterArray()));
        quit();
    }

private:
    static int run (juce::StringArray args)
    {
        const bool grouped = args.contains ("--groups");
        args.removeString ("--groups");

        // --scan PROGRAM FOLDER: the known plug-ins are what a scan of the formats' folders and
        // FOLDER finds, out of process with PROGRAM as the scanner child, failures included.
        juce::File scanner, scanFolder;

        if (const auto at = args.indexOf ("--scan"); at >= 0 && at + 2 < args.size())
        {
            scanner = juce::File::getCurrentWorkingDirectory().getChildFile (args[at + 1]);
            scanFolder = juce::File::getCurrentWorkingDirectory().getChildFile (args[at + 2]);
            args.removeRange (at, 3);
        }

        if (args.isEmpty())
        {
            std::fprintf (stderr, "usage: rackstate SETTINGS_FOLDER [--groups] [--scan PROGRAM FOLDER] [PLUGIN...]\n");
            return 2;
        }

        auto options = Settings::defaultOptions();
        options.folderName = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]).getFullPathName();

        World world (options);
        int result = 0;
        {
            ApplicationController controller (world, std::make_unique<ControlPanelWindowFactory>());
            controller.initialize();
            controller.run();
            if (scanner.existsAsFile())
                scanEverything (world, scanner, scanFolder);

            controller.getCommandManager()->invokeDirectly (Commands::showPluginHost, false);
            auto& engine = *controller.getEngineController();

            for (int i = 1; i < args.size(); ++i)
            {
                juce::PluginDescription description;

                if (! describe (world.getPlugins(), args[i], description) || engine.insertEffect (description, -1) == nullptr)
                {
                    std::fprintf (stderr, "rackstate: %s could not be loaded\n", args[i].toRawUTF8());
                    result = 1;
                }
            }

            // Closed as the user closes them, so that they stay closed at the next start.
            while (auto* window = PluginWindow::getFirstWindow())
                window->closeButtonPressed();

            if (auto* host = dynamic_cast<RackWindow*> (controller.getWindowManager()->getWindowOfType (WindowManager::pluginHostWindow)))
            {
                host->stabilizeContent();

                if (auto* rack = dynamic_cast<EffectsRackWidget*> (host->getView().getPanel().getWidget (Tags::effectsRack)); rack != nullptr && grouped)
                    groupEffects (rack->getRackComponent(), engine.getNumEffects());
            }

            juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
            controller.shutdown();
        }

        world.writePersistentSettings();
        return result;
    }
};

START_JUCE_APPLICATION (RackStateApplication)
