#pragma once

#include "gui/host/PluginLevelPoller.h"
#include "gui/mixer/AudioMeterArray.h"

/** The "Audio Levels" of a plug-in: one meter per input channel under "Inputs" and one per
    output channel under "Outputs", fed from the node's levels while the panel is visible.
*/
class AudioMeterPanel : public juce::Component
{
public:
    static constexpr int labelHeight = 18;
    static constexpr int meterWidth = 136;
    static constexpr int indent = 6;

    explicit AudioMeterPanel (GraphNode::Ptr node);
    ~AudioMeterPanel() override;

    AudioMeterArray& getInputMeters() noexcept { return inputMeters; }
    AudioMeterArray& getOutputMeters() noexcept { return outputMeters; }
    PluginLevelPoller& getPoller() noexcept { return poller; }

    /** The height that shows every meter. */
    int getContentHeight() const noexcept;

    void resized() override;

private:
    GraphNode::Ptr node;
    juce::Label inputsLabel, outputsLabel;
    AudioMeterArray inputMeters, outputMeters;
    PluginLevelPoller poller;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioMeterPanel)
};
