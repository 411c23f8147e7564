/*
 * Presents one interface model of the family to the program, filling its driver and device trees
 * from the table row chosen by the device id. updateDriverInfo fills the driver tree.
 * updateDeviceModel builds a device tree in a fixed order (streaming state, identity, SPDIF,
 * channels, pins, matrix size, arcs), overlays saved settings only where their shape fits, and
 * then adds the tree under devices. Mixer work goes to the owned TarvexMixer, which sends its
 * requests back through sendMixerRequest; before a matrix or weight update, the matrix state is
 * reread from the device's matrix child.
 */
#include "device/TarvexDriverClient.h"
#include "model/Driver.h"
#include "model/NumberText.h"
#include "model/Pin.h"
#include "model/Slugs.h"
#include "model/Tags.h"

namespace
{
// The order is relied on: getPinLayout walks the kinds from hardwareInput to softwareOutput,
// pinType stores kind + 1 (1 to 4), and Pin::kindNames is indexed by the kind.
enum PinKind
{
    hardwareInput,
    softwareInput,
    hardwareOutput,
    softwareOutput
};

const juce::String running ("Running");

struct ErrorCounter
{
    const char* type;
    const char* label;
    const char* description;
};

// updateAsioErrors turns each row into a child of the driver's errors tree, using type as the
// child's type and starting the value at 0.
constexpr ErrorCounter errorCounters[] = {
    { "streaming", "Streaming Error Count", "Sample data lost" },
    { "fifo", "FIFO Error Count", "Buffer errors" },
    { "asio", "ASIO Error Count", "ASIO latency errors" },
    { "wdmAudio", "WDM Audio Error Count", "Sample data was lost" },
    { "wdmMidi", "WDM MIDI Error Count", "MIDI data was lost" },
};

/** The driver uuid as the trees hold it: 32 lower-case hexadecimal digits. */
juce::String treeUuid (const TarvexModels::Model& model)
{
    // The hyphens are dropped and the letters lowered, so a dashed 36-character uuid becomes 32
    // digits.
    return juce::String (model.driverUuid).removeCharacters ("-").toLowerCase();
}

juce::ValueTree emptiedChild (const juce::ValueTree& parent, const juce::Identifier& type)
{
    // The ValueTree copy shares the parent's data, so the child is found or created in the parent
    // itself, and its old children are removed so that the caller can rebuild it from empty.
    auto child = juce::ValueTree (parent).getOrCreateChildWithName (type, nullptr);
    child.removeAllChildren (nullptr);
    return child;
}
} // namespace

// The mixer gets the model row and a callback that captures this client, so every request it makes
// goes out through sendMixerRequest.
TarvexDriverClient::TarvexDriverClient (DeviceId id)
    : DriverClient (getDeviceName (id))
    , deviceId (id)
    , model (TarvexModels::getModel (id))
    , mixer (model, [this] (UsbDeviceRequest& request)
             { return sendMixerRequest (request); })
{
}

TarvexDriverClient::~TarvexDriverClient() = default;

//==============================================================================
int TarvexDriverClient::getNumHardwareInputs() const { return model.hardwareInputs; }
int TarvexDriverClient::getNumHardwareOutputs() const { return model.hardwareOutputs; }
// Twelve software channels each way. updatePins labels numbers 0 to 5 plainly and 6 to 11 as ASIO,
// and updatePinLabels later names them VC and LoopBack.
int TarvexDriverClient::getNumSoftwareInputs() const { return 12; }
int TarvexDriverClient::getNumSoftwareOutputs() const { return getNumSoftwareInputs(); }
bool TarvexDriverClient::hasSPDIF() const { return model.hasSpdif; }
// Both return false, overriding the base class's true for these models.
bool TarvexDriverClient::canChangeBufferSize() const { return false; }
bool TarvexDriverClient::canChangeSampleRate() const { return false; }
int TarvexDriverClient::getHardwareProductId() const { return model.productId; }

juce::String TarvexDriverClient::getDeviceName (int id)
{
    return TarvexModels::getModel (id).displayName;
}

int TarvexDriverClient::getVirtualChannelOffset (DeviceId id)
{
    const auto& row = TarvexModels::getModel (id);
    // An id without a row of its own gets unknownModel, which is recognised by its address; that
    // model has an offset of 2, and every other model has its hardware output count.
    return &row == &TarvexModels::unknownModel ? 2 : row.hardwareOutputs;
}

