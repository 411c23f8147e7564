/*
 * Owns the program's top-level windows and modal dialogs, and keeps a guiState tree with one saved
 * state per kind of window. A window subclass offers its state through getState and accepts one
 * through canRestoreState and setState. The manager adds the position, minimised and full-screen
 * values when it captures a state, and reapplies the first matching state when a window is
 * presented. Closing a window captures its state and writes the tree to the properties file;
 * saveSettings and restoreSettings move the tree to and from a given file.
 */
#include "app/WindowManager.h"
#include "app/ApplicationController.h"
#include "app/BaseViewComponent.h"
#include "app/World.h"
#include "model/SettingsKeys.h"
#include "model/Tags.h"

namespace
{
const juce::Identifier positionProperty ("position");
const juce::Identifier minimizedProperty ("minimized");
const juce::Identifier maximizedProperty ("maximized");
} // namespace

//==============================================================================
WindowManager::Window::Window (const juce::String& title, int requiredButtons)
    : juce::DocumentWindow (title, backgroundColour, requiredButtons, false)
{
    setUsingNativeTitleBar (true);
    setResizable (true, false);
}

WindowManager::Window::~Window() = default;

void WindowManager::Window::stabilizeContent()
{
    if (auto* view = dynamic_cast<BaseViewComponent*> (getContentComponent()))
        view->stabilizeComponents();
}

// A plain window keeps nothing, so it is never restored and its createState is invalid.
bool WindowManager::Window::canRestoreState (const juce::ValueTree&) { return false; }

juce::ValueTree WindowManager::Window::getState() { return {}; }

void WindowManager::Window::setState (const juce::ValueTree&) {}

juce::ValueTree WindowManager::Window::createState()
{
    auto state = getState();

    // An invalid tree keeps the window out of guiState, because updateWindowState ignores it.
    if (! state.isValid())
        return {};

    state.setProperty (positionProperty, getWindowStateAsString(), nullptr);
    state.setProperty (minimizedProperty, isMinimised(), nullptr);
    state.setProperty (maximizedProperty, isFullScreen(), nullptr);
    return state;
}

void WindowManager::Window::restoreState (const juce::ValueTree& state, bool keepPosition)
{
    // The framework's string carries the full-screen mode too; the two flags are only kept.
    if (! keepPosition && state.hasProperty (positionProperty))
        restoreWindowStateFromString (state[positionProperty].toString());

    // Called even when keepPosition is true, so the window's own state is applied either way.
    setState (state);
}

void WindowManager::Window::closeButtonPressed()
{
    if (manager != nullptr)
        manager->closeWindow (this);
}

//==============================================================================
WindowManager::WindowManager (ApplicationController& o)
    : owner (o)
    , guiState (Tags::guiState)
{
}

WindowManager::~WindowManager()
{
    closeAll();
}

WindowManager::Window* WindowManager::presentWindow (std::unique_ptr<juce::Component> content, int windowType)
{
    auto window = std::make_unique<Window>();
    window->setContentOwned (content.release(), true);
    window->setResizable (true, false);
    return presentWindow (std::move (window), windowType);
}

WindowManager::Window* WindowManager::presentWindow (std::unique_ptr<Window> window, int windowType)
{
    if (window == nullptr)
        return nullptr;

    // The array owns the window from here on; the returned pointer stays valid until the window is
    // closed.
    auto* w = windows.add (window.release());
    presentWindow (*w, windowType);
    return w;
}

void WindowManager::presentWindow (Window& window, int windowType)
{
    // Only windows the manager owns are presented; anything else would have no owner.
    if (! windows.contains (&window))
    {
        jassertfalse;
        return;
    }

    window.manager = this;
    window.type = windowType;
    window.addToDesktop();
    window.setVisible (true);
    restoreWindowState (window);
}

void WindowManager::restoreWindowState (Window& window)
{
    // States are matched by each window's own test, not by type number, and the first accepted
    // state is applied along with its position.
    for (const auto& state : guiState)
    {
        if (window.canRestoreState (state))
        {
            window.restoreState (state, false);
            return;
        }
    }
}

