#pragma once

#include "engine/graph/GraphNode.h"
#include "gui/look/MediumButton.h"

/** The "GUI" button of a plug-in: a click closes the node's plug-in windows when the button is
    on, else opens the node's window. The button is on while a window for the node is open; a
    shared timer checks every visible button five times a second, so a window closed by other
    means turns its button off within 200 ms.
*/
class ShowGuiButton : public MediumButton
{
public:
    /** How the buttons reach the plug-in windows, which belong to the host views. */
    class WindowHandler
    {
    public:
        virtual ~WindowHandler() = default;
        virtual bool isWindowOpenFor (GraphNode& node) = 0;
        virtual void openWindowFor (GraphNode& node) = 0;
        virtual void closeWindowsFor (GraphNode& node) = 0;
    };

    /** The handler of all buttons (not owned; null for none, and then the buttons stay off). */
    static void setWindowHandler (WindowHandler* handler) noexcept;
    static WindowHandler* getWindowHandler() noexcept;

    ShowGuiButton();
    ~ShowGuiButton() override;

    void setNode (GraphNode::Ptr node);
    GraphNode::Ptr getNode() const noexcept { return node; }

    /** Turns the button on or off after whether the node has a window (without notification). */
    void refresh();

protected:
    void clicked() override;
    void postPaint (juce::Graphics& g, bool isMouseOver, bool isMouseDown) override;

private:
    class Refresher;

    GraphNode::Ptr node;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShowGuiButton)
};