juce::String TarvexDriverClient::getChannelName (int index, bool isInput) const
{
    // The index is zero-based, so index 3 as an output yields the short code followed by " Out 4".
    return juce::String (model.shortCode) + (isInput ? " In " : " Out ") + juce::String (index + 1);
}

juce::String TarvexDriverClient::mixerNameForHardwareChannel (int channel) const
{
    const auto inputs = getNumHardwareInputs();
    // With SPDIF, the last two channels below the hardware input count are named SPDIF: with 8
    // inputs, channels 6 and 7 are SPDIF and 0 to 5 are HW.
    return hasSPDIF() && channel >= inputs - 2 && channel < inputs ? "SPDIF" : "HW";
}

//==============================================================================
void TarvexDriverClient::readState (const Device& device)
{
    // Keeps the matrix state equal to the device's saved crosspoints, so that the mixer works from
    // them.
    state.restoreFromValueTree (device.node().getChildWithName (Tags::matrix));
}

bool TarvexDriverClient::writeCodecRegisterAkm (unsigned char registerIndex, unsigned char value, unsigned char codecAddress, unsigned char highByte)
{
    return mixer.writeCodecRegisterAkm (registerIndex, value, codecAddress, highByte);
}

bool TarvexDriverClient::writeHardwareMixerToDevice()
{
    return mixer.writeHardwareMixerToDevice();
}

bool TarvexDriverClient::writeOutputVolume (int channel, unsigned char code)
{
    return mixer.writeOutputVolume (channel, code);
}

void TarvexDriverClient::updateMatrix (const Device& device)
{
    readState (device);
    mixer.updateMatrix (device);
}

void TarvexDriverClient::updateConnectionWeight (const juce::ValueTree& arc)
{
    // The arc alone leads to its device through TarvexMixer::deviceModelForArc, so the state is
    // read from the arc's own device.
    readState (TarvexMixer::deviceModelForArc (arc));
    mixer.updateConnectionWeight (arc);
}

void TarvexDriverClient::updateOutputVolume (const Device& device, const juce::ValueTree& pin)
{
    mixer.updateOutputVolume (device, pin);
}

void TarvexDriverClient::updateMixerBypassVolume (const Device& device)
{
    mixer.updateMixerBypassVolume (device);
}

//==============================================================================
void TarvexDriverClient::updateSpdifInfo (juce::ValueTree& device)
{
    // Availability comes from the model row only; the current state is reset to 0 and pass-through
    // to off on every call.
    const auto available = hasSPDIF();
    device.setProperty (Tags::spdifAvailable, available, nullptr);
    device.setProperty (Tags::spdifCurrentState, 0, nullptr);
    device.setProperty (Tags::spdifCurrentStateString, available ? "Ready" : "SPDIF not available", nullptr);
    device.setProperty (Tags::spdifPassThru, false, nullptr);
}

void TarvexDriverClient::updateChannelInfo (const Device& device)
{
    auto channels = device.node().getChildWithName (Tags::channels);

    // A device tree without a channels child gets none; this method refreshes the list but never
    // creates it.
    if (! channels.isValid())
        return;

    channels.removeAllChildren (nullptr);

    const auto add = [&channels] (const juce::String& channelName, int id, int direction)
    {
        juce::ValueTree channel (Vornel::Slugs::channel);
        channel.setProperty (Vornel::Slugs::name, channelName, nullptr);
        channel.setProperty (Vornel::Slugs::id, id, nullptr);
        channel.setProperty (Tags::direction, direction, nullptr);
        channel.setProperty (Vornel::Slugs::type, 0, nullptr);
        channels.appendChild (channel, nullptr);
    };

    // Direction codes stored per channel: 2 for playback channels from the computer and 1 for
    // record channels to it.
    constexpr int fromComputer = 2, toComputer = 1;
    const auto hardwareOutputs = getNumHardwareOutputs(), hardwareInputs = getNumHardwareInputs();

    for (int j = 0; j < hardwareOutputs; ++j)
        add (getChannelName (j, false), j, fromComputer);

    // Software channel names continue the hardware numbering, while ids restart: with 8 hardware
    // outputs, software input 0 is named as output 9 but has id 0, the same id as hardware output
    // 0.
    for (int i = 0; i < getNumSoftwareInputs(); ++i)
        add (getChannelName (hardwareOutputs + i, false), i, fromComputer);

    // Record ids start at 8, so hardware input 0 has id 8.
    for (int j = 0; j < hardwareInputs; ++j)
        add (getChannelName (j, true), j + 8, toComputer);

    for (int j = 0; j < getNumSoftwareOutputs(); ++j)
        add (getChannelName (hardwareInputs + j, true), j + 8, toComputer);
}

