#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ApplicationController;

/** Owns every top-level window and modal dialog, gives each window a type by which controllers
    find it, and keeps their layout in one "guiState" tree, stored under the key "gui": a window
    takes its state from it when it is presented, and gives it back when it is closed.
*/
class WindowManager
{
public:
    /** The kinds of window; each kind that keeps a state has one child in "guiState". */
    enum WindowType
    {
        plainWindow = 0,
        controlPanelWindow = 1,
        pluginHostWindow = 2
    };

    /** A top-level window the manager owns. */
    class Window : public juce::DocumentWindow
    {
    public:
        static inline const juce::Colour backgroundColour{ 0xff16191a };

        explicit Window (const juce::String& title = {}, int requiredButtons = allButtons);
        ~Window() override;

        WindowManager* getWindowManager() const noexcept { return manager; }
        int getWindowType() const noexcept { return type; }

        /** Brings the content up to date with the model; a view content stabilizes its components. */
        virtual void stabilizeContent();

        /** Whether a child of "guiState" is this kind of window's state. */
        virtual bool canRestoreState (const juce::ValueTree& state);

        /** The content's state, typed after the kind of window; an invalid tree keeps no state. */
        virtual juce::ValueTree getState();

        /** Gives the content its state back. */
        virtual void setState (const juce::ValueTree& state);

        /** getState() with the window's position and mode; invalid when the window keeps no state. */
        juce::ValueTree createState();

        /** Puts the window where the state says (unless keepPosition), then hands the state to setState(). */
        void restoreState (const juce::ValueTree& state, bool keepPosition);

        /** Closes the window through its manager. */
        void closeButtonPressed() override;

    private:
        friend class WindowManager;
        WindowManager* manager = nullptr;
        int type = plainWindow;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Window)
    };

    explicit WindowManager (ApplicationController& owner);
    ~WindowManager();

    ApplicationController& getOwner() const noexcept { return owner; }

    /** Wraps the component in a new plain window (owning it) and presents that. */
    Window* presentWindow (std::unique_ptr<juce::Component> content, int windowType);

    /** Takes the window, puts it on the screen and gives it its stored state. */
    Window* presentWindow (std::unique_ptr<Window> window, int windowType);

    /** Presents a window the manager already owns again (for example after it was hidden). */
    void presentWindow (Window& window, int windowType);

    /** The first stored state the window accepts, if any, goes to the window. */
    void restoreWindowState (Window& window);

    /** Shows the component in a modal dialog titled with its name and returns when it is dismissed. */
    void presentDialog (std::unique_ptr<juce::Component> content);

    /** Takes ownership of a dialog, shows it modally and deletes it when it is dismissed. A dialog
        that is already being presented is left as it is.
    */
    void presentDialog (juce::DialogWindow* dialog);

    /** Keeps the window's state, then hides and deletes it; the properties file is saved at once. */
    void closeWindow (Window* window);

    /** Hides and deletes every window and dialog. */
    void closeAll();

    bool containsWindowOfType (int windowType) const;
    Window* getWindowOfType (int windowType) const;

    int getNumWindows() const noexcept { return windows.size(); }
    Window* getWindow (int index) const noexcept { return windows[index]; }
    int getNumDialogs() const noexcept { return dialogs.size(); }

    /** Stabilizes the content of every window that is on the screen. */
    void stabilizeVisible();

    /** Replaces the child of the state's type in "guiState", in place, or appends the state. */
    void updateWindowState (const juce::ValueTree& state);

    /** Every window's state merged into "guiState"; returns a copy of it. */
    juce::ValueTree createState();

    /** Every window's state merged, then "guiState" written under "gui". */
    void saveSettings (juce::PropertiesFile& settings);

    /** "guiState" written under "gui" and the file saved if it changed. */
    void saveCurrentSettings();

    /** "guiState" read back from "gui", when present. */
    void restoreSettings (juce::PropertiesFile& settings);

private:
    void captureWindowStates();

    ApplicationController& owner;
    juce::OwnedArray<Window> windows;
    juce::OwnedArray<juce::DialogWindow> dialogs;
    juce::ValueTree guiState;

    JUCE_DECLARE_NON_COPYABLE (WindowManager)
};
