#include "app/ImportedSettings.h"

#include "model/NumberText.h"
#include "model/Slugs.h"
#include "model/Tags.h"

#include <algorithm>
#include <limits>

namespace
{
/** What the interface itself reports, or what names it to the audio device manager. Whether the
    device streams is its state, not a setting: a file saying it does not would leave the program
    without a current device. The mixer's size is the model's: the mixer page and the clients
    size their strips and blocks by it.
*/
const juce::Identifier driverIdentity[] = { Tags::uuid, Vornel::Slugs::name, Vornel::Slugs::version,
                                            Tags::inputDeviceName, Tags::outputDeviceName, Tags::streamingStateName };
const juce::Identifier deviceIdentity[] = { Vornel::Slugs::id, Vornel::Slugs::name, Vornel::Slugs::version,
                                            Tags::driverUuid, Tags::serialNumber, Tags::iSerialNumber,
                                            Tags::spdifAvailable, Tags::spdifCurrentState, Tags::spdifCurrentStateString,
                                            Tags::streaming, Tags::numMixerIns, Tags::numMixerOuts };

template <size_t N>
void replaceProperties (juce::ValueTree target, const juce::ValueTree& source, const juce::Identifier (&kept)[N])
{
    // Only what the import carries changes: a file that lacks a value (a damaged or hand-made
    // one) must not leave the interface without a sample rate or buffer size. What is kept is
    // never touched, so nobody listening sees it change for a moment either.
    for (int i = 0; i < source.getNumProperties(); ++i)
    {
        const auto name = source.getPropertyName (i);

        if (std::find (std::begin (kept), std::end (kept), name) == std::end (kept))
            target.setProperty (name, source[name], nullptr);
    }
}

bool isNumberIn (const juce::var& value, double low, double high)
{
    const auto number = NumberText::toDouble (value, std::numeric_limits<double>::quiet_NaN());
    return number >= low && number <= high;
}
} // namespace

ImportedSettings::ImportedSettings (const juce::ValueTree& exported)
    : importedDriver (exported.getChildWithName (Tags::driver))
    , importedDevice (exported.getChildWithName (Tags::device))
{
}

juce::String ImportedSettings::findProblem (const Driver& driver, const Device& device) const
{
    if (! importedDevice.isValid() || ! importedDriver.isValid())
        return "Exported data is not valid";

    const auto importedDriverUuid = DataModel::parseUuid (importedDevice[Tags::driverUuid].toString());

    if (importedDriverUuid != driver.getUuid() || device.getDriverUuid() != importedDriverUuid)
        return "Driver doesn't support device settings.";

    return findValueProblem (device);
}

juce::String ImportedSettings::findValueProblem (const Device& device) const
{
    if (importedDriver.hasProperty (Tags::sampleRate) && ! isNumberIn (importedDriver[Tags::sampleRate], 8000.0, 768000.0))
        return "The sample rate \"" + importedDriver[Tags::sampleRate].toString() + "\" is not a sample rate.";

    if (importedDriver.hasProperty (Tags::bufferSize) && ! isNumberIn (importedDriver[Tags::bufferSize], 16.0, 16384.0))
        return "The buffer size \"" + importedDriver[Tags::bufferSize].toString() + "\" is not a buffer size.";

    if (const auto matrix = importedDevice.getChildWithName (Tags::matrix); matrix.isValid())
    {
        Vornel::MatrixState imported, existing;
        imported.restoreFromValueTree (matrix);
        existing.restoreFromValueTree (device.node().getChildWithName (Tags::matrix));

        if (imported.getNumRows() != existing.getNumRows() || imported.getNumColumns() != existing.getNumColumns())
            return "The routing matrix does not fit this interface.";
    }

    if (const auto pins = importedDevice.getChildWithName (Tags::pins); pins.isValid())
    {
        const auto existing = device.node().getChildWithName (Tags::pins);

        if (pins.getNumChildren() != existing.getNumChildren())
            return "The mixer pins do not fit this interface.";

        for (int i = 0; i < pins.getNumChildren(); ++i)
        {
            const auto pin = pins.getChild (i);
            const auto own = existing.getChild (i);

            // A pin number the interface does not have at that place would put the volume on
            // another output than the file meant.
            if (! pin.hasType (Tags::pin) || pin[Vornel::Slugs::type] != own[Vornel::Slugs::type] || (pin.hasProperty (Tags::pinNumber) && NumberText::toDouble (pin[Tags::pinNumber], -1.0) != NumberText::toDouble (own[Tags::pinNumber], -2.0)) || (pin.hasProperty (Tags::gain) && ! isNumberIn (pin[Tags::gain], -100000.0, 10000.0)))
                return "The mixer pins do not fit this interface.";
        }
    }

    if (const auto arcs = importedDevice.getChildWithName (Tags::arcs); arcs.isValid())
    {
        if (arcs.getNumChildren() != device.node().getChildWithName (Tags::arcs).getNumChildren())
            return "The routing matrix does not fit this interface.";

        for (const auto& arc : arcs)
            if (! arc.hasType (Tags::arc) || (arc.hasProperty (Tags::weight) && ! isNumberIn (arc[Tags::weight], -100000.0, 10000.0)))
                return "The routing matrix does not fit this interface.";
    }

    return {};
}

void ImportedSettings::applyTo (Driver& driver, Device& device) const
{
    replaceProperties (driver.node(), importedDriver, driverIdentity);
    replaceProperties (device.node(), importedDevice, deviceIdentity);

    // The crosspoints' gains live in the arcs: without them an import brings the routing back
    // but not its levels.
    for (const auto& type : { Tags::arcs, Tags::matrix, Tags::pins })
        if (const auto child = importedDevice.getChildWithName (type); child.isValid())
            device.replaceChildWith (child.createCopy());
}
