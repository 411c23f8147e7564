/*
 * Moves audio and MIDI between a graph's own buffers and the buffer an I/O node processes, for the
 * four node types. setParentGraph sizes the channels from the graph. processBlock reaches
 * blockOffset and the graph's input and output buffers through the parent pointer, which the
 * message thread may clear while the node still plays. The audio output node also applies its
 * hosting node's input mutes and gains and stores each channel's level there.
 */
#include "engine/graph/AudioGraphIOProcessor.h"

#include "engine/graph/render/ChannelGain.h"

GraphProcessor::AudioGraphIOProcessor::AudioGraphIOProcessor (IODeviceType deviceType)
    : type (deviceType)
{
}

GraphProcessor::AudioGraphIOProcessor::~AudioGraphIOProcessor() = default;

void GraphProcessor::AudioGraphIOProcessor::setParentGraph (GraphProcessor* newGraph)
{
    graph = newGraph;

    // A null graph only clears the pointer; the channel layout set earlier stays.
    if (newGraph == nullptr)
        return;

    // An input node has no inputs and one output per graph input, an output node the reverse, and
    // MIDI nodes no audio channels; e.g. a graph with 2 inputs and 6 outputs gives the audio input
    // node 0 in and 2 out.
    const auto ins = type == AudioOutput ? newGraph->getTotalNumOutputChannels() : 0;
    const auto outs = type == AudioInput ? newGraph->getTotalNumInputChannels() : 0;
    setPlayConfigDetails (ins, outs, newGraph->getSampleRate(), newGraph->getBlockSize());
    updateHostDisplay();
}

//==============================================================================
const juce::String GraphProcessor::AudioGraphIOProcessor::getName() const
{
    switch (type)
    {
        case AudioInput:
            return "Audio Input";
        case AudioOutput:
            return "Audio Output";
        case MidiInput:
            return "Midi Input";
        case MidiOutput:
            return "Midi Output";
        default:
            return {};
    }
}

void GraphProcessor::AudioGraphIOProcessor::fillInPluginDescription (juce::PluginDescription& d) const
{
    // Indexed by the type's enum value, so this order must follow AudioInput, AudioOutput,
    // MidiInput, MidiOutput.
    static const char* const identifiers[] = { "audio.input", "audio.output", "midi.input", "midi.output" };

    d.name = getName();
    d.descriptiveName = d.name;
    // Both ids come from the name's hash, so each type gets the same id every time.
    d.uniqueId = d.deprecatedUid = d.name.hashCode();
    d.category = "I/O Devices";
    d.pluginFormatName = "Internal";
    d.manufacturerName = "Vornel";
    d.version = "1.0";
    d.isInstrument = false;
    d.fileOrIdentifier = identifiers[(int) type];
    d.numInputChannels = getTotalNumInputChannels();
    d.numOutputChannels = getTotalNumOutputChannels();
}

void GraphProcessor::AudioGraphIOProcessor::prepareToPlay (double, int) {}
void GraphProcessor::AudioGraphIOProcessor::releaseResources() {}

