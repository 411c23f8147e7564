// The bytes are the saved device file of a model 11 interface. Whatever the file holds, the
// device model that results has the model's matrix, pins and arcs, and everything sent to the
// interface has the shape its hardware accepts.

#include "FuzzEnvironment.h"
#include "FuzzInterface.h"

#include "device/TarvexModels.h"
#include "device/TarvexUsbDriverClient.h"
#include "model/Device.h"
#include "model/Tags.h"

namespace
{
constexpr auto modelId = TarvexDriverClient::DeviceId (11);

struct Shape
{
    int rows, columns, pins, arcs;

    bool operator== (const Shape& other) const
    {
        return rows == other.rows && columns == other.columns && pins == other.pins && arcs == other.arcs;
    }
};

/** Attaches a fresh client to an interface, as an arrival does, and gives the shape of its device model. */
Shape attachAndMeasure()
{
    const juce::ReferenceCountedObjectPtr<TarvexUsbDriverClient> client (new TarvexUsbDriverClient (modelId));
    client->attachToDriver();
    FuzzInterface interface (modelId);
    FuzzEnvironment::check (client->addUsbDevice (&interface), "the interface was not taken");

    const auto device = client->getDriverTree().getChildWithName (Tags::devices).getChild (0);
    const auto matrix = device.getChildWithName (Tags::matrix);
    const Shape shape{ matrix[Tags::numRows], matrix[Tags::numColumns],
                       device.getChildWithName (Tags::pins).getNumChildren(),
                       device.getChildWithName (Tags::arcs).getNumChildren() };

    client->deviceRemoved (&interface);
    client->close();
    return shape;
}

juce::File deviceFile()
{
    return Device::getSettingsFile (juce::String (TarvexModels::getModel (modelId).displayName).replace (" ", "-"));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzEnvironment::get();

    static const auto modelsShape = []
    {
        deviceFile().deleteFile();
        return attachAndMeasure();
    }();

    deviceFile().getParentDirectory().createDirectory();
    deviceFile().replaceWithData (data, size);
    FuzzEnvironment::check (attachAndMeasure() == modelsShape, "a device model of another shape than the model's");
    return 0;
}
