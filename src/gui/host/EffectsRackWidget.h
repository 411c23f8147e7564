#pragma once

#include "gui/host/EffectsRackComponent.h"
#include "gui/host/MDIPanel.h"

/** The effects rack as a panel of the plug-in host: one EffectsRackComponent filling it, and the
    workspace kept in the host's widget state.
*/
class EffectsRackWidget : public MDIPanel::Widget
{
public:
    static constexpr const char* widgetType = "effectsRack";

    /** Without a controller the rack uses the one of the view it is shown in. */
    explicit EffectsRackWidget (ApplicationController* controller = nullptr);
    ~EffectsRackWidget() override;

    juce::String getWidgetType() const { return widgetType; }
    juce::Identifier getType() const override { return widgetType; }
    EffectsRackComponent& getRackComponent() noexcept { return rack; }

    /** Appends a copy of the workspace, openness included, to the state tree. */
    void getState (juce::ValueTree& state) override;

    /** Shows the state's workspace (or the engine's own rack when it has none), with entries
        added for the engine's effects that it lacks.
    */
    void setState (const juce::ValueTree& state) override;

    /** Shows a copy of the workspace with entries added for the engine's effects it lacks. */
    void updateEffectsList();

    void stabilizeComponents() override;

    void resized() override;

private:
    EffectsRackComponent rack;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectsRackWidget)
};
