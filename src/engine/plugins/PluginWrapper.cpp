/*
 * Makes a framework processor usable as a graph processor. The constructor copies bus layout,
 * rate, block size and latency from the wrapped processor, adds one forwarding parameter per
 * wrapped parameter, and listens to the wrapped processor. The destructor undoes the listening
 * before the wrapped member is deleted. Latency changes are taken at once on the message thread,
 * or later through the async updater. Everything else is passed straight through.
 */
#include "engine/plugins/PluginWrapper.h"

/** One of the wrapped processor's parameters, as the wrapper's own. */
class PluginWrapper::ForwardedParameter : public juce::HostedAudioProcessorParameter, private juce::AudioProcessorParameter::Listener
{
public:
    // Listens to the wrapped parameter so that its changes and gestures are relayed to this
    // parameter's listeners.
    explicit ForwardedParameter (juce::AudioProcessorParameter& p)
        : target (&p)
    {
        target->addListener (this);
    }

    // Calls detach, which does nothing when the wrapper's destructor has already detached.
    ~ForwardedParameter() override { detach(); }

    /** Stops listening; the wrapped processor goes before the wrapper's own parameters. */
    void detach()
    {
        // target is nulled after removal, so a second detach removes nothing.
        if (target != nullptr)
            target->removeListener (this);

        target = nullptr;
    }

    juce::String getParameterID() const override
    {
        // Uses the wrapped parameter's ID when it has one, else its index as text, e.g. "3" for
        // the fourth parameter.
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (target))
            return hosted->getParameterID();

        return target != nullptr ? juce::String (target->getParameterIndex()) : juce::String();
    }

    // Once detached, every getter returns a neutral value (0, empty text, false, the generic
    // category) instead of reading a deleted parameter.
    float getValue() const override { return target != nullptr ? target->getValue() : 0.0f; }

    // The wrapper's own listeners hear of the change from whoever made it; the wrapped
    // parameter's listeners (this one among them) are told only by the plug-in itself.
    void setValue (float newValue) override
    {
        if (target != nullptr)
            target->setValue (newValue);
    }

    float getDefaultValue() const override { return target != nullptr ? target->getDefaultValue() : 0.0f; }
    juce::String getName (int maximumLength) const override { return target != nullptr ? target->getName (maximumLength) : juce::String(); }
    juce::String getLabel() const override { return target != nullptr ? target->getLabel() : juce::String(); }
    // Detached parameters report the framework's default step count.
    int getNumSteps() const override { return target != nullptr ? target->getNumSteps() : juce::AudioProcessor::getDefaultNumParameterSteps(); }
    bool isDiscrete() const override { return target != nullptr && target->isDiscrete(); }
    bool isBoolean() const override { return target != nullptr && target->isBoolean(); }
    juce::String getText (float value, int maximumLength) const override { return target != nullptr ? target->getText (value, maximumLength) : juce::String(); }
    float getValueForText (const juce::String& text) const override { return target != nullptr ? target->getValueForText (text) : 0.0f; }
    bool isOrientationInverted() const override { return target != nullptr && target->isOrientationInverted(); }
    bool isAutomatable() const override { return target != nullptr && target->isAutomatable(); }
    bool isMetaParameter() const override { return target != nullptr && target->isMetaParameter(); }
    Category getCategory() const override { return target != nullptr ? target->getCategory() : genericParameter; }
    juce::String getCurrentValueAsText() const override { return target != nullptr ? target->getCurrentValueAsText() : juce::String(); }
    juce::StringArray getAllValueStrings() const override { return target != nullptr ? target->getAllValueStrings() : juce::StringArray(); }

private:
    // The plug-in's own change is announced as this parameter's, so the wrapper's listeners hear
    // it.
    void parameterValueChanged (int, float newValue) override { sendValueChangedMessageToListeners (newValue); }

    // Gestures are mirrored so that whatever records on the wrapper sees the same begin and end as
    // on the plug-in.
    void parameterGestureChanged (int, bool gestureIsStarting) override
    {
        if (gestureIsStarting)
            beginChangeGesture();
        else
            endChangeGesture();
    }

    // Not owned; null once detached.
    juce::AudioProcessorParameter* target;
};

