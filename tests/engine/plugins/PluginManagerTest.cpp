// The plug-in manager's formats, the internal format of the graph's input and output
// processors, and the wrapper that gives loaded plug-ins the graph's port model.

#include "PluginTestSupport.h"

#include "../graph/GraphTestProcessor.h"

#include "engine/graph/AudioGraphIOProcessor.h"
#include "engine/plugins/InternalFormat.h"
#include "engine/plugins/PluginWrapper.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using IO = GraphProcessor::AudioGraphIOProcessor;

/** A framework processor that is no plug-in instance, with parameters of three kinds. */
class ParameterProcessor : public juce::AudioProcessor
{
public:
    // addParameter takes ownership of all three parameters. level keeps a raw pointer so the test
    // can edit it the way the plug-in itself would. Level runs from −60 to 12 dB in 0.5 dB steps
    // and defaults to 0 dB, which is 60 / 72 ≈ 0.833 normalised. Phase defaults to true, and mode
    // defaults to index 1, "Hard".
    ParameterProcessor()
    {
        auto ranged = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{ "level", 1 }, "Level", juce::NormalisableRange<float> (-60.0f, 12.0f, 0.5f), 0.0f,
                                                                   juce::AudioParameterFloatAttributes().withLabel ("dB"));
        level = ranged.get();
        addParameter (ranged.release());
        addParameter (std::make_unique<juce::AudioParameterBool> (juce::ParameterID{ "phase", 1 }, "Phase", true).release());
        addParameter (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID{ "mode", 1 }, "Mode", juce::StringArray{ "Soft", "Hard", "Fold" }, 1).release());
    }

    const juce::String getName() const override { return "Parameters"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    // Non-owning pointer to the float parameter that the processor owns.
    juce::AudioParameterFloat* level = nullptr;
};

/** What a processor's listeners hear of its parameters. */
struct ParameterRecorder : juce::AudioProcessorListener
{
    // Stores the processor with each change, so tests can tell the wrapper's notifications apart
    // from the plug-in's.
    void audioProcessorParameterChanged (juce::AudioProcessor* p, int index, float value) override { changes.push_back ({ p, index, value }); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    // Begins are stored as index + 1 and ends as −(index + 1), so even parameter 0 gets a
    // non-zero, signed entry. A begin and end on parameter 0 give {1, −1}.
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { gestures.add (index + 1); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { gestures.add (-(index + 1)); }

    struct Change
    {
        juce::AudioProcessor* processor;
        int index;
        float value;
    };

    std::vector<Change> changes;
    juce::Array<int> gestures;
};

// Fills in only the format name and the identifier; the internal processors are created from these
// two fields alone.
juce::PluginDescription internalDescription (const juce::String& identifier)
{
    juce::PluginDescription d;
    d.pluginFormatName = "Internal";
    d.fileOrIdentifier = identifier;
    return d;
}
} // namespace

TEST (PluginManager, RegistersTheFrameworksFormatsThenTheInternalOne)
{
    PluginManager plugins;
    juce::StringArray names;

    for (auto* format : plugins.formats().getFormats())
        names.add (format->getName());

    // The list follows registration order: the framework's formats first, then the internal one.
    EXPECT_EQ (names.joinIntoString (","), "VST3,LV2,Internal");
}

TEST (PluginManager, InternalFormatDescribesItsFourProcessorsForAnyOfTheirIdentifiers)
{
    InternalFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    // Asking for any one of the identifiers lists all four processors, in a fixed order.
    format.findAllTypesForFile (found, "midi.input");
    ASSERT_EQ (found.size(), 4);

    const char* const expected[] = { "audio.input", "audio.output", "midi.input", "midi.output" };

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (found[i]->fileOrIdentifier, expected[i]);
        EXPECT_EQ (found[i]->pluginFormatName, "Internal");
        EXPECT_EQ (found[i]->category, "I/O Devices");
        EXPECT_TRUE (format.fileMightContainThisPluginType (expected[i]));
    }

    found.clear();
    format.findAllTypesForFile (found, "audio.sidechain");
    // An unknown identifier lists nothing, and the format does not claim a file path.
    EXPECT_TRUE (found.isEmpty());
    EXPECT_FALSE (format.fileMightContainThisPluginType ("/usr/lib/lv2/mda.lv2"));
}

