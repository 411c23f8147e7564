#pragma once

#include "model/MatrixState.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <memory>
#include <vector>

class GraphProcessor;

/** The engine's audio device callback and MIDI input callback: plays a root graph on the
    device's block, in place, and meters the device inputs through a routing matrix (for each
    device output, the level of the inputs the matrix routes there).

    Locks, in the only order anybody takes them: the message-thread lock, then the player's lock,
    then the root graph's callback lock. The audio callback takes the last two. Starting and
    stopping take all three, because preparing the graph compiles it under the message-thread
    lock; the message thread itself may take the player's lock at any time (matrix, root graph),
    and it can only do so while no other thread holds the message-thread lock. So no thread ever
    waits for the message thread while holding the player's lock on its own.
*/
class GraphPlayer : public juce::AudioIODeviceCallback,
                    public juce::MidiInputCallback
{
public:
    GraphPlayer();
    ~GraphPlayer() override;

    /** Plays this graph from now on (null: none). It is prepared here when the device's settings
        are known, else when the device starts; a replaced graph that was prepared is released.
    */
    void setRootGraph (GraphProcessor* graph);
    GraphProcessor* getRootGraph() const;

    /** Rows are device inputs, columns device outputs. A device start clears it: the owner sends
        it again for the new device.
    */
    void setConnectionMatrix (const Vornel::MatrixState& matrix);
    Vornel::MatrixState getConnectionMatrix() const;

    /** The level of the last block of the inputs routed to one device output; 0 out of range. */
    float getInputRMS (int column) const noexcept;

    /** The settings of the running device; 0 while stopped. */
    double getSampleRate() const;
    int getBlockSize() const;

    //==============================================================================
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;
    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                           float* const* outputChannelData, int numOutputChannels,
                                           int numSamples, const juce::AudioIODeviceCallbackContext& context) override;

    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;

private:
    juce::CriticalSection lock;
    GraphProcessor* rootGraph = nullptr;
    bool isPrepared = false;
    double sampleRate = 0.0;
    int blockSize = 0;
    int numInputs = 0, numOutputs = 0;

    // Made at each device start for its channel counts and pieceSize samples: the callback
    // plays longer blocks in pieces and never allocates.
    int pieceSize = 0;
    juce::AudioBuffer<float> inputCopy, blockBuffer, meterMix;
    juce::MidiBuffer incomingMidi;
    juce::MidiMessageCollector midiCollector;
    Vornel::MatrixState hardwareMatrix;

    // Meter cells only ever grow; the blocks they lived in before stay until the player goes, so
    // a reader on another thread never reads freed memory.
    std::atomic<std::atomic<float>*> meterCells{ nullptr };
    std::atomic<int> numMeterCells{ 0 };
    std::vector<std::unique_ptr<std::atomic<float>[]>> meterStorage;

    void growMeterCells (int count);
    void clearMeters() noexcept;
    void setMeter (int column, float level) noexcept;

    /** Configures and prepares a graph for the running device (nothing when stopped). */
    void prepareGraph (GraphProcessor& graph);
    void playPiece (const float* const* inputs, int ins, float* const* outputs, int outs, int offset, int numSamples);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphPlayer)
};
