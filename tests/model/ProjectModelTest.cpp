/*
 * Checks the project, driver and device models over their value trees. It covers a fresh project's
 * children, driver defaults and UUID reading, the choice of streaming device, pin counting and
 * sample rate names. It also covers replacing the patch matrix, and saving and restoring a
 * device's settings file in a devices folder that DataFolders redirects into a temporary folder.
 * The last test feeds DataModel::parseXml byte strings that are well formed, cut short or
 * malformed, and expects a tag only from the well-formed ones.
 */
#include "model/DataModel.h"
#include "model/DataPath.h"
#include "model/Device.h"
#include "model/Driver.h"
#include "model/Project.h"
#include "model/Tags.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Builds a detached device tree with a name and a streaming flag, ready to append to a driver's
// devices.
juce::ValueTree makeDevice (const juce::String& name, bool streaming)
{
    Device device;
    device.node().setProperty (Tags::streaming, streaming, nullptr);
    device.node().setProperty ("name", name, nullptr);
    return device.node();
}

/** Keeps the devices folder inside a temporary folder for one test. */
struct DataFolders
{
    // Points the data root into the temporary folder. The destructor resets it to an empty path
    // before the folder member itself is destroyed, since members are destroyed after the
    // destructor body.
    DataFolders() { DataPath::useRootPath (folder.getChildFile ("Quenwave")); }
    ~DataFolders() { DataPath::useRootPath ({}); }

    qwtest::TemporaryFolder folder;
};
} // namespace

