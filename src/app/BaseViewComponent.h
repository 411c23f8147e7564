#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ApplicationController;

/** The content of a top-level window: it knows the application controller, so that anything
    inside it can reach the controller by walking up its parents, and it keeps a state tree that
    the window manager stores between runs.
*/
class BaseViewComponent : public juce::Component
{
public:
    explicit BaseViewComponent (ApplicationController* controller = nullptr);
    ~BaseViewComponent() override;

    ApplicationController* getApplicationController() const noexcept { return controller; }

    virtual juce::ValueTree createState();
    virtual void restoreState (const juce::ValueTree& state);
    virtual void stabilizeComponents();

private:
    ApplicationController* controller = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaseViewComponent)
};
