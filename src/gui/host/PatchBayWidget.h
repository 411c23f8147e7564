#pragma once

#include "gui/host/MDIPanel.h"
#include "gui/host/PluginMatrixComponent.h"

/** The patch bay in the host's panel, over the rack's graph; it keeps no settings. */
class PatchBayWidget : public MDIPanel::Widget
{
public:
    PatchBayWidget();
    ~PatchBayWidget() override;

    juce::Identifier getType() const override;
    void stabilizeComponents() override;
    void resized() override;

    PluginMatrixComponent& getMatrix() noexcept { return matrix; }

private:
    PluginMatrixComponent matrix;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchBayWidget)
};
