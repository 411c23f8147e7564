/*
 * Manages the floating editor windows of graph nodes through one process-wide list, which owns
 * every window and records the last active window and where a window was last moved. A new window
 * opens at its node's saved position, else at the last moved position, else at a random default,
 * and sets the node's visible flag. Moving, closing and swapping nodes keep those node properties
 * up to date. Lookups search the list newest first, by node pointer or by id. installHooks
 * connects the controller, the engine and the plug-in buttons to these functions, and removeHooks
 * closes every window before disconnecting them.
 */
#include "gui/host/PluginWindow.h"

#include "app/ApplicationController.h"
#include "app/EngineController.h"
#include "gui/host/AudioPluginComponent.h"
#include "gui/host/PluginWindowPresenter.h"
#include "gui/look/ShowGuiButton.h"

namespace
{
/** What all plug-in windows share. */
struct WindowList
{
    ~WindowList()
    {
        // removeHooks closes every window while the framework runs; one still here at exit can
        // no longer be deleted (the desktop has gone), so it is left to the process's end.
        jassert (windows.isEmpty());
        // Passing false releases the pointers without deleting the windows.
        windows.clear (false);
    }

    juce::OwnedArray<PluginWindow> windows;
    PluginWindow* lastActive = nullptr;
    bool anyMoved = false;
    juce::Point<int> lastMovedPosition{ -1, -1 };
    // Each run draws a default from 0 to 499 on each axis.
    juce::Point<int> defaultPosition{ juce::Random::getSystemRandom().nextInt (500),
                                      juce::Random::getSystemRandom().nextInt (500) };
    bool pausing = false;
};

WindowList& windowList()
{
    // A function-local static is built on first use and destroyed at exit, which is when the
    // destructor's check runs.
    static WindowList list;
    return list;
}

/** Lets the message loop run for 50 ms, so that windows just closed or restacked finish with
    the display. Optionally behind a modal component, so that no click reaches anything
    meanwhile. Never nested: a pause asked for during another returns at once, as it does off
    the message thread and once the program is quitting (the loop returns early then).
*/
void pauseForWindows (bool modal)
{
    auto& list = windowList();
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();

    // The flag makes a pause requested from inside the 50 ms loop return at once instead of
    // nesting.
    if (list.pausing || messages == nullptr || ! messages->isThisTheMessageThread())
        return;

    const juce::ScopedValueSetter<bool> pausing (list.pausing, true);
    // The blocker is never shown; being modal is enough to keep clicks away from other components.
    juce::Component blocker;

    if (modal)
        blocker.enterModalState (false);

    messages->runDispatchLoopUntil (50);

    if (modal)
        blocker.exitModalState (0);
}

/** How the plug-in buttons reach the windows. Closing from a button is the user's close. */
class ButtonWindowHandler : public ShowGuiButton::WindowHandler
{
public:
    bool isWindowOpenFor (GraphNode& node) override { return PluginWindow::getWindowFor (&node) != nullptr; }
    void openWindowFor (GraphNode& node) override { ViewHelpers::presentPluginWindow (&node, false); }

    void closeWindowsFor (GraphNode& node) override
    {
        // The flag is cleared first so the node is recorded as hidden even if it has no open
        // window.
        node.properties.set (PluginWindow::windowVisible, false);

        // Loops because each close removes only the newest matching window.
        while (PluginWindow::getWindowFor (&node) != nullptr)
            PluginWindow::closeCurrentlyOpenWindowsFor (&node);
    }
};

ButtonWindowHandler buttonWindowHandler;
} // namespace

//==============================================================================
PluginWindow::PluginWindow (std::unique_ptr<juce::Component> content, GraphNode::Ptr n)
    : juce::DocumentWindow (content != nullptr ? content->getName() : juce::String(), juce::Colours::lightgrey,
                            minimiseButton | closeButton, true)
    , node (std::move (n))
{
    setSize (400, 300);
    // The window takes ownership of the content and resizes to follow the content's size.
    setContentOwned (content.release(), true);

    const auto& list = windowList();
    // Example: before any window has moved, a new window opens at the random default; after one is
    // dragged to (300, 120), later windows open there unless their node saved a spot of its own.
    auto position = list.anyMoved ? list.lastMovedPosition : list.defaultPosition;

    if (node != nullptr)
        position = { node->properties.getWithDefault (windowLastX, position.x),
                     node->properties.getWithDefault (windowLastY, position.y) };

    setTopLeftPosition (position);

    if (node != nullptr)
        node->properties.set (windowVisible, true);
}

