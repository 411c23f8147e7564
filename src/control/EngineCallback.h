#pragma once

#include "engine/player/GraphPlayer.h"

/** The engine's device callback: the graph player of its root graph, as the device manager
    registers it for audio and MIDI input.
*/
class EngineCallback : public GraphPlayer
{
public:
    EngineCallback();
    ~EngineCallback() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EngineCallback)
};