void TarvexDriverClient::createArcs (const Device& device)
{
    auto arcs = emptiedChild (device.node(), Tags::arcs);
    // One arc per crosspoint: with 10 hardware inputs and 10 hardware outputs, that is (10 + 12) *
    // (10 + 12) = 484 arcs, each with weight 0. This matches the size state.resize gives in
    // updateDeviceModel, which arcsFitTheMatrix checks.
    const auto count = (getNumHardwareInputs() + getNumSoftwareInputs()) * (getNumHardwareOutputs() + getNumSoftwareOutputs());

    for (int i = 0; i < count; ++i)
        arcs.appendChild (juce::ValueTree (Tags::arc).setProperty (Tags::weight, 0, nullptr), nullptr);
}

// The order every pin tree must follow: all hardware inputs, then software inputs, then hardware
// outputs, then software outputs, each numbered from 0.
std::vector<TarvexDriverClient::PinSlot> TarvexDriverClient::getPinLayout() const
{
    const int counts[] = { getNumHardwareInputs(), getNumSoftwareInputs(), getNumHardwareOutputs(), getNumSoftwareOutputs() };
    std::vector<PinSlot> layout;

    for (int kind = hardwareInput; kind <= softwareOutput; ++kind)
        for (int n = 0; n < counts[kind]; ++n)
            layout.push_back ({ kind, n });

    return layout;
}

void TarvexDriverClient::updatePins (const Device& device)
{
    auto pins = emptiedChild (device.node(), Tags::pins);

    for (const auto [kind, n] : getPinLayout())
    {
        juce::String label;

        // In updateDeviceModel, these labels are replaced afterwards by updatePinLabels.
        if (kind == softwareInput)
            label = n <= 5 ? "Out" : "ASIO Out";
        else if (kind == softwareOutput)
            label = n <= 5 ? "In" : "ASIO In";
        else
            label = mixerNameForHardwareChannel (n);

        juce::ValueTree pin (Tags::pin);
        pin.setProperty (Tags::pinNumber, n, nullptr);
        // pinType is the kind plus one; the type property holds the kind's name, which
        // pinsHaveTheModelsShape and updatePinLabels compare against.
        pin.setProperty (Tags::pinType, kind + 1, nullptr);
        pin.setProperty (Vornel::Slugs::type, Pin::kindNames[kind], nullptr);
        pin.setProperty (Tags::label, label, nullptr);
        pin.setProperty (Tags::level, 0, nullptr);
        pin.setProperty (Tags::gain, 0, nullptr);
        pins.appendChild (pin, nullptr);
    }
}

void TarvexDriverClient::updatePinLabels (Device& device)
{
    // Labels follow each pin's stored type and number, not its position; a pin whose type matches
    // no kind keeps its label.
    for (auto pin : device.node().getChildWithName (Tags::pins))
    {
        const auto type = pin[Vornel::Slugs::type].toString();
        const auto n = (int) pin[Tags::pinNumber];

        if (type == Pin::kindNames[hardwareInput])
            pin.setProperty (Tags::label, mixerNameForHardwareChannel (n) + " In", nullptr);
        else if (type == Pin::kindNames[hardwareOutput])
            pin.setProperty (Tags::label, mixerNameForHardwareChannel (n) + " Out", nullptr);
        else if (type == Pin::kindNames[softwareInput])
            pin.setProperty (Tags::label, n < 6 ? "VC In" : "LoopBack", nullptr);
        else if (type == Pin::kindNames[softwareOutput])
            pin.setProperty (Tags::label, n < 6 ? "VC Out" : "LoopBack", nullptr);
    }
}

