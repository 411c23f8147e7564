#pragma once

#include "control/AudioEngine.h"

class Device;
class EffectsRack;
class GraphController;

/** Turns a device's routing matrix into the graph: the player meters through the whole matrix,
    and every set cell outside the interface's hardware mixer becomes a direct connection from the
    audio input node to the audio output node (the cells inside are the interface's own routing).
    Message thread only.
*/
class DirectRoutes
{
public:
    explicit DirectRoutes (const EffectsRack& rack);

    /** The graph and the engine the routes go to; both null before the controller is initialized. */
    void attach (GraphController* controller, AudioEngine* engine) noexcept;

    /** Replaces the direct routes by those of the device's matrix tree; without an input or
        output node it does nothing.
    */
    void apply (const Device& device, const juce::ValueTree& matrixTree) const;

private:
    const EffectsRack& rack;
    GraphController* graph = nullptr;
    AudioEngine* engine = nullptr;

    JUCE_DECLARE_NON_COPYABLE (DirectRoutes)
};
