// Scanning in a child process: what the framework's directory scanner finds through our scanner,
// and what a plug-in that crashes or hangs while it is scanned leaves behind.

#include "ChildProcessEntry.h"
#include "TestSupport.h"
#include "engine/plugins/OutOfProcessScanner.h"
#include "engine/plugins/PluginScanWorker.h"

#include <gtest/gtest.h>

namespace
{
// The scanner children the tests start are this test program, started again.
const qwtest::ChildProcessEntry scannerChild (&PluginScanWorker::isWorkerCommandLine, &PluginScanWorker::runChildProcess);

// Long enough for a child of the sanitized build to start and load a plug-in, short enough to
// wait for a hung one.
constexpr int testTimeoutMs = 6000;

juce::File testPlugins (const juce::String& subfolder) { return qwtest::getBinaryFolder().getChildFile ("testplugins/" + subfolder); }

struct ScanResult
{
    juce::StringArray names, failedFiles;
    int childrenStarted = 0;
};

/** Scans the folders for the format file by file, as the plug-in manager does, through an
    out-of-process scanner installed on the list.
*/
ScanResult scan (juce::KnownPluginList& list, juce::AudioPluginFormat& format, const juce::FileSearchPath& folders, const juce::File& pedal)
{
    OutOfProcessScanner::Options options;
    options.timeoutMs = testTimeoutMs;
    options.searchPathFor = [folders] (juce::AudioPluginFormat&)
    { return folders; };
    auto scanner = std::make_unique<OutOfProcessScanner> (options);
    auto* scannerPtr = scanner.get();
    list.setCustomScanner (std::move (scanner));

    ScanResult result;
    {
        juce::PluginDirectoryScanner directoryScanner (list, format, folders, true, pedal, false);
        juce::String name;

        while (directoryScanner.scanNextFile (true, name))
        {
        }

        result.failedFiles = directoryScanner.getFailedFiles();
    }

    result.childrenStarted = scannerPtr->getNumChildrenStarted();

    for (const auto& type : list.getTypes())
        result.names.add (type.name);

    return result;
}

class OutOfProcessScannerTest : public ::testing::Test
{
protected:
    juce::File pedal = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("deadman", ".pedal");
    juce::KnownPluginList list;

    void TearDown() override { pedal.deleteFile(); }
};
} // namespace

TEST_F (OutOfProcessScannerTest, FindsTheSystemsLv2PluginsAndOursInOneChild)
{
    juce::LV2PluginFormat format;
    const juce::FileSearchPath folders ("/usr/lib/lv2;" + testPlugins ("LV2").getFullPathName());

    const auto result = scan (list, format, folders, pedal);

    int mda = 0, swh = 0;

    for (const auto& type : list.getTypes())
    {
        mda += type.fileOrIdentifier.startsWith ("http://drobilla.net/plugins/mda/") ? 1 : 0;
        swh += type.fileOrIdentifier.startsWith ("http://plugin.org.uk/swh-plugins/") ? 1 : 0;
    }

    EXPECT_GT (mda, 20);
    EXPECT_GT (swh, 50);
    // An LV2 scan reads the bundle's description only, so even the crashing and the hanging
    // plug-ins are listed.
    for (const auto* name : { "Quenwave Test Gain", "Quenwave Test Crash", "Quenwave Test Hang" })
        EXPECT_TRUE (result.names.contains (name)) << name;

    EXPECT_TRUE (list.getBlacklistedFiles().isEmpty());
    EXPECT_EQ (result.childrenStarted, 1);
}

TEST_F (OutOfProcessScannerTest, APluginThatCrashesOrHangsWhileScannedFailsAndTheScanGoesOn)
{
    juce::VST3PluginFormat format;
    const auto result = scan (list, format, juce::FileSearchPath (testPlugins ("VST3").getFullPathName()), pedal);

    for (const auto* name : { "Quenwave Test Gain", "Quenwave Test Latency", "Quenwave Test Crash On Play" })
        EXPECT_TRUE (result.names.contains (name)) << name;

    juce::StringArray failed;

    for (const auto& file : list.getBlacklistedFiles())
        failed.add (juce::File (file).getFileName());

    failed.sort (false);
    EXPECT_EQ (failed.joinIntoString (","), "QuenwaveTestCrash.vst3,QuenwaveTestHang.vst3");
    EXPECT_TRUE (result.failedFiles.isEmpty());
    // The pedal names only the file being scanned; after the scan it is empty.
    EXPECT_EQ (pedal.loadFileAsString().trim(), "");
    // Every failure cost its child; the files after it got a new one.
    EXPECT_LE (result.childrenStarted, 3);
}

TEST_F (OutOfProcessScannerTest, WithoutAChildThatAnswersTheFileIsScannedHereAndNotBlamed)
{
    OutOfProcessScanner::Options options;
    options.executable = juce::File ("/bin/true");
    options.timeoutMs = 1000;
    OutOfProcessScanner scanner (options);
    juce::LV2PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;

    EXPECT_TRUE (scanner.findPluginTypesFor (format, found, "http://drobilla.net/plugins/mda/Delay"));
    ASSERT_EQ (found.size(), 1);
    EXPECT_EQ (found[0]->name, "MDA Delay");
}