TEST (PluginManager, CreatesTheInternalProcessorsThemselvesAndNullForAnUnknownOne)
{
    PluginManager plugins;
    juce::String error;

    const auto types = { std::pair{ "audio.input", IO::AudioInput }, { "audio.output", IO::AudioOutput }, { "midi.input", IO::MidiInput }, { "midi.output", IO::MidiOutput } };

    for (const auto& [identifier, type] : types)
    {
        SCOPED_TRACE (identifier);
        // The manager returns internal processors as the I/O processor itself. This cast would
        // fail if the processor were wrapped in a PluginWrapper.
        const auto processor = plugins.createProcessor (internalDescription (identifier), error);
        auto* io = dynamic_cast<IO*> (processor.get());
        ASSERT_NE (io, nullptr) << "not wrapped";
        EXPECT_EQ (io->getType(), type);
    }

    // An unknown internal identifier also gives null through the manager.
    EXPECT_EQ (plugins.createProcessor (internalDescription ("audio.sidechain"), error), nullptr);

    // The format's asynchronous path names the failure (the format manager never hands it an
    // identifier outside the four).
    InternalFormat format;
    juce::String asyncError;
    bool called = false;
    // The callback may run later, so the check below pumps the message loop until called is set.
    format.createPluginInstanceAsync (internalDescription ("audio.sidechain"), 44100.0, 512,
                                      [&] (std::unique_ptr<juce::AudioPluginInstance> instance, const juce::String& text)
                                      {
                                          called = true;
                                          EXPECT_EQ (instance, nullptr);
                                          asyncError = text;
                                      });
    EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return called; }));
    EXPECT_EQ (asyncError, "Could not create internal plugin");
}

TEST (PluginManager, MidiOutputFromADescriptionCarriesTheGraphsMidiOut)
{
    PluginManager plugins;
    juce::String error;
    GraphProcessor graph;
    // No audio channels: only MIDI flows through this graph.
    graph.setPlayConfigDetails (0, 0, 48000.0, 256);

    auto* midiIn = graph.addNode (plugins.createPlugin (internalDescription ("midi.input"), error));
    auto* midiOut = graph.addNode (plugins.createPlugin (internalDescription ("midi.output"), error));
    ASSERT_TRUE (midiIn != nullptr && midiOut != nullptr);
    // Connects the MIDI ports that each node reports, rather than fixed port numbers.
    ASSERT_TRUE (graph.addConnection (midiIn->nodeId, (juce::uint32) midiIn->getMidiOutputPort(),
                                      midiOut->nodeId, (juce::uint32) midiOut->getMidiInputPort()));
    graph.prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> audio (1, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 10);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 200);
    // The buffer is filled with the graph's output, so the checks read what reached midi.output.
    graphtest::render (graph, audio, midi);

    ASSERT_EQ (midi.getNumEvents(), 2);
    // The note-on keeps its sample position of 10 on its way from input to output.
    EXPECT_EQ ((*midi.begin()).samplePosition, 10);
    EXPECT_TRUE ((*midi.begin()).getMessage().isNoteOn());
}

TEST (PluginManager, FailuresGiveNullAndTheFormatsText)
{
    PluginManager plugins;

    // AudioUnit is not among the registered formats, so that case checks that the manager itself
    // still returns null with error text.
    for (const auto& [format, identifier] : { std::pair{ "LV2", "http://quenwave.invalid/no-such-plugin" },
                                              { "VST3", "/nonexistent/Nothing.vst3" },
                                              { "AudioUnit", "aufx:none" } })
    {
        SCOPED_TRACE (format);
        juce::PluginDescription d;
        d.pluginFormatName = format;
        d.fileOrIdentifier = identifier;
        d.name = "Nothing";
        juce::String error;
        EXPECT_EQ (plugins.createPlugin (d, error), nullptr);
        EXPECT_TRUE (error.isNotEmpty());
    }
}