//==============================================================================
PluginWrapper::PluginWrapper (std::unique_ptr<juce::AudioProcessor> processorToWrap)
    : Vornel::Processor (busesOf (*processorToWrap))
    , wrapped (std::move (processorToWrap))
{
    // Starts from the instance's creation settings (44.1 kHz and 512 samples when the plug-in
    // manager made it) until prepareToPlay passes the real ones.
    setRateAndBufferSizeDetails (wrapped->getSampleRate(), wrapped->getBlockSize());
    // Copied now, because later changes arrive only through the listener added below.
    setLatencySamples (wrapped->getLatencySamples());

    // Kept in the wrapped processor's order, so parameter i of the wrapper forwards to parameter i
    // of the plug-in.
    for (auto* parameter : wrapped->getParameters())
        addHostedParameter (std::make_unique<ForwardedParameter> (*parameter));

    wrapped->addListener (this);
}

PluginWrapper::~PluginWrapper()
{
    // Drops a latency update still queued, so handleAsyncUpdate cannot run on a wrapper being
    // destroyed.
    cancelPendingUpdate();
    wrapped->removeListener (this);

    // The wrapped member is deleted right after this body, before the base class destroys these
    // parameters. Detaching now keeps them from removing themselves from parameters that are
    // already gone.
    for (auto* parameter : getParameters())
        if (auto* forwarded = dynamic_cast<ForwardedParameter*> (parameter))
            forwarded->detach();
}

juce::AudioProcessor::BusesProperties PluginWrapper::busesOf (const juce::AudioProcessor& processor)
{
    BusesProperties buses;

    // Inputs first, then outputs, each in the plug-in's bus order. Each bus uses its last enabled
    // layout, so a disabled bus keeps its channel set.
    for (const auto isInput : { true, false })
    {
        for (int i = 0; i < processor.getBusCount (isInput); ++i)
        {
            const auto* bus = processor.getBus (isInput, i);
            buses.addBus (isInput, bus->getName(), bus->getLastEnabledLayout(), bus->isEnabled());
        }
    }

    return buses;
}

juce::AudioPluginInstance* PluginWrapper::getWrappedAudioPluginInstance() const noexcept
{
    // Null for a processor that is not a plug-in instance, e.g. one built in code.
    return dynamic_cast<juce::AudioPluginInstance*> (wrapped.get());
}

//==============================================================================
void PluginWrapper::audioProcessorChanged (juce::AudioProcessor*, const juce::AudioProcessorListener::ChangeDetails& details)
{
    // Plug-ins report latency changes from any thread (an LV2 plug-in from the audio thread,
    // after a block); the graph hears of it on the message thread.
    if (! details.latencyChanged)
        return;

    // On the message thread the change is taken at once. From any other thread it is queued, and
    // several triggers before the update runs collapse into one.
    if (juce::MessageManager::existsAndIsCurrentThread())
        followLatency();
    else
        triggerAsyncUpdate();
}

void PluginWrapper::handleAsyncUpdate()
{
    followLatency();
}

void PluginWrapper::followLatency()
{
    // Announces the change to this wrapper's listeners only when the number really changed.
    setLatencySamples (wrapped->getLatencySamples());
}

//==============================================================================
juce::uint32 PluginWrapper::getNumPorts() { return Vornel::Processor::getNumPorts (*wrapped); }
// Ports are computed by the base's static helpers on the wrapped processor, so they mirror the
// plug-in's own ports.
juce::uint32 PluginWrapper::getNumPorts (Vornel::PortType type, bool isInput) { return Vornel::Processor::getNumPorts (*wrapped, type, isInput); }
Vornel::PortType PluginWrapper::getPortType (juce::uint32 port) { return Vornel::Processor::getPortType (*wrapped, port); }
bool PluginWrapper::isPortInput (juce::uint32 port) { return Vornel::Processor::isPortInput (*wrapped, port); }

//==============================================================================
const juce::String PluginWrapper::getName() const { return wrapped->getName(); }

