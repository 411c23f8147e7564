/*
 * Builds, runs and tears down the program's controllers around one Project. initialize creates the
 * command manager, the three child controllers, the engine and snapshot controllers, the look and
 * feel and the window manager. run merges the stored last project, activates everything and opens
 * windows, and shutdown saves and deactivates in roughly the reverse order. As the first command
 * target, perform receives commands: it opens windows through the optional factory, captures and
 * recalls snapshots, and hands project commands to the projects child. Without a factory the same
 * steps run without windows, and any step that would ask the user is skipped.
 */
#include "app/ApplicationController.h"
#include "app/CommandManager.h"
#include "app/Commands.h"
#include "app/DevicesController.h"
#include "app/EngineController.h"
#include "app/GuiController.h"
#include "app/ProjectsController.h"
#include "app/Settings.h"
#include "app/SnapshotsController.h"
#include "app/WindowManager.h"
#include "app/World.h"
#include "control/AudioEngine.h"
#include "engine/documents/GraphDocument.h"
#include "model/DataModel.h"
#include "model/DataPath.h"
#include "model/SettingsKeys.h"
#include "model/Tags.h"

ApplicationController::ApplicationController (World& w, std::unique_ptr<WindowFactory> factory)
    : world (w)
    , windowFactory (std::move (factory))
{
    showWarning = [this] (const juce::String& title, const juce::String& message)
    {
        if (isInteractive())
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
    };
}

ApplicationController::~ApplicationController()
{
    // Children go from last to first, all before the window manager; the look and feel only
    // once the framework no longer uses it.
    graphDocumentChooser.reset();

    // Removing from the end deletes the children in reverse creation order: projects, then
    // devices, then the GUI controller.
    for (int i = children.size(); --i >= 0;)
        children.remove (i);

    windowManager.reset();
    engineController.reset();
    snapshotsController.reset();
    project.reset();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    lookAndFeel.reset();
    commandManager.reset();
}

void ApplicationController::initialize()
{
    // Guards the whole build; a second pass would add a second set of children and replace every
    // controller.
    if (initialized)
        return;

    // The returned paths are discarded; these calls run only for their effect, before anything
    // below is built.
    DataPath::getDefaultRootPath();
    DataPath::getDefaultGlobalSnapshotsPath();
    DataPath::getDefaultProjectPath();

    project = std::make_unique<Project>();

    commandManager = std::make_unique<CommandManager>();
    // registerAllCommandsForTarget asks this object's getAllCommands and getCommandInfo, so every
    // command in Commands::getAll is registered.
    commandManager->setFirstCommandTarget (this);
    commandManager->registerAllCommandsForTarget (this);
    commandManager->getKeyMappings()->resetToDefaultMappings();

    // Order matters: findChild returns the first match, and the destructor and shutdown walk these
    // in reverse.
    children.add (new GuiController (*this));
    children.add (new DevicesController (*this));
    children.add (new ProjectsController (*this));

    // The children are initialized before the engine controller exists, so getEngineController
    // still returns null during their initialize.
    for (auto* child : children)
        child->initialize();

    engineController = std::make_unique<EngineController> (*this, world.getPlugins());
    engineController->initialize (world);

    snapshotsController = std::make_unique<SnapshotsController> (*this);
    snapshotsController->initialize (world);

    // With no factory, or a factory that returns no look, the framework's V4 look is used, so a
    // default look is always installed.
    if (windowFactory != nullptr)
        lookAndFeel = windowFactory->createLookAndFeel();

    if (lookAndFeel == nullptr)
        lookAndFeel = std::make_unique<juce::LookAndFeel_V4>();

    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());

    windowManager = std::make_unique<WindowManager> (*this);

    // Set only after every part exists, so the guards in shutdown, loadSnapshot and the
    // graph-document methods never reach a null controller.
    initialized = true;
}

