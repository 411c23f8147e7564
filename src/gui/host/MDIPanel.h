#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class ApplicationController;

/** The upper area of the plug-in host window: small framed windows (the widgets) that the user
    opens, moves and closes, with their layout kept in a tree of type "mdi" inside the host view's
    state, so that it travels with the window state, global snapshots and projects.

    The panel is meant to sit inside the host view, which stores and restores the view tree
    through saveState() and restoreState(); widgets that look for a view above them find it there.
*/
class MDIPanel : public juce::MultiDocumentPanel
{
public:
    class Widget;
    class Window;

    /** The ids of the right-click menu's own items; plug-ins use the framework's ids. */
    enum MenuItem
    {
        globalSnapshotsItem = 1,
        pluginManagerItem = 2,
        deviceManagerItem = 3,
        resetLayoutItem = 4,
        closePluginWindowsItem = 5,
        effectsRackItem = 6
    };

    explicit MDIPanel (ApplicationController& controller);
    ~MDIPanel() override;

    /** Opens the widget of that type, or brings it forward when it is open already. False for a
        type that is not a widget here ("pluginManager" among them).
    */
    bool addWidget (const juce::Identifier& type);

    /** Adds a widget the panel then owns, and applies the state stored for its type. */
    bool addWidget (std::unique_ptr<Widget> widget);

    void restoreWidgetState (Widget& widget);
    void saveWidgetState (Widget& widget);
    void setWidgetProperty (const juce::Identifier& type, const juce::Identifier& property, const juce::var& value);

    Widget* getWidget (const juce::Identifier& type) const;
    void toggleWidget (const juce::Identifier& type);
    void focusDocument (juce::Component* component);

    /** Writes the layout as the "mdi" child of the view tree, replacing the one there. */
    void saveState (juce::ValueTree& viewTree);

    /** Takes the view tree's "mdi" child as the layout and reopens the widgets visible in it. */
    void restoreState (const juce::ValueTree& viewTree);

    /** Moves and reopens the widgets as on a first opening, keeping each widget's own settings.
        With onlyIfMissing set, a layout already loaded stays.
    */
    void loadDefaultState (bool onlyIfMissing);

    /** The layout of a first opening, over the settings of the current layout's widgets. */
    juce::ValueTree buildDefaultState() const;

    const juce::ValueTree& getState() const noexcept { return state; }

    void updateEffectsRack();
    void loadPlugin (const juce::PluginDescription& description);

    /** The menu a right-click on the empty panel shows, and what choosing an item does. */
    juce::PopupMenu createMenu (juce::Array<juce::PluginDescription>& plugins) const;
    void handleMenuResult (int result, const juce::Array<juce::PluginDescription>& plugins);

    /** Set by the host window: shows or hides its plug-in manager panel. */
    std::function<void()> togglePluginManager;

    void mouseDown (const juce::MouseEvent& event) override;

#if JUCE_MODAL_LOOPS_PERMITTED
    bool tryToCloseDocument (juce::Component* component) override;
#endif
    void tryToCloseDocumentAsync (juce::Component* component, std::function<void (bool)> callback) override;
    juce::MultiDocumentPanelWindow* createNewDocumentWindow() override;

private:
    std::unique_ptr<Widget> createWidget (const juce::Identifier& type);
    juce::Array<Widget*> getOpenWidgets() const;
    static Window* findWindowOf (juce::Component& document);

    ApplicationController& controller;
    juce::ValueTree state;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MDIPanel)
};

/** The base of every widget: a component with a background drawing stretched over it, whose
    settings the panel keeps in the layout under its type.
*/
class MDIPanel::Widget : public juce::Component
{
public:
    Widget();
    ~Widget() override;

    virtual juce::Identifier getType() const = 0;
    virtual void getState (juce::ValueTree& state);
    virtual void setState (const juce::ValueTree& state);
    virtual void stabilizeComponents();
    virtual void configureWindow (Window& window);

    void setBackground (std::unique_ptr<juce::Drawable> drawable);
    void paint (juce::Graphics& g) override;

private:
    std::unique_ptr<juce::Drawable> background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Widget)
};

/** The frame of a widget inside the panel: a short title bar with only a close button, on the left. */
class MDIPanel::Window : public juce::MultiDocumentPanelWindow
{
public:
    static constexpr int titleBarHeight = 18;

    Window();
    ~Window() override;

    void closeButtonPressed() override;
    void maximiseButtonPressed() override;
    void minimiseButtonPressed() override;

    bool isMaximised() const noexcept { return maximised; }

private:
    bool maximised = false;
    juce::Rectangle<int> boundsBeforeMaximising;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Window)
};
