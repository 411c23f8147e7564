#pragma once

#include "app/BaseViewComponent.h"

class MDIPanel;
class PluginManagerPanel;

/** The content of the plug-in host window: the panel of widgets above the folding plug-in
    manager. Its state, a tree of type "view", holds the panel's layout and the manager's
    openness and height; the window keeps it, and with it global snapshots and projects.
*/
class PluginHostView : public BaseViewComponent,
                       public juce::DragAndDropContainer
{
public:
    static constexpr int defaultWidth = 1065;
    static constexpr int defaultHeight = 711;

    explicit PluginHostView (ApplicationController& controller);
    ~PluginHostView() override;

    MDIPanel& getPanel() const noexcept;
    PluginManagerPanel& getPluginManagerPanel() const noexcept;

    /** Brings the view's tree up to date with the panel and the manager. */
    void updateState();

    juce::ValueTree createState() override;
    void restoreState (const juce::ValueTree& state) override;

    /** Fills in a layout when there is none, catches the rack up with the engine and reopens the
        editors that were showing.
    */
    void stabilizeComponents() override;

    /** Opens the patch bay at the inputs' (0), the outputs' (1) or the effects' (2) patches. */
    void showPatches (int tab);
    void showInputPatches() { showPatches (0); }
    void showOutputPatches() { showPatches (1); }
    void showUnitPatches() { showPatches (2); }

    void resized() override;

private:
    class Content;

    juce::ValueTree state;
    std::unique_ptr<Content> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginHostView)
};
