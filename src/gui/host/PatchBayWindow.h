#pragma once

#include "app/WindowManager.h"

class ApplicationController;
class PluginMatrixComponent;

/** The patch bay in a window of its own, opened by the host's input, output and unit patch
    commands. It keeps no state: the routing it shows lives in the graph and the device.
*/
class PatchBayWindow : public WindowManager::Window
{
public:
    explicit PatchBayWindow (ApplicationController& controller);
    ~PatchBayWindow() override;

    PluginMatrixComponent& getPatchBay() const noexcept { return *patchBay; }

private:
    PluginMatrixComponent* patchBay = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchBayWindow)
};
