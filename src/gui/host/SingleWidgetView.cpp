/*
 * Lets one widget stand as a whole view: the view takes the widget's size at first, keeps the
 * widget filling it, and passes stabilizeComponents to the given function when there is one.
 */
#include "gui/host/SingleWidgetView.h"

SingleWidgetView::SingleWidgetView (ApplicationController& controller, std::unique_ptr<juce::Component> w,
                                    std::function<void()> stabilize)
    : BaseViewComponent (&controller)
    , widget (std::move (w))
    , stabilizeWidget (std::move (stabilize))
{
    addAndMakeVisible (*widget);
    setSize (widget->getWidth(), widget->getHeight());
}

SingleWidgetView::~SingleWidgetView() = default;

void SingleWidgetView::stabilizeComponents()
{
    if (stabilizeWidget != nullptr)
        stabilizeWidget();
}

void SingleWidgetView::resized()
{
    widget->setBounds (getLocalBounds());
}