PluginWindow::~PluginWindow()
{
    auto& list = windowList();

    // Clears the shared pointer so that getFirstWindow never returns a deleted window.
    if (list.lastActive == this)
        list.lastActive = nullptr;

    // Passing false makes the list only forget this window, since the window is already being
    // destroyed.
    list.windows.removeObject (this, false);

    // The content saves its panel states into the node while the window is still whole.
    clearContentComponent();
}

PluginWindow* PluginWindow::openWindow (std::unique_ptr<juce::Component> content, GraphNode::Ptr node)
{
    // Held in a unique_ptr until added, so the window is freed if showing it throws.
    std::unique_ptr<PluginWindow> window (new PluginWindow (std::move (content), std::move (node)));
    window->setVisible (true);
    return windowList().windows.add (window.release());
}

void PluginWindow::deleteWindow (PluginWindow* window)
{
    windowList().windows.removeObject (window, true);
}

//==============================================================================
PluginWindow* PluginWindow::getWindowFor (const GraphNode* node)
{
    const auto& windows = windowList().windows;

    // Searching from the end makes the most recently opened window for a node win; a null node
    // matches nothing.
    for (int i = windows.size(); --i >= 0;)
        if (windows[i]->node.get() == node && node != nullptr)
            return windows[i];

    return nullptr;
}

PluginWindow* PluginWindow::getWindowFor (juce::uint32 nodeId)
{
    const auto& windows = windowList().windows;

    for (int i = windows.size(); --i >= 0;)
        if (windows[i]->node != nullptr && windows[i]->node->nodeId == nodeId)
            return windows[i];

    return nullptr;
}

std::unique_ptr<juce::Component> PluginWindow::createEditorFor (GraphNode& node)
{
    auto* processor = node.getProcessor();

    // Audio and MIDI I/O nodes and subgraphs never get an editor window.
    if (processor == nullptr || node.isAudioIONode() || node.isMidiIONode() || node.isSubgraph())
        return nullptr;

    // The framework hands out a plug-in's one editor again while it lives: it must not get a
    // second owner.
    auto* instance = node.getAudioPluginInstance();

    if (processor->getActiveEditor() != nullptr || (instance != nullptr && instance->getActiveEditor() != nullptr))
        return nullptr;

    // When createEditorIfNeeded returns null, the generic parameter editor is used, as it is for
    // processors without an editor.
    if (processor->hasEditor())
        if (auto* editor = processor->createEditorIfNeeded())
            return std::unique_ptr<juce::Component> (editor);

    return std::make_unique<juce::GenericAudioProcessorEditor> (*processor);
}

PluginWindow* PluginWindow::createWindowFor (GraphNode::Ptr node)
{
    if (node == nullptr)
        return nullptr;

    auto editor = createEditorFor (*node);

    if (editor == nullptr)
        return nullptr;

    return openWindow (std::make_unique<AudioPluginComponent> (std::move (editor), node), node);
}

void PluginWindow::closeCurrentlyOpenWindowsFor (juce::uint32 nodeId)
{
    if (auto* window = getWindowFor (nodeId))
        deleteWindow (window);
}

void PluginWindow::closeCurrentlyOpenWindowsFor (const GraphNode* node)
{
    if (auto* window = getWindowFor (node))
        deleteWindow (window);
}

void PluginWindow::closeAllCurrentlyOpenWindows()
{
    auto& windows = windowList().windows;

    if (windows.isEmpty())
        return;

    while (! windows.isEmpty())
        windows.removeLast();

    // The pause is modal so that no click reaches anything while the closed windows leave the
    // screen.
    pauseForWindows (true);
}

