/*
 * Declares the tree types and property names that the application's models and tests read and
 * write. They are inline namespace constants, so all translation units share one object per name.
 * A ValueTree matches types and properties by this text, so the text must agree with the trees
 * other code builds and with files already saved. Changing a name's text stops those trees from
 * being found under it. The list is not kept in alphabetical order past its first part, so search
 * it rather than assume a position.
 */
#pragma once

#include <juce_core/juce_core.h>

/** The application's own tree types and property names; each one's text is its name. */
namespace Tags
{
inline const juce::Identifier arc{ "arc" };
inline const juce::Identifier arcs{ "arcs" };
inline const juce::Identifier asioBufferSize{ "asioBufferSize" };
inline const juce::Identifier bufferSize{ "bufferSize" };
inline const juce::Identifier buildType{ "buildType" };
inline const juce::Identifier bypassMute{ "bypassMute" };
inline const juce::Identifier bypassVolume{ "bypassVolume" };
inline const juce::Identifier channels{ "channels" };
inline const juce::Identifier device{ "device" };
inline const juce::Identifier deviceManager{ "deviceManager" };
inline const juce::Identifier devices{ "devices" };
inline const juce::Identifier direction{ "direction" };
inline const juce::Identifier driver{ "driver" };
inline const juce::Identifier driverUuid{ "driverUuid" };
inline const juce::Identifier drivers{ "drivers" };
inline const juce::Identifier effectsRack{ "effectsRack" };
// This is set on a driver tree. The device tests show that a change to it reaches that driver's
// client, and the engine is stopped while the change is forwarded.
inline const juce::Identifier forbidSampleRateChange{ "forbidSampleRateChange" };
inline const juce::Identifier gain{ "gain" };
inline const juce::Identifier globalSnapshots{ "globalSnapshots" };
inline const juce::Identifier guiState{ "guiState" };
inline const juce::Identifier inputDeviceName{ "inputDeviceName" };
inline const juce::Identifier interfaceVersion{ "interfaceVersion" };
inline const juce::Identifier ksBufferSize{ "ksBufferSize" };
inline const juce::Identifier label{ "label" };
inline const juce::Identifier level{ "level" };
inline const juce::Identifier mainWindow{ "mainWindow" };
// This names the routing-matrix child of a device. The tests read its numRows and toggled
// properties, which use the identifiers of the same text declared below.
inline const juce::Identifier matrix{ "matrix" };
inline const juce::Identifier mdi{ "mdi" };
inline const juce::Identifier metadata{ "metadata" };
inline const juce::Identifier muted{ "muted" };
inline const juce::Identifier nodes{ "nodes" };
inline const juce::Identifier numMixerIns{ "numMixerIns" };
inline const juce::Identifier numMixerOuts{ "numMixerOuts" };
inline const juce::Identifier outputDeviceName{ "outputDeviceName" };
inline const juce::Identifier patchBay{ "patchBay" };
inline const juce::Identifier pin{ "pin" };
inline const juce::Identifier pinNumber{ "pinNumber" };
inline const juce::Identifier pinType{ "pinType" };
// In the device trees the tests build, pins holds one pin child per hardware input and output,
// each with a type and a gain. Arcs holds arc children that each carry a weight.
inline const juce::Identifier pins{ "pins" };
inline const juce::Identifier plugin{ "plugin" };
inline const juce::Identifier pluginManager{ "pluginManager" };
inline const juce::Identifier rackWindow{ "rackWindow" };
inline const juce::Identifier sampleRate{ "sampleRate" };
inline const juce::Identifier serialNumber{ "serialNumber" };
// This has the same text as Snapshot::identifier, so trees made with either have the same type.
// The snapshots child of a project collects them.
inline const juce::Identifier snapshot{ "snapshot" };
inline const juce::Identifier spdifPassThru{ "spdifPassThru" };
inline const juce::Identifier streamAll{ "streamAll" };
inline const juce::Identifier streaming{ "streaming" };
inline const juce::Identifier streamingBufferSize{ "streamingBufferSize" };
inline const juce::Identifier streamingStateName{ "streamingStateName" };
// Drivers and snapshots keep their identifier text here. The controller finds the current driver
// by comparing this property with the stored current device.
inline const juce::Identifier uuid{ "uuid" };
inline const juce::Identifier view{ "view" };
inline const juce::Identifier visible{ "visible" };
inline const juce::Identifier weight{ "weight" };
inline const juce::Identifier workspace{ "workspace" };
// This differs from bypassVolume above because its text differs, so the two name separate
// properties. The device tests set bypassVolume.
inline const juce::Identifier volumeBypass{ "volumeBypass" };
inline const juce::Identifier engine{ "engine" };
inline const juce::Identifier snapshots{ "snapshots" };
inline const juce::Identifier errors{ "errors" };
inline const juce::Identifier iSerialNumber{ "iSerialNumber" };
inline const juce::Identifier spdifAvailable{ "spdifAvailable" };
inline const juce::Identifier spdifCurrentState{ "spdifCurrentState" };
inline const juce::Identifier spdifCurrentStateString{ "spdifCurrentStateString" };
inline const juce::Identifier streamingMillis{ "streamingMillis" };
inline const juce::Identifier asioMillis{ "asioMillis" };
inline const juce::Identifier asioSamples{ "asioSamples" };
inline const juce::Identifier numRows{ "numRows" };
inline const juce::Identifier numColumns{ "numColumns" };
inline const juce::Identifier toggled{ "toggled" };
inline const juce::Identifier value{ "value" };
inline const juce::Identifier description{ "description" };
inline const juce::Identifier client{ "client" };
} // namespace Tags