void ApplicationController::mergeLastProject()
{
    auto* props = world.getPropertiesFile();

    if (props == nullptr)
        return;

    const auto xml = props->getXmlValue (SettingsKeys::lastProject);

    if (xml == nullptr)
        return;

    // The stored properties are copied onto the current project node one by one, overwriting any
    // property of the same name.
    auto stored = juce::ValueTree::fromXml (*xml);
    auto root = project->node();

    for (int i = 0; i < stored.getNumProperties(); ++i)
    {
        const auto name = stored.getPropertyName (i);
        root.setProperty (name, stored.getProperty (name), nullptr);
    }

    // Each child is detached from the stored tree before it is handed over, since a ValueTree node
    // can have only one parent; taking index 0 each time walks every child as the list shrinks.
    while (stored.getNumChildren() > 0)
    {
        auto child = stored.getChild (0);
        stored.removeChild (0, nullptr);
        project->replaceChildWith (child);
    }
}

void ApplicationController::run()
{
    // The factory is attached before the merge and activation, so its hooks are in place for any
    // later step that calls them.
    if (windowFactory != nullptr)
        windowFactory->attach (*this);

    // Merged before activation, so the children activate on the restored project.
    mergeLastProject();

    for (auto* child : children)
        child->activate();

    engineController->activate();
    reportPluginsLeftOut();

    auto* props = world.getPropertiesFile();

    if (props != nullptr)
        windowManager->restoreSettings (*props);

    if (windowFactory != nullptr)
    {
        if (auto* mainWindow = windowManager->presentWindow (windowFactory->createMainWindow (*this), WindowManager::controlPanelWindow))
            mainWindow->stabilizeContent();
    }

    // shutdown deletes this marker, so finding it means the last run ended without a shutdown.
    const bool leftPlaying = EngineController::getEffectsPlayingMarker (world).existsAsFile();

    // Only a cleanly ended run with the rack window stored as visible reopens the host; the
    // showPluginHost command also turns effects on. Every other case falls through and turns
    // effects off.
    if (! leftPlaying && props != nullptr && props->getBoolValue (SettingsKeys::rackWindowVisible, false))
    {
        commandManager->invokeDirectly (Commands::showPluginHost, false);
        return;
    }

    engineController->setEffectsProcessingEnabled (false);

    // Whatever took the program down while effects played may be in the rack: the user decides
    // when it plays again, by opening the host.
    if (leftPlaying && showWarning != nullptr)
        showWarning ("Effects turned off",
                     "The program did not close normally last time while effects were playing. Effects "
                     "processing is off: open the plug-in host to turn it back on.");
}

void ApplicationController::reportPluginsLeftOut()
{
    const auto names = world.audioEngine()->takeNewlyFailedPlugins();

    // Nothing is reported when no plug-in failed or no warning function is set.
    if (names.isEmpty() || showWarning == nullptr)
        return;

    showWarning ("Plug-in left out",
                 "The program stopped while it was loading \"" + names.joinIntoString ("\", \"") + "\" at the last start. It has been left out of the rack.");
}

void ApplicationController::storeWindowVisibility()
{
    const auto isShown = [this] (int windowType)
    {
        auto* window = windowManager->getWindowOfType (windowType);
        // A window counts as shown only if it exists, is visible and is on the desktop.
        return window != nullptr && window->isVisible() && window->isOnDesktop();
    };

    if (auto* props = world.getPropertiesFile())
    {
        props->setValue (SettingsKeys::rackWindowVisible, isShown (WindowManager::pluginHostWindow));
        props->setValue (SettingsKeys::mainWindowVisible, isShown (WindowManager::controlPanelWindow));
    }
}