TEST (PluginWrapper, WrapsAPluginWithItsPortsChannelsAndDescription)
{
    PluginManager plugins;
    juce::String error;
    const auto description = plugintest::describeTestVst3 (plugins, "QuenwaveTestGain");
    std::unique_ptr<Vornel::Processor> processor (plugins.createPlugin (description, error));
    ASSERT_NE (processor, nullptr) << error;

    auto* wrapper = dynamic_cast<PluginWrapper*> (processor.get());
    ASSERT_NE (wrapper, nullptr);
    auto& plugin = *wrapper->getWrappedAudioPluginInstance();
    EXPECT_EQ (wrapper->getNumPorts(), Vornel::Processor::getNumPorts (plugin));
    // Ports are counted as two audio inputs, two audio outputs and one port per parameter of the
    // plug-in.
    EXPECT_EQ (wrapper->getNumPorts(), 2u + 2u + (juce::uint32) plugin.getParameters().size());
    EXPECT_EQ (wrapper->getTotalNumInputChannels(), 2);
    EXPECT_EQ (wrapper->getTotalNumOutputChannels(), 2);
    EXPECT_EQ (wrapper->getName(), "Quenwave Test Gain");

    // A generic editor on the wrapper works the plug-in's own parameters.
    ASSERT_EQ (wrapper->getParameters().size(), plugin.getParameters().size());
    ASSERT_GT (wrapper->getParameters().size(), 0);
    // The wrapper's parameter 0 forwards to the plug-in's parameter 0. A value of 0.25 set on it
    // is read back from the plug-in's own parameter.
    auto* gain = wrapper->getParameters()[0];
    EXPECT_EQ (gain->getName (100), plugin.getParameters()[0]->getName (100));
    gain->setValueNotifyingHost (0.25f);
    EXPECT_NEAR (plugin.getParameters()[0]->getValue(), 0.25f, 1.0e-6f);

    juce::PluginDescription filled;
    wrapper->fillInPluginDescription (filled);
    EXPECT_EQ (filled.pluginFormatName, "VST3");
    // The filled-in description names the VST3 format, not the wrapper, and matches the scanned
    // description.
    EXPECT_TRUE (filled.isDuplicateOf (description));

    // A node holding the wrapper renders the plug-in itself.
    GraphProcessor graph;
    // release hands ownership to the graph. The node then reports the plug-in inside the wrapper
    // rather than the wrapper itself.
    auto* node = graph.addNode (processor.release());
    EXPECT_EQ (node->getAudioPluginInstance(), &plugin);
}

TEST (PluginWrapper, ForwardsTheWrappedParametersBothWays)
{
    auto wrapped = std::make_unique<ParameterProcessor>();
    auto* plugin = wrapped.get();
    // The wrapper takes ownership, and plugin stays a non-owning pointer that is valid until the
    // wrapper is destroyed.
    auto wrapper = std::make_unique<PluginWrapper> (std::move (wrapped));

    const auto& own = plugin->getParameters();
    const auto& forwarded = wrapper->getParameters();
    ASSERT_EQ (forwarded.size(), own.size());

    for (int i = 0; i < own.size(); ++i)
    {
        const auto& a = *own[i];
        const auto& b = *forwarded[i];
        SCOPED_TRACE (a.getName (100).toStdString());
        EXPECT_EQ (b.getName (100), a.getName (100));
        EXPECT_EQ (b.getName (3), a.getName (3));
        EXPECT_EQ (b.getLabel(), a.getLabel());
        EXPECT_EQ (b.getValue(), a.getValue());
        EXPECT_EQ (b.getDefaultValue(), a.getDefaultValue());
        EXPECT_EQ (b.getNumSteps(), a.getNumSteps());
        EXPECT_EQ (b.isDiscrete(), a.isDiscrete());
        EXPECT_EQ (b.isBoolean(), a.isBoolean());
        EXPECT_EQ (b.isAutomatable(), a.isAutomatable());
        EXPECT_EQ (b.getCategory(), a.getCategory());
        EXPECT_EQ (b.getText (0.3f, 100), a.getText (0.3f, 100));
        // "Fold" is looked up on all three parameters although only mode knows the text. Equality
        // shows the wrapper answers the same way in every case.
        EXPECT_EQ (b.getValueForText ("Fold"), a.getValueForText ("Fold"));
        EXPECT_EQ (b.getCurrentValueAsText(), a.getCurrentValueAsText());
        EXPECT_EQ (b.getAllValueStrings(), a.getAllValueStrings());
        EXPECT_EQ (wrapper->getHostedParameter (i)->getParameterID(), dynamic_cast<const juce::HostedAudioProcessorParameter&> (a).getParameterID());
    }

    EXPECT_EQ (forwarded[0]->getLabel(), "dB");
    EXPECT_EQ (forwarded[2]->getAllValueStrings(), juce::StringArray ({ "Soft", "Hard", "Fold" }));

    ParameterRecorder onWrapper, onPlugin;
    wrapper->addListener (&onWrapper);
    plugin->addListener (&onPlugin);

    // An editor or an automation lane on the wrapper sets the plug-in's parameter.
    forwarded[0]->setValueNotifyingHost (0.25f);
    // 0.25 normalised is −60 + 0.25 × 72 = −42 dB, which lies on the 0.5 dB grid, so the plug-in
    // reads back exactly 0.25.
    EXPECT_FLOAT_EQ (own[0]->getValue(), 0.25f);
    ASSERT_EQ (onWrapper.changes.size(), 1u);
    EXPECT_EQ (onWrapper.changes[0].processor, wrapper.get());
    EXPECT_TRUE (onPlugin.changes.empty()) << "the plug-in is set, not told twice";

    // The plug-in's own edits, gestures included, reach whoever listens to the wrapper.
    onWrapper.changes.clear();
    // Assigning 6 dB is the plug-in's own edit: 66 / 72 ≈ 0.917 normalised. It must reach the
    // wrapper's listener once, at index 0, between a begin and an end gesture.
    plugin->level->beginChangeGesture();
    *plugin->level = 6.0f;
    plugin->level->endChangeGesture();
    ASSERT_EQ (onWrapper.changes.size(), 1u);
    EXPECT_EQ (onWrapper.changes[0].index, 0);
    EXPECT_FLOAT_EQ (onWrapper.changes[0].value, own[0]->getValue());
    EXPECT_FLOAT_EQ (forwarded[0]->getValue(), own[0]->getValue());
    EXPECT_EQ (onWrapper.gestures, juce::Array<int> ({ 1, -1 }));

    // The recorders are declared after wrapper and so are destroyed before it. They have to be
    // removed while both still exist.
    wrapper->removeListener (&onWrapper);
    plugin->removeListener (&onPlugin);
    wrapper.reset(); // the wrapped parameters go first: nothing may listen to them then
}

