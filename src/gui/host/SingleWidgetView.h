#pragma once

#include "app/BaseViewComponent.h"

#include <functional>

/** A window's view that one of the plug-in host's widgets fills: the widget and everything in it
    reach the application controller through it, and stabilizing the view stabilizes the widget.
*/
class SingleWidgetView : public BaseViewComponent
{
public:
    SingleWidgetView (ApplicationController& controller, std::unique_ptr<juce::Component> widget,
                      std::function<void()> stabilizeWidget);
    ~SingleWidgetView() override;

    juce::Component& getWidget() const noexcept { return *widget; }

    void stabilizeComponents() override;
    void resized() override;

private:
    std::unique_ptr<juce::Component> widget;
    std::function<void()> stabilizeWidget;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SingleWidgetView)
};
