/*
 * Starts the program as a single instance. A second start hands its command line to the running
 * instance and quits without building anything. The first start builds the world (restoring
 * settings and installing the out-of-process scanner), then the application controller, then runs
 * it. Shutdown takes things down in the reverse order.
 */
#include "app/QuenwaveApplication.h"
#include "app/ApplicationController.h"
#include "app/CommandManager.h"
#include "app/ExternalRequests.h"
#include "app/World.h"
#include "engine/plugins/OutOfProcessScanner.h"
#include "engine/plugins/PluginManager.h"
#include "model/Driver.h"

QuenwaveApplication::QuenwaveApplication() = default;

QuenwaveApplication::QuenwaveApplication (std::unique_ptr<ApplicationController::WindowFactory> factory)
    : windowFactory (std::move (factory))
{
}
QuenwaveApplication::~QuenwaveApplication() = default;

const juce::String QuenwaveApplication::getApplicationName() { return "Quenwave"; }
juce::String QuenwaveApplication::getVersion() { return Driver::applicationVersion; }
const juce::String QuenwaveApplication::getApplicationVersion() { return getVersion(); }

bool QuenwaveApplication::moreThanOneInstanceAllowed()
{
    // The single-instance test is made explicitly in initialise().
    return true;
}

QuenwaveApplication* QuenwaveApplication::getApp()
{
    return dynamic_cast<QuenwaveApplication*> (juce::JUCEApplication::getInstance());
}

void QuenwaveApplication::initialise (const juce::String& commandLine)
{
    // Because moreThanOneInstanceAllowed returns true, the framework leaves this test to this
    // code.
    if (sendCommandLineToPreexistingInstance())
    {
        ExternalRequests::notifyRunningInstance (commandLine);
        quit();
        return;
    }

    // The first callback routes another instance's command line to anotherInstanceStarted; the
    // second quits the application.
    externalRequests = std::make_unique<ExternalRequests> (
        [this] (const juce::String& line)
        { anotherInstanceStarted (line); },
        []
        { juce::JUCEApplication::quit(); });

    initializeWorld();
    tooltipWindow = std::make_unique<juce::TooltipWindow> (nullptr, 700);
    controller->run();
}

void QuenwaveApplication::initializeWorld()
{
    world = std::make_unique<World>();
    world->restorePersistentSettings();

    // Every scan, from the plug-in manager or the settings, loads the files in a child process
    // (this program started again), so a broken plug-in cannot take the program down.
    OutOfProcessScanner::install (world->getPlugins().availablePlugins(), world->getPropertiesFile());

    controller = std::make_unique<ApplicationController> (*world, std::move (windowFactory));
    controller->initialize();
}

void QuenwaveApplication::shutdown()
{
    // Nothing was built when initialise handed over to a running instance, so there is nothing to
    // tear down.
    if (controller == nullptr)
        return;

    if (tooltipWindow != nullptr)
        tooltipWindow->hideTip();

    // The controller is shut down and destroyed before the world it was built on, and the settings
    // are written only after that.
    controller->shutdown();
    controller.reset();
    world->writePersistentSettings();
    world.reset();
    tooltipWindow.reset();
    externalRequests.reset();
}

void QuenwaveApplication::anotherInstanceStarted (const juce::String&)
{
    if (controller != nullptr)
        controller->showControlPanel();
}

void QuenwaveApplication::systemRequestedQuit()
{
    quit();
}

bool QuenwaveApplication::invokeCommand (int commandId, bool asynchronously)
{
    // Returns false before initialise, after shutdown, or when the controller has no command
    // manager.
    if (controller == nullptr || controller->getCommandManager() == nullptr)
        return false;

    return controller->getCommandManager()->invokeDirectly (commandId, asynchronously);
}

void invokeExternalCommand (int commandId, bool asynchronously)
{
    // Does nothing when the running application is not a QuenwaveApplication.
    if (auto* app = QuenwaveApplication::getApp())
        app->invokeCommand (commandId, asynchronously);
}
