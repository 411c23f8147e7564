/*
 * Opens a graph editor over the engine's graph in a resizable window, or an empty 640 by 360
 * component when the engine or its graph is missing. Either one is wrapped in a SingleWidgetView
 * that the window owns.
 */
#include "gui/host/GraphEditorWindow.h"

#include "app/ApplicationController.h"
#include "app/EngineController.h"
#include "gui/host/GraphEditorComponent.h"
#include "gui/host/SingleWidgetView.h"

GraphEditorWindow::GraphEditorWindow (ApplicationController& controller)
    : WindowManager::Window ("Graph Editor")
{
    auto* engine = controller.getEngineController();
    auto* graph = engine != nullptr ? engine->getGraphController() : nullptr;
    std::unique_ptr<juce::Component> content;

    if (graph != nullptr)
    {
        auto component = std::make_unique<GraphEditorComponent> (*graph);
        // This raw pointer stays valid after the move into the view, which owns the editor. The
        // callback below reads it, and it stays null when there is no graph.
        editor = component.get();
        content = std::move (component);
    }
    else
    {
        content = std::make_unique<juce::Component>();
        content->setSize (640, 360);
    }

    setContentOwned (new SingleWidgetView (controller, std::move (content), [this]
                                           {
                                               if (editor != nullptr)
                                                   editor->updateComponents(); }),
                     true);
    setResizable (true, false);
    centreWithSize (getWidth(), getHeight());
}

GraphEditorWindow::~GraphEditorWindow() = default;
