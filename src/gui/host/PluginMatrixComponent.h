#pragma once

#include "gui/host/DestinationsListBox.h"
#include "gui/host/PluginAudioPatches.h"
#include "gui/host/SourcesListBox.h"
#include "gui/look/ViewHelperMixin.h"
#include "gui/mixer/QuadrantLayout.h"

/** The patch bay: the rack graph's output channels down the left, its input channels along the
    bottom and a crosspoint grid between them. It follows every change of the rack's graph.
*/
class PluginMatrixComponent : public juce::Component,
                              public ViewHelperMixin,
                              private juce::ChangeListener,
                              private juce::ValueTree::Listener
{
public:
    PluginMatrixComponent();
    ~PluginMatrixComponent() override;

    /** Follows the rack graph of the controller above it and the current device's matrix from
        now on, and rebuilds the grid. The widget must go before that controller does, as the
        host's windows do.
    */
    void stabilizeComponents();

    /** Reads the graph again into the grid and both lists. */
    void buildGrid();

    juce::Identifier getType() const;
    PluginAudioPatches* getPatches() const noexcept;
    DestinationsListBox* getInputs() const noexcept;
    SourcesListBox* getOutputs() const noexcept;

    /** The patch bay keeps no state of its own and has a single view. */
    void restoreState (const juce::ValueTree&) {}
    void setCurrentTab (int) {}

    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void stopListening();

    Vornel::QuadrantLayout layout;
    juce::ChangeBroadcaster* listenedTo = nullptr;
    juce::ValueTree device;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginMatrixComponent)
};