void PluginWindow::setAllOnTop (bool onTop)
{
    bool changed = false;

    for (auto* window : windowList().windows)
    {
        // Minimised windows are left as they are and do not count as a change.
        if (! window->isMinimised() && window->isAlwaysOnTop() != onTop)
        {
            window->setAlwaysOnTop (onTop);
            changed = true;
        }
    }

    if (changed)
        pauseForWindows (false);
}

void PluginWindow::setDefaultPosition (juce::Point<int> position)
{
    windowList().defaultPosition = position;
}

PluginWindow* PluginWindow::getFirstWindow()
{
    const auto& list = windowList();

    if (list.lastActive != nullptr)
        return list.lastActive;

    return list.windows.getFirst();
}

int PluginWindow::getNumWindows() { return windowList().windows.size(); }
PluginWindow* PluginWindow::getWindow (int index) { return windowList().windows[index]; }

//==============================================================================
void PluginWindow::installHooks (ApplicationController& controller)
{
    controller.closeAllPluginWindows = []
    { closeAllCurrentlyOpenWindows(); };

    if (auto* engine = controller.getEngineController())
        engine->presentEditor = [] (GraphNode& node)
        { ViewHelpers::presentPluginWindow (&node, false); };

    ShowGuiButton::setWindowHandler (&buttonWindowHandler);
}

void PluginWindow::removeHooks (ApplicationController& controller)
{
    closeAllCurrentlyOpenWindows();
    controller.closeAllPluginWindows = nullptr;

    if (auto* engine = controller.getEngineController())
        engine->presentEditor = nullptr;

    if (ShowGuiButton::getWindowHandler() == &buttonWindowHandler)
        ShowGuiButton::setWindowHandler (nullptr);
}

//==============================================================================
AudioPluginComponent* PluginWindow::getAudioPluginComponent() const
{
    return dynamic_cast<AudioPluginComponent*> (getContentComponent());
}

bool PluginWindow::isTargeted() const
{
    // A window without a node, or a node without the property, counts as targeted.
    return node == nullptr || (bool) node->properties.getWithDefault (windowTargeted, true);
}

void PluginWindow::setGraphNode (GraphNode::Ptr newNode)
{
    if (newNode == nullptr || newNode == node)
        return;

    auto editor = createEditorFor (*newNode);

    // When the new node cannot have an editor, the window keeps its current editor and the old
    // node stays marked visible.
    if (editor == nullptr)
        return;

    auto content = std::make_unique<AudioPluginComponent> (std::move (editor), newNode);

    // The node shown before has no window any more.
    if (node != nullptr)
        node->properties.set (windowVisible, false);

    node = newNode;
    node->properties.set (windowVisible, true);
    setName (content->getName());
    // Replacing owned content deletes the previous component.
    setContentOwned (content.release(), true);
}

void PluginWindow::fitToContent()
{
    if (auto* component = getAudioPluginComponent())
    {
        const auto size = component->getSizeForEditor();
        setContentComponentSize (size.getWidth(), size.getHeight());
    }
}

void PluginWindow::moved()
{
    juce::DocumentWindow::moved();

    if (node != nullptr)
    {
        // Each move is saved on the node so that its next window reopens there.
        node->properties.set (windowLastX, getX());
        node->properties.set (windowLastY, getY());
    }

    // Only a shown window updates the shared position, so the constructor's placement before the
    // window is visible does not count.
    if (isOnDesktop() && isVisible())
    {
        auto& list = windowList();
        list.lastMovedPosition = getPosition();
        list.anyMoved = true;
    }
}

void PluginWindow::activeWindowStatusChanged()
{
    juce::DocumentWindow::activeWindowStatusChanged();

    // Only gaining focus is recorded; losing it leaves lastActive pointing at this window.
    if (isActiveWindow())
        windowList().lastActive = this;
}

void PluginWindow::closeButtonPressed()
{
    if (node != nullptr)
        node->properties.set (windowVisible, false);

    // This deletes the window itself, so no member may be touched after this call.
    deleteWindow (this);
}
