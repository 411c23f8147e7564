#include "gui/host/PluginWindowPresenter.h"

#include "gui/host/PluginWindow.h"
#include "gui/look/LookAndFeel.h"

namespace ViewHelpers
{
void presentPluginWindow (GraphNode::Ptr node, bool forceNewWindow)
{
    if (node == nullptr)
        return;

    // First: a plug-in shows one editor at a time, so a second window (or the target window)
    // must not be given the one this window owns.
    if (auto* existing = PluginWindow::getWindowFor (node.get()))
    {
        existing->toFront (true);
        return;
    }

    if (! forceNewWindow)
    {
        if (auto* first = PluginWindow::getFirstWindow(); first != nullptr && first->isTargeted())
        {
            first->setGraphNode (node);
            return;
        }
    }

    auto* window = PluginWindow::createWindowFor (node);

    if (window == nullptr)
        return;

    window->setTitleBarButtonsRequired (juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false);
    window->setBackgroundColour (Quenwave::LookAndFeel::backgroundColor);
    window->setTitleBarHeight (18);

    // The window kept its size while its title bar shrank, and gave the room to the content.
    window->fitToContent();
}
} // namespace ViewHelpers