TEST (PluginWrapper, DeletesTheWrappedProcessorWithItself)
{
    std::atomic<bool> deleted{ false };
    // The test processor sets the flag it points at when it is destroyed, which is how the test
    // sees the wrapper delete it.
    auto wrapped = std::make_unique<graphtest::TestProcessor> (graphtest::TestProcessor::Config{});
    wrapped->deletedFlag = &deleted;
    auto wrapper = std::make_unique<PluginWrapper> (std::move (wrapped));
    EXPECT_FALSE (deleted);
    wrapper.reset();
    EXPECT_TRUE (deleted);
}

TEST (PluginWrapper, ReportsTheWrappedLatencyAndTheGraphFollowsItsChanges)
{
    // The last setting, 100, is the latency the wrapper is expected to report.
    auto wrapped = std::make_unique<graphtest::TestProcessor> (graphtest::TestProcessor::Config{ 2, 2, 0, false, false, 100 });
    auto* plugin = wrapped.get();
    // A raw pointer, because addNode below takes ownership.
    auto* wrapper = new PluginWrapper (std::move (wrapped));
    EXPECT_EQ (wrapper->getLatencySamples(), 100);

    GraphProcessor graph;
    graph.setPlayConfigDetails (2, 2, 48000.0, 256);
    auto* in = graph.addNode (new IO (IO::AudioInput));
    auto* out = graph.addNode (new IO (IO::AudioOutput));
    auto* node = graph.addNode (wrapper);
    in->connectAudioTo (node);
    node->connectAudioTo (out);
    graph.prepareToPlay (48000.0, 256);
    // With one plug-in between input and output, the graph's latency is the plug-in's 100 samples.
    EXPECT_EQ (graph.getLatencySamples(), 100);

    // On the message thread the wrapper follows at once; the graph compiles again afterwards.
    plugin->setLatencySamples (40);
    // On the message thread the wrapper updates synchronously. The graph's latency changes only
    // after the message loop has run.
    EXPECT_EQ (wrapper->getLatencySamples(), 40);
    EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return graph.getLatencySamples() == 40; }));

    // From another thread (an LV2 plug-in reports after a block, on the audio thread) it
    // follows on the message thread.
    std::thread ([plugin]
                 { plugin->setLatencySamples (7); })
        .join();
    // After the thread joins, the change is still pending until the message loop runs. Then both
    // the wrapper and the graph must read 7.
    EXPECT_TRUE (qwtest::runMessageLoopUntil ([&]
                                              { return wrapper->getLatencySamples() == 7 && graph.getLatencySamples() == 7; }));
}
