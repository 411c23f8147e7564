#pragma once

#include "engine/graph/GraphNode.h"
#include "gui/look/SmallButton.h"

/** The "B" button of a plug-in: a click suspends the node's plug-in (renders it bypassed) or
    resumes it; the button is on while the plug-in is suspended.
*/
class BypassButton : public SmallButton
{
public:
    explicit BypassButton (GraphNode::Ptr node = nullptr);
    ~BypassButton() override;

    void setNode (GraphNode::Ptr node);
    GraphNode::Ptr getNode() const noexcept { return node; }

    /** Turns the button on or off after the plug-in's suspended state (without notification). */
    void refresh();

protected:
    void clicked() override;
    void postPaint (juce::Graphics& g, bool isMouseOver, bool isMouseDown) override;

private:
    GraphNode::Ptr node;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BypassButton)
};