void ApplicationController::shutdown()
{
    // Before initialize none of the controllers exist, so there is nothing to save.
    if (! initialized)
        return;

    // A plug-in's editor must go before the engine lets go of the plug-in it edits.
    if (closeAllPluginWindows != nullptr)
        closeAllPluginWindows();

    // The device's settings are saved while the engine is still active; an invalid device is
    // skipped.
    if (const auto device = getCurrentDevice(); device.isValid())
        device.saveSettings();

    engineController->saveSettings();
    engineController->deactivate();

    // A clean end: the next start may play the effects again as they were.
    EngineController::getEffectsPlayingMarker (world).deleteFile();

    // Each child is deactivated and then shut down before the next one, in reverse creation order.
    for (int i = children.size(); --i >= 0;)
    {
        children[i]->deactivate();
        children[i]->shutdown();
    }

    // Read before closeAll below, while the windows still exist; afterwards every window would
    // count as hidden.
    storeWindowVisibility();

    if (auto* props = world.getPropertiesFile())
    {
        windowManager->saveSettings (*props);
        windowManager->closeAll();

        // Stored last, under the key that mergeLastProject reads at the next run.
        if (const auto xml = project->node().createXml())
            props->setValue (SettingsKeys::lastProject, xml.get());
    }
    else
    {
        // Without a properties file nothing is stored, but the windows still close.
        windowManager->closeAll();
    }

    if (windowFactory != nullptr)
        windowFactory->detach (*this);
}

Project ApplicationController::getCurrentProject() const
{
    return *project;
}

Driver ApplicationController::getCurrentDriver() const
{
    // Takes the driver whose uuid matches the stored current device, or else the project's first
    // driver, or else an empty Driver. For example, drivers A and B with an unknown current id
    // give A.
    const auto current = world.getSettings().getCurrentDevice();
    const auto drivers = project->getDriversValueTree();

    for (const auto& driver : drivers)
        if (Driver (driver, false).getUuid() == current)
            return Driver (driver, false);

    if (drivers.getNumChildren() > 0)
        return Driver (drivers.getChild (0), false);

    return Driver();
}

Device ApplicationController::getCurrentDevice() const
{
    return getCurrentDriver().getStreamingDevice();
}

void ApplicationController::selectDriver (const Driver& driver)
{
    auto& settings = world.getSettings();

    // Selecting the current driver again does nothing, not even a window refresh.
    if (driver.getUuid() == settings.getCurrentDevice())
        return;

    // The devices controller switches first; only then is the choice stored and the windows
    // refreshed.
    if (auto* devices = findChild<DevicesController>())
        devices->selectDriver (driver);

    settings.setCurrentDevice (driver.getUuid());
    stabilizeWindows();
}

void ApplicationController::updateProject (const Project& newProject)
{
    // The children are inactive while the node data is replaced, and they activate again on the
    // new project.
    for (auto* child : children)
        child->deactivate();

    project->setNodeData (newProject.node());

    for (auto* child : children)
        child->activate();

    // A project saved by the program carries the rack it was saved with.
    const auto snapshot = project->node().getChildWithName (Tags::snapshot);

    // Recalled with no filters, so the whole rack and the host layout come from the project's
    // snapshot.
    if (snapshot.isValid())
        loadSnapshot (Snapshot (snapshot, true), {});

    stabilizeWindows();
}

void ApplicationController::stabilizeWindows()
{
    if (windowManager != nullptr)
        windowManager->stabilizeVisible();
}

void ApplicationController::showControlPanel()
{
    if (windowManager == nullptr)
        return;

    if (auto* window = windowManager->getWindowOfType (WindowManager::controlPanelWindow))
    {
        window->setVisible (true);
        window->toFront (true);

        if (auto* props = world.getPropertiesFile())
            props->setValue (SettingsKeys::mainWindowVisible, window->isVisible());
    }
}

juce::ValueTree ApplicationController::createGuiState() const
{
    return windowManager != nullptr ? windowManager->createState() : juce::ValueTree();
}