bool TarvexDriverClient::pinsHaveTheModelsShape (const Device& device) const
{
    const auto pins = device.node().getChildWithName (Tags::pins);
    const auto layout = getPinLayout();

    // The count must match first, then each position must be a pin of the expected kind and
    // number, so a reordered or foreign pin list fails as a whole.
    if (pins.getNumChildren() != (int) layout.size())
        return false;

    for (size_t i = 0; i < layout.size(); ++i)
    {
        const auto pin = pins.getChild ((int) i);

        if (! pin.hasType (Tags::pin) || pin[Vornel::Slugs::type].toString() != Pin::kindNames[layout[i].kind] || ! pin.hasProperty (Tags::pinNumber) || (int) pin[Tags::pinNumber] != layout[i].number)
            return false;
    }

    return true;
}

bool TarvexDriverClient::arcsFitTheMatrix (const Device& device) const
{
    const auto arcs = device.node().getChildWithName (Tags::arcs);

    // Compared with the state's size, so the result only means something after state.resize has
    // run.
    if (arcs.getNumChildren() != state.getNumRows() * state.getNumColumns())
        return false;

    for (const auto& arc : arcs)
        if (! arc.hasType (Tags::arc))
            return false;

    return true;
}

void TarvexDriverClient::updateDeviceModel (Device& device)
{
    Driver driver (driverTree, false);
    // Created up front so that the finished device tree can be appended below it at the end.
    auto devices = driverTree.getOrCreateChildWithName (Tags::devices, nullptr);
    auto tree = device.node();

    updateStreamingState (device);
    tree.setProperty (Vornel::Slugs::id, (juce::int64) deviceId, nullptr);
    updateSerialNumber (tree);
    tree.setProperty (Vornel::Slugs::name, driver.getName(), nullptr);
    tree.setProperty (Tags::driverUuid, driver.getUuid().toString(), nullptr);
    tree.setProperty (Tags::streaming, true, nullptr);
    tree.setProperty (Tags::bypassVolume, false, nullptr);
    tree.setProperty (Tags::bypassMute, false, nullptr);
    driverTree.setProperty (Tags::forbidSampleRateChange, false, nullptr);

    updateSpdifInfo (tree);
    updateChannelInfo (device);
    updatePins (device);
    tree.setProperty (Tags::numMixerIns, model.mixerInputs, nullptr);
    tree.setProperty (Tags::numMixerOuts, model.mixerOutputs, nullptr);

    // The state is sized before createArcs and before any saved matrix is compared with it.
    state.resize (getNumHardwareInputs() + getNumSoftwareInputs(), getNumHardwareOutputs() + getNumSoftwareOutputs());
    createArcs (device);

    // The pin count is taken before restoring, so a file that brings a different number of pins is
    // noticed.
    const auto pinsBefore = device.getNumPins();

    if (device.restoreSettings())
    {
        restoreStreamSettings (device.readSettingsFile());

        Vornel::MatrixState saved;
        saved.restoreFromValueTree (tree.getChildWithName (Tags::matrix));

        // A saved matrix with the same rows and columns is read into the state; otherwise the
        // freshly sized state is handed to the device in its place.
        if (saved.getNumRows() == state.getNumRows() && saved.getNumColumns() == state.getNumColumns())
            readState (device);
        else
            device.setPatchMatrix (state);

        // A saved file of another shape (an older panel, another model's file, an edit by hand)
        // would put the gains on the wrong strips and crosspoints: those parts start afresh.
        if (device.getNumPins() != pinsBefore || ! pinsHaveTheModelsShape (device))
            updatePins (device);

        if (! arcsFitTheMatrix (device))
            createArcs (device);
    }
    else
    {
        device.setPatchMatrix (state);
    }

    updatePinLabels (device);

    // Appended only once: a tree already under devices is updated in place.
    if (devices.indexOf (tree) < 0)
        devices.appendChild (tree, nullptr);
}

