#pragma once

#include "gui/look/ViewHelperMixin.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** One page of the control panel. The view makes a page when it is shown and deletes it when
    another takes its place; what a page wants to keep across that goes into the view's state.
*/
class ControlPanelPage : public juce::Component, public ViewHelperMixin
{
public:
    /** The pages, as their tab buttons know them. */
    enum ID
    {
        mixer = 0,
        devices = 1,
        settings = 2,
        asio = 3,
        info = 4,
        menu = 100
    };

    ControlPanelPage();
    ~ControlPanelPage() override;

    virtual void aboutToHide();
    virtual void aboutToShow();
    virtual void saveState (juce::ValueTree& viewState);
    virtual void restoreState (const juce::ValueTree& viewState);

    /** The page's name, centred; pages draw their own content over it. */
    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlPanelPage)
};
