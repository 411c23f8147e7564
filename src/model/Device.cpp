/*
 * Reads a device's properties and pins from its tree and keeps its mixer state in an XML file in
 * the devices folder. saveSettings writes a copy with the parent driver's rate and buffer size
 * added, leaving the live tree as it is. restoreSettings reads the file back through
 * readSettingsFile and swaps its children in through replaceChildWith.
 */
#include "model/Device.h"
#include "model/DataPath.h"
#include "model/Slugs.h"
#include "model/Tags.h"

#include <cstdio>

Device::Device()
    : DataModel (Tags::device)
{
    initializeModel();
}

Device::Device (const juce::ValueTree& data, bool initialize)
    : DataModel (data)
{
    if (initialize)
        initializeModel();
}

// Missing properties get their defaults and present ones are converted to the stored type; the
// children are created only on a valid tree.
void Device::initializeModel()
{
    stabilizePropertyPOD (Vornel::Slugs::id, (juce::int64) 0);
    stabilizePropertyPOD (Tags::streaming, false);
    stabilizePropertyPOD (Tags::streamAll, false);

    if (objectData.isValid())
    {
        objectData.getOrCreateChildWithName (Tags::matrix, nullptr);
        objectData.getOrCreateChildWithName (Tags::channels, nullptr);
    }
}

juce::int64 Device::getIdInt64() const { return objectData.getProperty (Vornel::Slugs::id, 0); }
juce::String Device::getSerialNumber() const { return objectData.getProperty (Tags::serialNumber).toString(); }
bool Device::isStreaming() const { return objectData.getProperty (Tags::streaming, false); }
bool Device::isMixerVolumeBypassed() const { return objectData.getProperty (Tags::bypassVolume, false); }
int Device::getNumHardwareMixerIns() const { return objectData.getProperty (Tags::numMixerIns, 0); }
int Device::getNumHardwareMixerOuts() const { return objectData.getProperty (Tags::numMixerOuts, 0); }
int Device::getNumPins() const { return objectData.getChildWithName (Tags::pins).getNumChildren(); }

juce::Uuid Device::getDriverUuid() const
{
    if (! objectData.hasProperty (Tags::driverUuid))
        return juce::Uuid();

    return parseUuid (objectData.getProperty (Tags::driverUuid).toString());
}

int Device::countPins (const juce::String& kind) const
{
    int count = 0;

    // A missing "pins" child is an invalid tree with no children, so the count is 0.
    for (const auto& pin : objectData.getChildWithName (Tags::pins))
        if (pin.getProperty (Vornel::Slugs::type).toString() == kind)
            ++count;

    return count;
}

void Device::getPins (juce::Array<juce::ValueTree>& pins, const juce::String& kind) const
{
    for (const auto& pin : objectData.getChildWithName (Tags::pins))
        if (pin.getProperty (Vornel::Slugs::type).toString() == kind)
            pins.add (pin);
}

void Device::setPatchMatrix (const Vornel::MatrixState& matrix)
{
    replaceChildWith (matrix.createValueTree ("matrix"));
}

// A caller's non-empty array is left as it is; the standard rates are added only to an empty one.
void Device::getSampleRates (juce::Array<double>& rates) const
{
    // No driver client hands its own rates to a device on this platform: the interfaces all
    // run at the standard rates.
    if (rates.isEmpty())
        rates.addArray ({ 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 });
}

juce::String Device::sampleRateName (double rate)
{
    char text[32];
    // "%.6g" keeps up to six significant digits and drops trailing zeros: 44100 gives "44.1 KHz"
    // and 176400 gives "176.4 KHz".
    std::snprintf (text, sizeof (text), "%.6g", rate / 1000.0);
    return juce::String (text) + " KHz";
}

juce::File Device::getSettingsFile (const juce::String& fileStem)
{
    // A name can arrive from an imported file: it must not lead out of the devices folder.
    const auto legal = juce::File::createLegalFileName (fileStem);

    // A stem that createLegalFileName would alter, such as "a/b", is refused rather than renamed,
    // and so is a name made only of dots, such as "..".
    if (legal.isEmpty() || legal != fileStem || legal.containsOnly ("."))
        return {};

    return DataPath::getDefaultDevicesPath().getChildFile (legal + ".xml");
}

bool Device::saveSettings() const
{
    // Spaces become dashes, so a device named "My Box" is saved as "My-Box.xml".
    const auto stem = getName().replace (" ", "-").trim();

    if (stem.isEmpty())
        return false;

    const auto file = getSettingsFile (stem);

    if (file == juce::File())
        return false;

    // The rate and buffer size belong to the driver, but they are this interface's settings as
    // much as its mixer: they come back with it.
    auto stored = objectData.createCopy();

    // The device sits in the driver's "devices" child, so the driver is two parents up; under any
    // other parent the copy is saved without rate or buffer size.
    if (const auto driver = objectData.getParent().getParent(); driver.hasType (Tags::driver))
        for (const auto& id : { Tags::sampleRate, Tags::bufferSize })
            if (driver.hasProperty (id))
                stored.setProperty (id, driver[id], nullptr);

    return DataModel (stored).writeToFile (file);
}

juce::ValueTree Device::readSettingsFile() const
{
    const auto file = getSettingsFile (getName().replace (" ", "-"));

    if (file == juce::File() || ! file.existsAsFile())
        return {};

    const auto xml = parseXmlFile (file);
    return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
}

bool Device::restoreSettings()
{
    const auto stored = readSettingsFile();

    if (! stored.isValid())
        return false;

    // A type the file lacks leaves the device's current child alone; true means only that the file
    // was read.
    for (const auto& type : { Tags::matrix, Tags::arcs, Tags::pins })
    {
        const auto child = stored.getChildWithName (type);

        if (child.isValid())
            replaceChildWith (child);
    }

    return true;
}
