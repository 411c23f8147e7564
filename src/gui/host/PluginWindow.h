#pragma once

#include "engine/graph/GraphNode.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ApplicationController;
class AudioPluginComponent;

/** A desktop window showing a plug-in node's editor inside an AudioPluginComponent.

    The open windows are kept in one class-wide list that owns them, so that they can be found,
    reused, closed or kept on top together. One of them can be the target window: presenting
    another plug-in then swaps the target window's content instead of opening a window. A window
    remembers its position in its node's properties ("windowLastX", "windowLastY") and keeps
    "windowVisible" true on the node while it is open; its close button sets it false.

    A window holds its node by counted reference, so a node taken out of the graph lives on
    until its window goes. Message thread only.
*/
class PluginWindow : public juce::DocumentWindow
{
public:
    /** The node properties a window keeps. */
    static inline const juce::Identifier windowLastX{ "windowLastX" };
    static inline const juce::Identifier windowLastY{ "windowLastY" };
    static inline const juce::Identifier windowVisible{ "windowVisible" };
    static inline const juce::Identifier windowTargeted{ "windowTargeted" };

    ~PluginWindow() override;

    //==============================================================================
    /** Puts a new window with that content (owned) on the desktop and into the list; the
        window belongs to the list.
    */
    static PluginWindow* openWindow (std::unique_ptr<juce::Component> content, GraphNode::Ptr node);

    /** The most recently opened window showing that node, or null. */
    static PluginWindow* getWindowFor (const GraphNode* node);
    static PluginWindow* getWindowFor (juce::uint32 nodeId);

    /** A new window with the node's editor, or null when the node is not a plug-in or its
        plug-in shows an editor already. A plug-in without an editor of its own gets the
        framework's generic parameter editor.
    */
    static PluginWindow* createWindowFor (GraphNode::Ptr node);

    /** The plug-in's own editor, else the generic one; null for a node that is no plug-in, and
        while the plug-in's editor is shown elsewhere (a plug-in has one editor at a time).
    */
    static std::unique_ptr<juce::Component> createEditorFor (GraphNode& node);

    /** Deletes the most recently opened window of that node. */
    static void closeCurrentlyOpenWindowsFor (juce::uint32 nodeId);
    static void closeCurrentlyOpenWindowsFor (const GraphNode* node);

    /** Deletes every window, then lets the message loop run for 50 ms so that they finish
        closing (not when there was none, and never nested inside another such pause).
    */
    static void closeAllCurrentlyOpenWindows();

    /** Gives every window that is not minimised the always-on-top state; when any changed, the
        message loop runs for 50 ms as above.
    */
    static void setAllOnTop (bool onTop);

    /** Where a new window opens while no window has been moved and its node has no place of its
        own; the host window keeps it beside itself.
    */
    static void setDefaultPosition (juce::Point<int> position);

    /** The last active window, else the first open one, else null. */
    static PluginWindow* getFirstWindow();

    static int getNumWindows();
    static PluginWindow* getWindow (int index);

    /** Sets the functions through which the controllers and the plug-in buttons reach the
        windows: the controller's closeAllPluginWindows, the engine controller's presentEditor
        and the buttons' window handler.
    */
    static void installHooks (ApplicationController& controller);

    /** Closes every window and clears what installHooks set. The windows hold plug-ins, so this
        must run before the engine and the plug-in formats go.
    */
    static void removeHooks (ApplicationController& controller);

    //==============================================================================
    GraphNode* getGraphNode() const noexcept { return node.get(); }
    AudioPluginComponent* getAudioPluginComponent() const;

    /** The node's "windowTargeted" (true when the window has no node). */
    bool isTargeted() const;

    /** Shows that node's editor instead (when it can have one) and fits the window to it. */
    void setGraphNode (GraphNode::Ptr node);

    /** Sizes the window around its content's own size (the editor and the visible panels), for
        example after its title bar changed.
    */
    void fitToContent();

    void moved() override;
    void activeWindowStatusChanged() override;
    void closeButtonPressed() override;

private:
    PluginWindow (std::unique_ptr<juce::Component> content, GraphNode::Ptr node);

    static void deleteWindow (PluginWindow* window);

    GraphNode::Ptr node;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginWindow)
};
