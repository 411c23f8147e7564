#pragma once

#include "app/WindowManager.h"

class ApplicationController;
class GraphEditorComponent;

/** The graph editor over the engine's graph in a plain window, opened by the graph-editor
    command; stabilizing the window catches the editor up with a graph changed elsewhere.
*/
class GraphEditorWindow : public WindowManager::Window
{
public:
    explicit GraphEditorWindow (ApplicationController& controller);
    ~GraphEditorWindow() override;

    /** Null when the engine has no graph to edit. */
    GraphEditorComponent* getGraphEditor() const noexcept { return editor; }

private:
    GraphEditorComponent* editor = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphEditorWindow)
};