void PluginWrapper::fillInPluginDescription (juce::PluginDescription& d) const
{
    // A real plug-in describes itself; only other processors get the generic internal description
    // below.
    if (auto* instance = getWrappedAudioPluginInstance())
    {
        instance->fillInPluginDescription (d);
        return;
    }

    d.name = wrapped->getName();
    d.descriptiveName = "Universal Plugin Wrapper";
    d.category = "Wrapper";
    d.manufacturerName = "Vornel Project";
    d.pluginFormatName = "Internal";
    d.version = "0.0.1";
    d.fileOrIdentifier = "internal://pluginWrapper";
    // Both ids are hashed from the fixed identifier, so every such wrapper carries the same id.
    d.uniqueId = d.deprecatedUid = d.fileOrIdentifier.hashCode();
    d.isInstrument = wrapped->acceptsMidi();
    d.hasSharedContainer = false;
    // These counts come from the wrapper's buses, copied from the wrapped processor at
    // construction.
    d.numInputChannels = getTotalNumInputChannels();
    d.numOutputChannels = getTotalNumOutputChannels();
}

void PluginWrapper::prepareToPlay (double sampleRate, int blockSize)
{
    // The wrapper's own settings are updated too, so callers asking the wrapper see the prepared
    // rate and block size.
    setRateAndBufferSizeDetails (sampleRate, blockSize);
    // Set before the wrapped prepareToPlay, so the wrapped processor's getSampleRate and
    // getBlockSize already hold the new values inside that call.
    wrapped->setRateAndBufferSizeDetails (sampleRate, blockSize);
    wrapped->prepareToPlay (sampleRate, blockSize);
}

void PluginWrapper::releaseResources() { wrapped->releaseResources(); }
void PluginWrapper::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) { wrapped->processBlock (buffer, midi); }
void PluginWrapper::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) { wrapped->processBlockBypassed (buffer, midi); }
void PluginWrapper::reset() { wrapped->reset(); }

void PluginWrapper::setNonRealtime (bool isNonRealtime) noexcept
{
    // Both flags are set, so the wrapper and the plug-in answer isNonRealtime alike.
    Vornel::Processor::setNonRealtime (isNonRealtime);
    wrapped->setNonRealtime (isNonRealtime);
}

void PluginWrapper::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    // The play head is kept on both, so the wrapper and the plug-in report the same one.
    Vornel::Processor::setPlayHead (newPlayHead);
    wrapped->setPlayHead (newPlayHead);
}

void PluginWrapper::numChannelsChanged() { wrapped->numChannelsChanged(); }

double PluginWrapper::getTailLengthSeconds() const { return wrapped->getTailLengthSeconds(); }
bool PluginWrapper::acceptsMidi() const { return wrapped->acceptsMidi(); }
bool PluginWrapper::producesMidi() const { return wrapped->producesMidi(); }
bool PluginWrapper::isMidiEffect() const { return wrapped->isMidiEffect(); }

juce::AudioProcessorEditor* PluginWrapper::createEditor() { return wrapped->createEditorIfNeeded(); }
bool PluginWrapper::hasEditor() const { return wrapped->hasEditor(); }

int PluginWrapper::getNumPrograms() { return wrapped->getNumPrograms(); }
int PluginWrapper::getCurrentProgram() { return wrapped->getCurrentProgram(); }
void PluginWrapper::setCurrentProgram (int index) { wrapped->setCurrentProgram (index); }
const juce::String PluginWrapper::getProgramName (int index) { return wrapped->getProgramName (index); }
void PluginWrapper::changeProgramName (int index, const juce::String& newName) { wrapped->changeProgramName (index, newName); }

// The saved state is the plug-in's own bytes, with nothing added by the wrapper.
void PluginWrapper::getStateInformation (juce::MemoryBlock& destData) { wrapped->getStateInformation (destData); }
void PluginWrapper::setStateInformation (const void* data, int sizeInBytes) { wrapped->setStateInformation (data, sizeInBytes); }
void PluginWrapper::getCurrentProgramStateInformation (juce::MemoryBlock& destData) { wrapped->getCurrentProgramStateInformation (destData); }
void PluginWrapper::setCurrentProgramStateInformation (const void* data, int sizeInBytes) { wrapped->setCurrentProgramStateInformation (data, sizeInBytes); }
