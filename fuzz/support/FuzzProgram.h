#pragma once

#include "FuzzEnvironment.h"
#include "FuzzInterface.h"

#include "app/ApplicationController.h"
#include "app/DevicesController.h"
#include "app/EngineController.h"
#include "app/Settings.h"
#include "app/World.h"
#include "control/EngineGraph.h"

#include <memory>

/** The program as it runs without windows, started once per fuzzing process on the fuzzing
    folder, with its warnings kept quiet. Only the targets that link the application include it,
    which is why it lives in a header: the support sources are compiled into every target.
*/
class FuzzProgram
{
public:
    /** With the rack switched on, the root graph keeps a stereo size (no audio device is opened),
        so that the racks an input stores get connections, and the rack starts empty. With a model
        of 0 or more, an interface of that model is attached through the devices controller, as an
        arrival does (it waits for the audio driver). With a window factory, the program has its
        windows (the control panel opens at start-up), which needs a display.
    */
    FuzzProgram (bool rackSwitchedOn, int modelId, std::unique_ptr<ApplicationController::WindowFactory> windows = nullptr)
    {
        const auto quiet = [] (const juce::String&, const juce::String&) {};

        options.folderName = FuzzEnvironment::get().getFolder().getFullPathName();
        world = std::make_unique<World> (options);
        world->restorePersistentSettings();
        controller = std::make_unique<ApplicationController> (*world, std::move (windows));
        controller->initialize();

        if (rackSwitchedOn)
            world->audioEngine()->getRootGraphProcessor().setPlayConfigDetails (2, 2, 44100.0, 512);

        controller->run();
        devices = controller->findChild<DevicesController>();
        devices->showWarning = quiet;

        if (rackSwitchedOn)
        {
            auto& rack = *controller->getEngineController();
            rack.getGraphController()->showWarning = quiet;
            rack.setEffectsProcessingEnabled (true);
            rack.clearEffects();
        }

        if (modelId >= 0)
        {
            interface = std::make_unique<FuzzInterface> (modelId);
            DevicesController::Watcher::usbBridgeEvent (devices->getWatcher(), interface.get(), usbDeviceAdded);
            FuzzEnvironment::check (controller->getCurrentDevice().node().isValid(), "the interface was not attached");
        }
    }

    /** Every effect of the rack is a node of the root graph, and the graph compiles. */
    void checkRackIsInTheGraph() const
    {
        auto& graph = world->audioEngine()->getRootGraphProcessor();
        auto& rack = *controller->getEngineController();

        for (int i = 0; i < rack.getNumEffects(); ++i)
            FuzzEnvironment::check (graph.getNodeForId (rack.getEffectsNode (i)->nodeId) == rack.getEffectsNode (i).get(), "an effect that is not in the graph");

        graph.buildRenderingSequence();
    }

    juce::PropertiesFile::Options options = Settings::defaultOptions();
    std::unique_ptr<FuzzInterface> interface; // outlives the controllers that hold it
    std::unique_ptr<World> world;
    std::unique_ptr<ApplicationController> controller;
    DevicesController* devices = nullptr;
};