void GraphProcessor::AudioGraphIOProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const auto numSamples = buffer.getNumSamples();

    // Loaded once, so the whole block works with one pointer even if the message thread clears it
    // meanwhile.
    auto* const owner = graph.load();

    if (owner == nullptr)
    {
        // Without a graph an input node hands on silence rather than whatever its buffer held; the
        // other types leave the buffer untouched.
        if (type == AudioInput)
            buffer.clear();

        return;
    }

    // The graph renders a long block in pieces; blockOffset is where this piece starts.
    const auto offset = owner->blockOffset;

    switch (type)
    {
        case AudioInput:
        {
            const auto* input = owner->graphInputAudio;
            // Copies only channels both sides have, and none when there is no input; e.g. one
            // graph input channel and a two-channel buffer copy channel 0 from blockOffset on and
            // clear channel 1 below.
            const auto n = input != nullptr ? juce::jmin (input->getNumChannels(), buffer.getNumChannels()) : 0;

            for (int ch = n; --ch >= 0;)
                buffer.copyFrom (ch, 0, *input, ch, offset, numSamples);

            for (int ch = n; ch < getTotalNumOutputChannels() && ch < buffer.getNumChannels(); ++ch)
                buffer.clear (ch, 0, numSamples);

            break;
        }

        case AudioOutput:
        {
            auto& output = owner->graphOutputAudio;
            // The graph's output is cleared, then this block is added at sample 0, not at
            // blockOffset.
            output.clear();
            const auto n = juce::jmin (output.getNumChannels(), buffer.getNumChannels());

            for (int ch = n; --ch >= 0;)
            {
                output.addFrom (ch, 0, buffer, ch, 0, numSamples);

                // Without a hosting node the sum goes out with no mute, gain or metering.
                if (hostingNode == nullptr)
                    continue;

                auto* samples = output.getWritePointer (ch);

                if (hostingNode->isInputMuted (ch))
                {
                    // A muted channel is silenced and its meter reads zero.
                    juce::FloatVectorOperations::clear (samples, numSamples);
                    hostingNode->setInputRMS (ch, 0.0f);
                }
                else
                {
                    // Passes the channel's previous and present gain and stores the returned value
                    // as the channel's input RMS.
                    hostingNode->setInputRMS (ch, GraphRender::ChannelGain::applyAndMeasure (samples, numSamples,
                                                                                             hostingNode->getLastInputGain (ch),
                                                                                             hostingNode->getInputGain (ch)));
                }
            }

            break;
        }

        case MidiInput:
            if (owner->graphInputMidi != nullptr)
                midi.addEvents (*owner->graphInputMidi, offset, numSamples, -offset);

            break;

        case MidiOutput:
            // The reverse: this block's events move up by offset into the graph's MIDI output.
            owner->graphOutputMidi.addEvents (midi, 0, numSamples, offset);
            break;

        default:
            break;
    }
}

//==============================================================================
const juce::String GraphProcessor::AudioGraphIOProcessor::getInputChannelName (int channelIndex) const
{
    if (type == MidiOutput)
        return "Midi Output";

    // Only the output node's inputs get names, Output 1, Output 2 and so on; the other types
    // return an empty name.
    return type == AudioOutput ? "Output " + juce::String (channelIndex + 1) : juce::String();
}

const juce::String GraphProcessor::AudioGraphIOProcessor::getOutputChannelName (int channelIndex) const
{
    if (type == MidiInput)
        return "Midi Input";

    return type == AudioInput ? "Input " + juce::String (channelIndex + 1) : juce::String();
}

bool GraphProcessor::AudioGraphIOProcessor::isInputChannelStereoPair (int) const { return type == AudioInput || type == AudioOutput; }
bool GraphProcessor::AudioGraphIOProcessor::isOutputChannelStereoPair (int) const { return type == AudioInput || type == AudioOutput; }
// True for the output types, which only pass on what reaches them; the input types bring in the
// graph's input.
bool GraphProcessor::AudioGraphIOProcessor::silenceInProducesSilenceOut() const { return type == AudioOutput || type == MidiOutput; }
double GraphProcessor::AudioGraphIOProcessor::getTailLengthSeconds() const { return 0.0; }
bool GraphProcessor::AudioGraphIOProcessor::acceptsMidi() const { return type == MidiOutput; }
bool GraphProcessor::AudioGraphIOProcessor::producesMidi() const { return type == MidiInput; }

bool GraphProcessor::AudioGraphIOProcessor::hasEditor() const { return false; }
juce::AudioProcessorEditor* GraphProcessor::AudioGraphIOProcessor::createEditor() { return nullptr; }

int GraphProcessor::AudioGraphIOProcessor::getNumPrograms() { return 0; }
int GraphProcessor::AudioGraphIOProcessor::getCurrentProgram() { return 0; }
void GraphProcessor::AudioGraphIOProcessor::setCurrentProgram (int) {}
const juce::String GraphProcessor::AudioGraphIOProcessor::getProgramName (int) { return {}; }
void GraphProcessor::AudioGraphIOProcessor::changeProgramName (int, const juce::String&) {}

void GraphProcessor::AudioGraphIOProcessor::getStateInformation (juce::MemoryBlock&) {}
void GraphProcessor::AudioGraphIOProcessor::setStateInformation (const void*, int) {}
