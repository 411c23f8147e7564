#pragma once

#include "app/BaseController.h"
#include "app/WindowManager.h"
#include "model/Cue.h"
#include "model/Device.h"
#include "model/Driver.h"
#include "model/Project.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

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

        /** Another kind of window (the plug-in host), not yet on the screen; null
            for a kind the program does not show.
        */
        virtual std::unique_ptr<WindowManager::Window> createWindow (int windowType, ApplicationController& controller)
        {
            juce::ignoreUnused (windowType, controller);
            return nullptr;
        }

        /** A new plain window that a command shows (the cue list, the global snapshots, the graph
            editor), not yet
            on the screen; null for a command that shows none.
        */
        virtual std::unique_ptr<WindowManager::Window> createWindowForCommand (juce::CommandID command, ApplicationController& controller)
        {
            juce::ignoreUnused (command, controller);
            return nullptr;
        }

        /** The content of a dialog that a command shows (the settings); null for a command that
            shows none.
        */
        virtual std::unique_ptr<juce::Component> createDialogForCommand (juce::CommandID command, ApplicationController& controller)
        {
            juce::ignoreUnused (command, controller);
            return nullptr;
        }

        /** Before the first window opens: the windows set the controller's window hooks. */
        virtual void attach (ApplicationController& controller) { juce::ignoreUnused (controller); }

        /** After the last window closed: the hooks are cleared again. */
        virtual void detach (ApplicationController& controller) { juce::ignoreUnused (controller); }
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
    SnapshotsController* getSnapshotsController() const noexcept { return snapshotsController.get(); }
    bool isInitialized() const noexcept { return initialized; }

    /** Whether the program has windows (it was given a factory). Without them nobody is there to
        answer a dialog, so the steps that would ask the user count as cancelled.
    */
    bool isInteractive() const noexcept { return windowFactory != nullptr; }

    Project getCurrentProject() const;
    Driver getCurrentDriver() const;
    Device getCurrentDevice() const;

    void selectDriver (const Driver& driver);
    void updateProject (const Project& project);
    void stabilizeWindows();

    /** Brings the control-panel window forward (a second launch of the program asks for it). */
    void showControlPanel();
    juce::ValueTree createGuiState() const;

    /** Replaces the rack by the snapshot's graph, leaving out the filtered aspects, and brings the
        plug-in host window to the stored layout (unless the layout is filtered). Closes the plug-in
        editor windows first: their nodes are about to go. Snapshots without a graph change nothing
        in the rack.
    */
    void loadSnapshot (const Snapshot& snapshot, const juce::Array<Snapshot::FilterType>& filters);

    /** Recalls the snapshot a file holds; a file that is not readable XML is ignored. */
    void loadSnapshotFile (const juce::File& file, const juce::Array<Snapshot::FilterType>& filters);

    /** Recalls the global snapshot a cue action names, without filters. Only recalls do
        anything, and only when they name a snapshot.
    */
    void triggerCueAction (const Cue::Action& action);

    /** Adds a global snapshot of the rack, with the plug-in host window's layout when that
        window is open, to the current project.
    */
    void captureGlobalSnapshot();

    /** What the graph-document commands do with the file the user picked: the graph is replaced
        by the file's, or written to it. Failures are shown when the program has windows.
    */
    juce::Result openGraphDocument (const juce::File& file);
    bool saveGraphDocument (const juce::File& file);

    /** Gives an open plug-in host window a fresh view with the default layout. */
    void resetRackWindow();

    /** Brings the window of that kind to the front, or has the window factory make one and shows
        it; nothing when the program has no such window.
    */
    void presentWindowOfType (int windowType);

    /** What recalls and new projects do to windows that only the plug-in host's views know. Those
        views set these; until they do, the steps do nothing.
    */
    std::function<void()> closeAllPluginWindows;
    std::function<void (WindowManager::Window& hostWindow)> resetPluginHostWindow;

    /** Shows the host's patch bay at the patches one of the patch commands names. */
    std::function<void (WindowManager::Window& hostWindow, juce::CommandID patchCommand)> showPluginHostPatches;

    /** Tells the user something went wrong; an alert window when the program has windows,
        nothing otherwise. Replaceable, so that a caller without a screen can keep the message.
    */
    std::function<void (const juce::String& title, const juce::String& message)> showWarning;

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
    void chooseGraphDocument (bool saving);
    void reportPluginsLeftOut();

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
    std::unique_ptr<juce::FileChooser> graphDocumentChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ApplicationController)
};