void WindowManager::presentDialog (std::unique_ptr<juce::Component> content)
{
    if (content == nullptr)
        return;

    auto dialog = std::make_unique<juce::DialogWindow> (content->getName(), juce::Colours::darkgrey, true, false);
    dialog->setUsingNativeTitleBar (true);
    dialog->setContentOwned (content.release(), true);
    dialog->centreWithSize (dialog->getWidth(), dialog->getHeight());
    presentDialog (dialog.release());
}

void WindowManager::presentDialog (juce::DialogWindow* dialog)
{
    // A dialog that is already presented is ignored, so one dialog never runs two modal loops.
    if (dialog == nullptr || dialogs.contains (dialog))
        return;

    dialogs.add (dialog);
    juce::Component::SafePointer<juce::DialogWindow> presented (dialog);

    dialog->addToDesktop();
    dialog->setVisible (true);

#if JUCE_MODAL_LOOPS_PERMITTED
    // Blocks until the dialog leaves its modal state; removing it from the owned array afterwards
    // deletes it.
    dialog->runModalLoop();
#else
    jassertfalse;
#endif

    // closeAll() may have deleted it while the loop ran (the program quitting meanwhile).
    if (presented != nullptr)
        dialogs.removeObject (presented.getComponent());
}

void WindowManager::closeWindow (Window* window)
{
    if (window == nullptr || ! windows.contains (window))
        return;

    // Captured before the window is hidden and deleted, because createState reads the live
    // window's position.
    if (const auto state = window->createState(); state.isValid())
        updateWindowState (state);

    window->setVisible (false);
    windows.removeObject (window);
    // The tree is written and the file saved at once, instead of waiting for saveSettings.
    saveCurrentSettings();
}

void WindowManager::closeAll()
{
    // No states are captured here, so windows closed this way leave guiState as it was.
    for (auto* window : windows)
    {
        window->setVisible (false);
        window->removeFromDesktop();
    }

    windows.clear();
    dialogs.clear();
}

bool WindowManager::containsWindowOfType (int windowType) const
{
    return getWindowOfType (windowType) != nullptr;
}

WindowManager::Window* WindowManager::getWindowOfType (int windowType) const
{
    for (auto* window : windows)
        if (window->getWindowType() == windowType)
            return window;

    return nullptr;
}

void WindowManager::stabilizeVisible()
{
    for (auto* window : windows)
        if (window->isVisible() && window->isOnDesktop())
            window->stabilizeContent();
}

void WindowManager::updateWindowState (const juce::ValueTree& state)
{
    if (! state.isValid())
        return;

    // A node can belong to only one parent, so a state that already sits in another tree is copied
    // first.
    const auto child = state.getParent().isValid() ? state.createCopy() : state;
    // A state replaces the child of the same type at its place. For example, with guiState [A, B,
    // C], a new B goes in at index 1; a new D finds none, gets -1, and is appended.
    const auto index = guiState.indexOf (guiState.getChildWithName (child.getType()));

    if (index >= 0)
        guiState.removeChild (index, nullptr);

    guiState.addChild (child, index, nullptr);
}

void WindowManager::captureWindowStates()
{
    for (auto* window : windows)
        updateWindowState (window->createState());
}

juce::ValueTree WindowManager::createState()
{
    captureWindowStates();
    return guiState.createCopy();
}

void WindowManager::saveSettings (juce::PropertiesFile& settings)
{
    captureWindowStates();

    // Unlike saveCurrentSettings, this first captures every open window's state and leaves saving
    // the file to the caller.
    if (const auto xml = guiState.createXml())
        settings.setValue (SettingsKeys::gui, xml.get());
}

void WindowManager::saveCurrentSettings()
{
    auto* settings = owner.getWorld().getPropertiesFile();

    if (settings == nullptr)
        return;

    if (const auto xml = guiState.createXml())
        settings->setValue (SettingsKeys::gui, xml.get());

    settings->saveIfNeeded();
}

void WindowManager::restoreSettings (juce::PropertiesFile& settings)
{
    if (const auto xml = settings.getXmlValue (SettingsKeys::gui))
    {
        const auto tree = juce::ValueTree::fromXml (*xml);

        // A stored tree of any other type is ignored, and the current guiState is kept.
        if (tree.hasType (Tags::guiState))
            guiState = tree;
    }
}