TEST (Project, FreshProjectHasItsChildrenInOrder)
{
    Project project;
    const auto tree = project.node();
    ASSERT_EQ (4, tree.getNumChildren());

    const char* expected[] = { "drivers", "engine", "snapshots", "cues" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (juce::String (expected[i]), tree.getChild (i).getType().toString());

    // getDriversValueTree hands back the drivers child itself, since ValueTree equality compares
    // the shared object.
    EXPECT_EQ (tree.getChild (0), project.getDriversValueTree());
    // Under the type-only rule of canAcceptData, the project's own tree type is cpanel, not
    // project.
    EXPECT_TRUE (project.canAcceptData (juce::ValueTree ("cpanel")));
    EXPECT_FALSE (project.canAcceptData (juce::ValueTree ("project")));
}

TEST (Driver, FreshDriverDefaults)
{
    Driver driver;
    const auto& tree = driver.node();
    // The sample rate is stored as a double from the start.
    EXPECT_TRUE (tree["sampleRate"].isDouble());
    EXPECT_DOUBLE_EQ (44100.0, driver.getSampleRate());
    EXPECT_FALSE ((bool) tree["streaming"]);
    // The interface version defaults to the project's own version.
    EXPECT_EQ (qwtest::getProjectVersion(), driver.getInterfaceVersion());
    EXPECT_EQ (0, tree.getChildWithName (Tags::matrix).getNumChildren());
    EXPECT_EQ (0, driver.getDevicesValueTree().getNumChildren());
    EXPECT_EQ (juce::String ("0.0.0"), driver.getVersion());
    EXPECT_EQ (juce::String ("stable"), driver.getBuildType());
    EXPECT_EQ (0, driver.getKsBufferSize());
}

TEST (Driver, UuidIgnoresDashes)
{
    Driver driver;
    const juce::Uuid uuid;
    // toString gives the UUID without dashes and toDashedString gives it with them; both read back
    // as the same value.
    driver.node().setProperty (Tags::uuid, uuid.toString(), nullptr);
    EXPECT_EQ (uuid, driver.getUuid());

    driver.node().setProperty (Tags::uuid, uuid.toDashedString(), nullptr);
    EXPECT_EQ (uuid, driver.getUuid());
}

TEST (Driver, StreamingDevice)
{
    Driver driver;
    auto devices = driver.getDevicesValueTree();
    devices.appendChild (makeDevice ("first", false), nullptr);
    devices.appendChild (makeDevice ("second", false), nullptr);
    devices.appendChild (makeDevice ("third", true), nullptr);

    // With streamAll on, the first device is chosen whatever its own flag says.
    driver.node().setProperty (Tags::streamAll, true, nullptr);
    EXPECT_EQ (juce::String ("first"), driver.getStreamingDevice().getName());

    driver.node().setProperty (Tags::streamAll, false, nullptr);
    EXPECT_EQ (juce::String ("third"), driver.getStreamingDevice().getName());

    // With no device flagged, a device is still returned; it is valid but detached and has no
    // name.
    devices.getChild (2).setProperty (Tags::streaming, false, nullptr);
    const auto detached = driver.getStreamingDevice();
    EXPECT_TRUE (detached.isValid());
    EXPECT_FALSE (detached.node().getParent().isValid());
    EXPECT_TRUE (detached.getName().isEmpty());
}

TEST (Device, PinsAndNames)
{
    Device device;
    // A device without a pins child counts zero pins.
    EXPECT_EQ (0, device.countPins ("softwareOutput"));

    juce::ValueTree pins (Tags::pins);
    for (auto* kind : { "hardwareInput", "softwareOutput", "softwareOutput" })
        pins.appendChild (juce::ValueTree (Tags::pin).setProperty ("type", kind, nullptr), nullptr);
    device.node().appendChild (pins, nullptr);

    EXPECT_EQ (3, device.getNumPins());
    EXPECT_EQ (2, device.countPins ("softwareOutput"));

    juce::Array<juce::ValueTree> found;
    // getPins fills the array with the matching pin trees themselves, so the found tree equals the
    // child in place.
    device.getPins (found, "hardwareInput");
    ASSERT_EQ (1, found.size());
    EXPECT_EQ (pins.getChild (0), found[0]);

    juce::Array<double> rates;
    device.getSampleRates (rates);
    // A fresh device lists these six rates in ascending order.
    EXPECT_EQ (juce::Array<double> ({ 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 }), rates);
}

TEST (Device, SampleRateNames)
{
    // Whole kilohertz values lose the decimal and the others keep one: 48000 gives "48 KHz" and
    // 88200 gives "88.2 KHz".
    const std::pair<double, const char*> cases[] = {
        { 44100.0, "44.1 KHz" }, { 48000.0, "48 KHz" }, { 88200.0, "88.2 KHz" }, { 176400.0, "176.4 KHz" }, { 192000.0, "192 KHz" }
    };

    for (const auto& [rate, name] : cases)
        EXPECT_EQ (juce::String (name), Device::sampleRateName (rate));
}

TEST (Device, PatchMatrixReplacesTheChildInPlace)
{
    Device device;
    device.node().appendChild (juce::ValueTree (Tags::pins), nullptr);
    // A fresh device already has a matrix child; its index is read before the replacement so the
    // new matrix can be looked for at the same place.
    const auto index = device.node().indexOf (device.node().getChildWithName (Tags::matrix));

    Vornel::MatrixState matrix (2, 2);
    // A 2 by 2 grid with only cell (0, 1) on is written "10".
    matrix.connect (0, 1);
    device.setPatchMatrix (matrix);

    const auto stored = device.node().getChild (index);
    EXPECT_TRUE (stored.hasType (Tags::matrix));
    EXPECT_EQ (juce::String ("10"), stored["toggled"].toString());
}

TEST (Device, DriverUuidIsRandomWhenAbsent)
{
    Device device;
    EXPECT_FALSE (device.getDriverUuid().isNull());
    // Each call with no stored id makes a new random one, so two calls give different ids.
    EXPECT_NE (device.getDriverUuid(), device.getDriverUuid());
}

TEST (Device, SettingsFileRoundTripTakesOnlyMatrixArcsAndPins)
{
    DataFolders folders;

    Device saved;
    // The name starts with a space, which the file name turns into a dash.
    saved.node().setProperty ("name", " My Box 2", nullptr);
    // The serial number goes into the saved device, but it is expected not to come back.
    saved.node().setProperty (Tags::serialNumber, "from file", nullptr);
    Vornel::MatrixState matrix (1, 2);
    matrix.connect (0, 0);
    saved.setPatchMatrix (matrix);
    juce::ValueTree arcs (Tags::arcs);
    arcs.appendChild (juce::ValueTree (Tags::arc), nullptr);
    saved.node().appendChild (arcs, nullptr);
    saved.node().appendChild (juce::ValueTree (Tags::pins), nullptr);
    ASSERT_TRUE (saved.saveSettings());

    const auto file = DataPath::getDefaultDevicesPath().getChildFile ("-My-Box-2.xml");
    EXPECT_TRUE (file.existsAsFile()) << "spaces become dashes, and the leading dash survives the trim";

    Device restored;
    // restoreSettings finds the file from the name alone, so the restored device is given the same
    // name.
    restored.node().setProperty ("name", " My Box 2", nullptr);
    ASSERT_TRUE (restored.restoreSettings());
    EXPECT_EQ (juce::String ("1"), restored.node().getChildWithName (Tags::matrix)["toggled"].toString());
    EXPECT_EQ (1, restored.node().getChildWithName (Tags::arcs).getNumChildren());
    EXPECT_TRUE (restored.node().getChildWithName (Tags::pins).isValid());
    EXPECT_TRUE (restored.getSerialNumber().isEmpty());
}

TEST (Device, NamesThatCannotNameAFileSafelyAreNeverWritten)
{
    DataFolders folders;

    // An empty name, names containing a slash and a bare parent-folder name are each refused for
    // both saving and loading.
    for (auto* name : { "", "../../escape", "a/b", ".." })
    {
        Device device;
        device.node().setProperty ("name", name, nullptr);
        EXPECT_FALSE (device.saveSettings()) << name;
        EXPECT_FALSE (device.restoreSettings()) << name;
    }

    EXPECT_EQ (0, DataPath::getDefaultDevicesPath().getNumberOfChildFiles (juce::File::findFiles));
    // The path-climbing name left no file above the devices folder either.
    EXPECT_FALSE (folders.folder.getChildFile ("escape.xml").exists());
}

TEST (Device, BrokenSettingsFileLeavesTheDeviceAsBuilt)
{
    DataFolders folders;
    const auto file = DataPath::getDefaultDevicesPath().getChildFile ("Broken.xml");

    // Cut short; and ending inside a multi-byte character, which the framework's reader overran.
    for (const std::string content : { "<device><matrix", "<\xba\xba\xed" })
    {
        file.replaceWithData (content.data(), content.size());

        Device device;
        device.node().setProperty ("name", "Broken", nullptr);
        // A deep copy taken before the failed restore shows that nothing in the tree changed.
        const auto before = device.node().createCopy();
        EXPECT_FALSE (device.restoreSettings());
        EXPECT_TRUE (before.isEquivalentTo (device.node()));
    }
}

TEST (DataModel, ParsesXmlOnlyFromValidText)
{
    struct Case
    {
        std::string bytes;
        const char* expectedTag;
    };

    // The explicit length of 18 keeps the NUL and the second element in the bytes, and only the
    // first element is expected back; a null expected tag stands for a failed parse.
    const Case cases[] = {
        { "<device name=\"Tarvex\"/>", "device" },
        { std::string ("<device/>\0<other/>", 18), "device" },
        { "<device name=\"\xc3\xa9\"/>", "device" },
        { "<device name=\"\xc3\"/>", nullptr },
        { "<\xba\xba\xed", nullptr },
        { "", nullptr },
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<device/>", "device" },
        // The framework's parser never returned from this one.
        { "<device><?x?>text</device>", nullptr },
        { "<?xml version=\"1.0\"?><device><?xml?></device>", nullptr },
        { "<device name=\"a &amp; b &#10; &#x1F;\">&lt;</device>", "device" },
        // The parser read past the end of this one.
        { "<device>text&#x", nullptr },
        { "<device>a & b</device>", nullptr },
        { "<device>&#xZZ;</device>", nullptr },
        { "<device name=\"\xf0\x9f\x8e\xb5\"/>", "device" },
        // The framework decodes these to other characters than the bytes show (an overlong '&'
        // and '<', a surrogate, a code point beyond U+10FFFF) and then read past the end of a
        // string re-encoded from them.
        { "<device>\xc0\xa6x</device>", nullptr },
        { "<device name=\"\xe0\x80\xbc\"/>", nullptr },
        { "<device name=\"\xed\xa0\x80\"/>", nullptr },
        { "<device name=\"\xf4\x90\x80\x80\"/>", nullptr },
        { "<device name=\"\xf8\x88\x80\x80\x80\"/>", nullptr },
    };

    for (const auto& c : cases)
    {
        // The byte count is passed in, so the parser has to stop there even without a terminating
        // NUL.
        const auto xml = DataModel::parseXml (c.bytes.data(), c.bytes.size());

        // A failed parse gives an empty tag, which a null expected tag equals once both are
        // juce::String.
        const juce::String tag = xml != nullptr ? xml->getTagName() : juce::String();
        EXPECT_EQ (juce::String (c.expectedTag), tag) << c.bytes;
    }
}
