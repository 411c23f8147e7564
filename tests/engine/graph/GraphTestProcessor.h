#pragma once

#include "engine/graph/GraphProcessor.h"
#include "engine/graph/render/RenderOp.h"

#include <atomic>
#include <functional>

namespace graphtest
{
/** A processor for graph tests: any channel counts, parameters and MIDI ports, an optional
    latency that it really has (it delays its audio by that much), and hooks to watch or
    replace its processing. By default it passes its inputs through, scaled by gain.
*/
class TestProcessor : public Vornel::Processor
{
public:
    struct Config
    {
        int ins = 2, outs = 2, params = 0;
        bool midiIn = false, midiOut = false;
        int latency = 0;
        float gain = 1.0f;
    };

    explicit TestProcessor (Config config);
    ~TestProcessor() override;

    /** Replaces the default processing (runs on the audio thread; must not allocate). */
    std::function<void (juce::AudioBuffer<float>&, juce::MidiBuffer&)> onProcess;

    /** Set to true when the processor is deleted. */
    std::atomic<bool>* deletedFlag = nullptr;

    std::atomic<int> numBlocks{ 0 }, numBypassedBlocks{ 0 }, numPrepares{ 0 };
    double preparedSampleRate = 0.0;
    int preparedBlockSize = 0;

    /** Changes the channel counts, as a plug-in whose layout changes would. */
    void setChannelCounts (int ins, int outs);

    const juce::String getName() const override { return "Test"; }
    void prepareToPlay (double sampleRate, int blockSize) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return config.midiIn; }
    bool producesMidi() const override { return config.midiOut; }
    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    int getNumPrograms() override { return 0; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
    void fillInPluginDescription (juce::PluginDescription& d) const override { d.name = getName(); }

private:
    Config config;
    juce::AudioBuffer<float> delayLine;

    static BusesProperties busesFor (int ins, int outs);
    int delayPosition = 0;

    void clearOutputsBeyondInputs (juce::AudioBuffer<float>& buffer) const;
};

/** A one-line description of every op, e.g. "process 3 [1 2] midi 0", "copy 1>3", "delay 2 100". */
juce::StringArray describe (const GraphRender::RenderOpList& ops);

/** The op list the graph compiles to right now. */
GraphRender::RenderOpList compile (GraphProcessor& graph);

/** Plays one block the way the device callback does: under the graph's callback lock. */
void render (GraphProcessor& graph, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
void render (GraphProcessor& graph, juce::AudioBuffer<float>& buffer);

/** Audio (and, when asked, MIDI) input and output nodes on a graph, which is then
    prepared for the given channels and block size at 48 kHz.
*/
struct IONodes
{
    IONodes (GraphProcessor& graph, int ins, int outs, int blockSize, bool withMidi = false);

    GraphNode* audioIn = nullptr;
    GraphNode* audioOut = nullptr;
    GraphNode* midiIn = nullptr;
    GraphNode* midiOut = nullptr;
};

/** Port of an audio channel of a node. */
juce::uint32 audioIn (const GraphNode* node, int channel);
juce::uint32 audioOut (const GraphNode* node, int channel);
} // namespace graphtest
