#pragma once

#include "app/ApplicationController.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ExternalRequests;
class World;

/** The application object: it owns the world and the controller and runs start-up and shut-down. */
class QuenwaveApplication : public juce::JUCEApplication
{
public:
    QuenwaveApplication();

    /** An application whose controller makes its windows with the given factory. */
    explicit QuenwaveApplication (std::unique_ptr<ApplicationController::WindowFactory> windowFactory);
    ~QuenwaveApplication() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;

    /** The program's version, also before any application object exists. */
    static juce::String getVersion();
    bool moreThanOneInstanceAllowed() override;

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;

    /** Fires a command through the controller's command manager. */
    bool invokeCommand (int commandId, bool asynchronously);

    ApplicationController* getController() const noexcept { return controller.get(); }
    World* getWorld() const noexcept { return world.get(); }

    static QuenwaveApplication* getApp();

private:
    void initializeWorld();

    std::unique_ptr<ApplicationController::WindowFactory> windowFactory;
    std::unique_ptr<World> world;
    std::unique_ptr<ApplicationController> controller;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    std::unique_ptr<ExternalRequests> externalRequests;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuenwaveApplication)
};

/** Fires a command id from anywhere, e.g. a component outside the command-target chain. */
void invokeExternalCommand (int commandId, bool asynchronously);