void ApplicationController::loadSnapshot (const Snapshot& snapshot, const juce::Array<Snapshot::FilterType>& filters)
{
    // Before initialize there is no engine controller or window manager to use.
    if (! initialized)
        return;

    if (closeAllPluginWindows != nullptr)
        closeAllPluginWindows();

    world.audioEngine()->restoreGlobalSnapshot (snapshot, world.getPlugins(), filters);
    // The effects list is rebuilt from the graph that was just restored.
    engineController->stabilizeEffectsList();

    if (auto* host = windowManager->getWindowOfType (WindowManager::pluginHostWindow))
    {
        // The layout is restored only when it is not filtered out and the snapshot carries one;
        // the content is refreshed in either case.
        if (! filters.contains (Snapshot::filterWindowLayout))
            if (const auto layout = snapshot.node().getChildWithName (Tags::rackWindow); layout.isValid())
                host->restoreState (layout, false);

        host->stabilizeContent();
    }
}

void ApplicationController::loadSnapshotFile (const juce::File& file, const juce::Array<Snapshot::FilterType>& filters)
{
    const auto xml = DataModel::parseXmlFile (file);

    // A file that parseXmlFile cannot read leaves the rack untouched.
    if (xml == nullptr)
        return;

    loadSnapshot (Snapshot (juce::ValueTree::fromXml (*xml), true), filters);
}

void ApplicationController::triggerCueAction (const Cue::Action& action)
{
    if (action.getType() != Cue::recallGlobalSnapshot)
        return;

    // A null uuid means the action names no snapshot, so nothing is recalled.
    if (const auto uuid = action.getSnapshotId(); ! uuid.isNull())
        loadSnapshot (project->findSnapshot (uuid), {});
}

void ApplicationController::captureGlobalSnapshot()
{
    if (! initialized)
        return;

    auto snapshot = engineController->createGlobalSnapshot();

    // Only a host state of the rack-window type is put into the snapshot.
    if (auto* host = windowManager->getWindowOfType (WindowManager::pluginHostWindow))
        if (const auto layout = host->createState(); layout.hasType (Tags::rackWindow))
            snapshot.replaceChildWith (layout);

    project->addSnapshot (snapshot);
}

juce::Result ApplicationController::openGraphDocument (const juce::File& file)
{
    // Before initialize engineController is null, so it is not dereferenced.
    auto* graph = initialized ? engineController->getGraphController() : nullptr;

    if (graph == nullptr)
        return juce::Result::fail ("No graph to load into");

    // The editors of the nodes the file replaces would outlive them.
    if (closeAllPluginWindows != nullptr)
        closeAllPluginWindows();

    GraphDocument document (*graph, world.getPlugins());
    // isInteractive is passed on, so a load without windows never asks the user anything.
    const auto result = document.loadFrom (file, isInteractive());

    // The effects list and the host are refreshed only after a successful load; a failed load
    // returns its result unchanged.
    if (result.wasOk())
    {
        engineController->stabilizeEffectsList();

        if (auto* host = windowManager->getWindowOfType (WindowManager::pluginHostWindow))
            host->stabilizeContent();
    }

    return result;
}

bool ApplicationController::saveGraphDocument (const juce::File& file)
{
    auto* graph = initialized ? engineController->getGraphController() : nullptr;

    if (graph == nullptr)
        return false;

    GraphDocument document (*graph, world.getPlugins());
    // Only savedOk counts as success; any other save result gives false.
    return document.saveAs (file, false, false, isInteractive()) == juce::FileBasedDocument::savedOk;
}

void ApplicationController::chooseGraphDocument (bool saving)
{
    // Without windows nobody is there to pick a file.
    if (! isInteractive())
        return;

    // Kept as a member because launchAsync returns before the user picks; each call replaces it,
    // and the destructor resets it first.
    graphDocumentChooser = std::make_unique<juce::FileChooser> (saving ? "Save a graph" : "Load a graph", DataPath::getDefaultRootPath(), "*.graph");
    const auto flags = saving ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles | juce::FileBrowserComponent::warnAboutOverwriting
                              : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

    graphDocumentChooser->launchAsync (flags, [this, saving] (const juce::FileChooser& chooser)
                                       {
                                           const auto file = chooser.getResult();

                                           // An empty result means the user cancelled.
                                           if (file == juce::File())
                                               return;

                                           if (saving)
                                               saveGraphDocument (file.withFileExtension (".graph"));
                                           else
                                               openGraphDocument (file); });
}