void TarvexDriverClient::restoreStreamSettings (const juce::ValueTree& stored)
{
    // A file from before the rate and buffer size were kept, or a value that is none, leaves the
    // driver's own.
    const auto rate = NumberText::toDouble (stored[Tags::sampleRate], 0.0);
    const auto bufferSize = NumberText::toDouble (stored[Tags::bufferSize], 0.0);

    // The accepted ranges are 8000 to 768000 Hz and 16 to 16384 samples. A missing or unreadable
    // value falls to the default 0 and is ignored, while 48000 and 256 are taken.
    if (rate >= 8000.0 && rate <= 768000.0)
        driverTree.setProperty (Tags::sampleRate, rate, nullptr);

    if (bufferSize >= 16.0 && bufferSize <= 16384.0)
        driverTree.setProperty (Tags::bufferSize, (int) bufferSize, nullptr);

    // Latency depends on both the rate and the buffer size, so it is recomputed after either may
    // have changed.
    updateStreamingMillis();
}

//==============================================================================
void TarvexDriverClient::updateDriverInfo (bool initialize)
{
    // The wrapper is made first, with initialize passed through; every property set below is then
    // written regardless of what was there.
    Driver driver (driverTree, initialize);
    const auto displayName = getDeviceName (deviceId);

    driverTree.setProperty (Tags::uuid, treeUuid (model), nullptr);
    driverTree.setProperty (Vornel::Slugs::name, displayName, nullptr);
    driverTree.setProperty (Vornel::Slugs::version, "0.0.0", nullptr);
    driverTree.setProperty (Tags::inputDeviceName, displayName, nullptr);
    driverTree.setProperty (Tags::outputDeviceName, displayName, nullptr);
    driverTree.setProperty (Tags::asioBufferSize, 0, nullptr);
    driverTree.setProperty (Tags::streamingBufferSize, 0, nullptr);
    driverTree.setProperty (Tags::ksBufferSize, 0, nullptr);
    // Starts at 1024 samples; restoreStreamSettings may later replace it with a stored size.
    driverTree.setProperty (Tags::bufferSize, 1024, nullptr);
    driverTree.setProperty (Tags::streamAll, false, nullptr);
    driverTree.setProperty (Tags::streamingStateName, running, nullptr);

    updateAsioErrors();
    updateStreamingMillis();
}

void TarvexDriverClient::updateStreamingMillis()
{
    // A rate of 0 or less (from an imported file) has no latency to show.
    const Driver driver (driverTree, false);
    const auto rate = (float) driver.getSampleRate();
    // For example, 1024 samples at 48000 Hz gives 1024 / 48000 * 1000 = 21.33 ms, stored as 21
    // because the cast truncates; jlimit caps the result at 1e6.
    const auto millis = rate > 0.0f ? (float) driver.getBufferSize() / rate * 1000.0f : 0.0f;
    driverTree.setProperty (Tags::streamingMillis, (int) juce::jlimit (0.0f, 1.0e6f, millis), nullptr);
}

void TarvexDriverClient::updateAsioErrors()
{
    // Rebuilt from empty on every call, so every counter goes back to 0.
    auto errors = emptiedChild (driverTree, Tags::errors);

    for (const auto& counter : errorCounters)
    {
        juce::ValueTree entry (counter.type);
        entry.setProperty (Tags::label, counter.label, nullptr);
        entry.setProperty (Tags::value, 0, nullptr);
        entry.setProperty (Tags::description, counter.description, nullptr);
        errors.appendChild (entry, nullptr);
    }
}

void TarvexDriverClient::updateSerialNumber (juce::ValueTree& device)
{
    juce::String serialNumber, version;

    // Wraps the same tree without initializing it, and passes whether the model's serial takes
    // more than 8 bytes. A failed read leaves the tree untouched.
    if (! getDeviceSerialNumber (Device (device, false), serialNumber, version, model.serialBytes > 8))
        return;

    // Empty results are not written, so a serial already in the tree survives.
    if (serialNumber.isNotEmpty())
        device.setProperty (Tags::serialNumber, serialNumber, nullptr);

    if (version.isNotEmpty())
    {
        // The version goes to the driver tree as well, replacing the "0.0.0" that updateDriverInfo
        // set.
        device.setProperty (Vornel::Slugs::version, version, nullptr);
        driverTree.setProperty (Vornel::Slugs::version, version, nullptr);
    }
}

void TarvexDriverClient::updateStreamingState (Device& device)
{
    // Each device is marked as streaming and "Running" here, whatever the hardware is doing.
    device.node().setProperty (Tags::streaming, true, nullptr);
    device.node().setProperty (Tags::streamingStateName, running, nullptr);
}
