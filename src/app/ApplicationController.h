#pragma once

#include "app/BaseController.h"
#include "app/WindowManager.h"
#include "model/Device.h"
#include "model/Driver.h"
#include "model/Project.h"

#include <juce_gui_basics/juce_gui_basics.h>

class CommandManager;
class EngineController;
class SnapshotsController;
class World;

/** Owns the current project and the tree of controllers, and fixes the order in which they are
    built, activated, saved and torn down.
*/
class ApplicationController : public juce::ApplicationCommandTarget
{
public:
    /** What the windows are made of. The views live in the layers above this one, so the program
        hands the controller a factory; without one the controller runs without windows (tests).
    */
    class WindowFactory
    {
    public:
        virtual ~WindowFactory() = default;

        /** The look installed as the framework's default while the controller lives. */
        virtual std::unique_ptr<juce::LookAndFeel> createLookAndFeel() = 0;

        /** The control-panel window, not yet on the screen. */
        virtual std::unique_ptr<WindowManager::Window> createMainWindow (ApplicationController& controller) = 0;
    };

    explicit ApplicationController (World& world, std::unique_ptr<WindowFactory> windowFactory = nullptr);
    ~ApplicationController() override;

    /** Builds everything below the controller; a second call does nothing. */
    void initialize();

    /** Merges the stored last project, activates the controllers and opens the windows. */
    void run();

    /** Saves what must survive and tears the controllers down. */
    void shutdown();

    World& getWorld() const noexcept { return world; }
    CommandManager* getCommandManager() const noexcept { return commandManager.get(); }
    EngineController* getEngineController() const noexcept { return engineController.get(); }
    WindowManager* getWindowManager() const noexcept { return windowManager.get(); }
    bool isInitialized() const noexcept { return initialized; }

    Project getCurrentProject() const;
    Driver getCurrentDriver() const;
    Device getCurrentDevice() const;

    void selectDriver (const Driver& driver);
    void updateProject (const Project& project);
    void stabilizeWindows();

    /** Brings the control-panel window forward (a second launch of the program asks for it). */
    void showControlPanel();
    juce::ValueTree createGuiState() const;
    void loadSnapshot (const juce::ValueTree& snapshot);

    /** The children of a given type, in creation order. */
    template <typename ControllerType>
    ControllerType* findChild() const
    {
        for (auto* child : children)
            if (auto* c = dynamic_cast<ControllerType*> (child))
                return c;

        return nullptr;
    }

    int getNumChildren() const noexcept { return children.size(); }

    // ApplicationCommandTarget
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID command, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

private:
    void mergeLastProject();
    void storeWindowVisibility();

    bool initialized = false;
    World& world;
    juce::OwnedArray<BaseController> children;
    std::unique_ptr<CommandManager> commandManager;
    std::unique_ptr<EngineController> engineController;
    std::unique_ptr<SnapshotsController> snapshotsController;
    std::unique_ptr<juce::LookAndFeel> lookAndFeel;
    std::unique_ptr<WindowManager> windowManager;
    std::unique_ptr<Project> project;
    std::unique_ptr<WindowFactory> windowFactory;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ApplicationController)
};