void ApplicationController::presentWindowOfType (int windowType)
{
    // An open window of that kind is reused and refreshed; a new one is made only when none
    // exists.
    if (auto* window = windowManager->getWindowOfType (windowType))
    {
        window->stabilizeContent();
        window->toFront (true);
        return;
    }

    if (windowFactory == nullptr)
        return;

    if (auto* window = windowManager->presentWindow (windowFactory->createWindow (windowType, *this), windowType))
        window->stabilizeContent();
}

void ApplicationController::resetRackWindow()
{
    // Nothing happens until the host's views have set the hook.
    if (windowManager == nullptr || resetPluginHostWindow == nullptr)
        return;

    if (auto* host = windowManager->getWindowOfType (WindowManager::pluginHostWindow))
        resetPluginHostWindow (*host);
}

juce::ApplicationCommandTarget* ApplicationController::getNextCommandTarget()
{
    // Commands this controller does not handle go on to the application instance.
    return juce::JUCEApplication::getInstance();
}

void ApplicationController::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    Commands::getAll (commands);
}

void ApplicationController::getCommandInfo (juce::CommandID command, juce::ApplicationCommandInfo& result)
{
    Commands::getInfo (command, result);
}

bool ApplicationController::perform (const InvocationInfo& info)
{
    switch (info.commandID)
    {
        case Commands::quit:
            // Quit goes through the application's systemRequestedQuit rather than ending the
            // program here.
            if (auto* app = juce::JUCEApplication::getInstance())
                app->systemRequestedQuit();
            return true;

        case Commands::showPluginHost:
            // An open host is refreshed and raised only when it is not already the active window.
            if (auto* host = windowManager->getWindowOfType (WindowManager::pluginHostWindow))
            {
                if (! host->isActiveWindow())
                {
                    host->stabilizeContent();
                    host->toFront (true);
                }

                return true;
            }

            if (! engineController->isActive())
                engineController->activate();

            // Before the window: its rack shows the effects, and a disabled rack lists none.
            engineController->setEffectsProcessingEnabled (true);
            presentWindowOfType (WindowManager::pluginHostWindow);
            return true;

        case Commands::openGraphDocument:
        case Commands::saveGraphDocument:
            chooseGraphDocument (info.commandID == Commands::saveGraphDocument);
            return true;

        case Commands::captureGlobalSnapshot:
            captureGlobalSnapshot();
            return true;

        // The patches live in the host window's patch bay; without the window there is none.
        case Commands::showHostInputPatches:
        case Commands::showHostOutputPatches:
        case Commands::showHostUnitPatches:
            if (auto* host = windowManager->getWindowOfType (WindowManager::pluginHostWindow))
                if (showPluginHostPatches != nullptr)
                    showPluginHostPatches (*host, info.commandID);

            return true;

        // Each a window of its own, as many as the user opens.
        case Commands::showCueList:
        case Commands::showGlobalSnapshots:
        case Commands::showGraphEditor:
            if (windowFactory != nullptr)
                if (auto* window = windowManager->presentWindow (windowFactory->createWindowForCommand (info.commandID, *this), WindowManager::plainWindow))
                    window->stabilizeContent();

            return true;

        case Commands::showPreferences:
            if (windowFactory != nullptr)
                windowManager->presentDialog (windowFactory->createDialogForCommand (info.commandID, *this));

            return true;

        case Commands::newProject:
        case Commands::openProject:
        case Commands::saveProject:
        case Commands::saveProjectAs:
            // Project commands go to the projects controller, whose answer is returned; without
            // that controller they still count as handled.
            if (auto* projects = findChild<ProjectsController>())
                return projects->perform (info);

            return true;

        default:
            // Returning false tells the command manager this target did not handle the command.
            return false;
    }
}
