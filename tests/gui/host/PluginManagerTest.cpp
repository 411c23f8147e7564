// The plug-in manager: its table, the failed rows and the pedal, the folder window's warning,
// and scans that run out of process, cancelled or not.

#include "ChildProcessEntry.h"
#include "HostMouse.h"
#include "RackTestSupport.h"

#include "engine/plugins/OutOfProcessScanner.h"
#include "engine/plugins/PluginScanWorker.h"
#include "gui/host/PluginHostView.h"
#include "gui/host/PluginManagerComponent.h"
#include "gui/host/PluginManagerPanel.h"

namespace
{
// Pairs the scan worker's command-line check with its child entry point, so the test executable
// can act as the out-of-process scanner that the later scans launch.
const qwtest::ChildProcessEntry scannerChild (&PluginScanWorker::isWorkerCommandLine, &PluginScanWorker::runChildProcess);

/** A format without default folders whose plug-ins are named by their identifiers, "stub:Name"
    with the manufacturer after a second colon; it remembers what it was asked to load.
*/
class StubFormat : public juce::AudioPluginFormat
{
public:
    // The identifiers a scan is given and that still count as existing; each is "stub:Name:Maker",
    // so "stub:Zeta:Acme" becomes the name Zeta and the manufacturer Acme.
    juce::StringArray identifiers;

    // The copy is taken under the same lock that findAllTypesForFile holds when it appends, so a
    // read never meets the array halfway through a change.
    juce::StringArray getScanned() const
    {
        const juce::ScopedLock sl (lock);
        return scanned;
    }

    juce::String getName() const override { return "Stub"; }

    void findAllTypesForFile (juce::OwnedArray<juce::PluginDescription>& results, const juce::String& identifier) override
    {
        {
            // Every identifier asked for is recorded before its description is built, so a test
            // can prove that a retried failed row really went through a scan.
            const juce::ScopedLock sl (lock);
            scanned.add (identifier);
        }

        auto description = std::make_unique<juce::PluginDescription>();
        // The name is the text between the first and second colons, so "stub:Mid:Beta" gives
        // "Mid"; with only one colon the name is everything after it.
        description->name = identifier.fromFirstOccurrenceOf (":", false, false).upToFirstOccurrenceOf (":", false, false);
        // The manufacturer is everything after the last colon, "Beta" in the example above; with a
        // single colon it equals the name.
        description->manufacturerName = identifier.fromLastOccurrenceOf (":", false, false);
        description->pluginFormatName = getName();
        description->fileOrIdentifier = identifier;
        // rows() leaves out a column-5 text equal to "1.0", so these stub rows print by name
        // alone.
        description->version = "1.0";
        results.add (std::move (description));
    }

    bool fileMightContainThisPluginType (const juce::String& identifier) override { return identifier.startsWith ("stub:"); }
    juce::String getNameOfPluginFromIdentifier (const juce::String& identifier) override { return identifier; }
    bool pluginNeedsRescanning (const juce::PluginDescription&) override { return false; }
    // A plug-in counts as existing only while its identifier is still listed in identifiers.
    bool doesPluginStillExist (const juce::PluginDescription& d) override { return identifiers.contains (d.fileOrIdentifier); }
    bool canScanForPlugins() const override { return true; }
    bool isTrivialToScan() const override { return true; }
    // The identifiers are the whole search result, whatever folders are passed; together with the
    // empty default locations, the manager scans this format without asking for folders, as the
    // second test expects.
    juce::StringArray searchPathsForPlugins (const juce::FileSearchPath&, bool, bool) override { return identifiers; }
    juce::FileSearchPath getDefaultLocationsToSearch() override { return {}; }

private:
    void createPluginInstance (const juce::PluginDescription&, double, int, PluginCreationCallback callback) override
    {
        // Every instantiation fails: the callback gets a null instance and the error text "stub".
        callback (nullptr, "stub");
    }

    bool requiresUnblockedMessageThreadDuringCreation (const juce::PluginDescription&) const override { return false; }

    juce::CriticalSection lock;
    juce::StringArray scanned;
};

juce::File testVst3 (const juce::String& bundle)
{
    return qwtest::getBinaryFolder().getChildFile ("testplugins/VST3/" + bundle + ".vst3");
}

class PluginManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The manager is a desktop window, so without a primary display every test here is
        // skipped.
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "needs a display";

        // addFormat takes ownership of both formats; stub stays a raw pointer only so tests can
        // read what was scanned.
        stub = new StubFormat();
        // Listed out of alphabetical order, so a table reading "Alpha,Mid,Zeta" shows that the
        // table sorts rather than keeping the scan order.
        stub->identifiers = { "stub:Zeta:Acme", "stub:Alpha:Zorn", "stub:Mid:Beta" };
        formats.addFormat (stub);
        // The VST3 format becomes index 1, which startVst3Scan relies on.
        formats.addFormat (new juce::VST3PluginFormat());
    }

    void TearDown() override
    {
        // Modals are dismissed on both sides of the reset, so the ones opened by the component and
        // any still there after its destruction are all gone before the next test.
        hosttest::dismissModals();
        component.reset();
        hosttest::dismissModals();
    }

    PluginManagerComponent& open()
    {
        // The manager is built fresh on every call over the fixture's formats, list and pedal
        // file; a pedal must therefore be written before open() to be picked up.
        component = std::make_unique<PluginManagerComponent> (formats, list, pedal, nullptr);
        // Only the latest report is kept; tests check that it stays empty when nothing failed.
        component->onScanReport = [this] (const juce::StringArray& names)
        { reported = names; };
        component->addToDesktop (0);
        component->setVisible (true);
        return *component;
    }

    /** Column 1 of every row, with column 5 after a bar where it is not empty. */
    juce::String rows() const
    {
        juce::StringArray result;

        // Example: a failed row for "stub:Mid:Beta" prints "stub:Mid:Beta|" followed by
        // failedRowText, while a stub plug-in prints just "Mid"; rows are joined with commas.
        for (int row = 0; row < component->getTableListBox().getModel()->getNumRows(); ++row)
        {
            const auto description = component->getCellText (row, 5);
            result.add (component->getCellText (row, 1) + (description.isNotEmpty() && description != "1.0" ? "|" + description : ""));
        }

        return result.joinIntoString (",");
    }

    bool waitForScanEnd (int timeoutMs = 60000)
    {
        // The default wait is a minute, because the out-of-process scans include a bundle that
        // hangs and must run into the scanner's timeout.
        return qwtest::runMessageLoopUntil ([this]
                                            { return ! component->isScanning(); },
                                            timeoutMs);
    }

    /** Scans the folders for VST3 plug-ins through the folder window's "Scan" button. */
    void startVst3Scan (const juce::FileSearchPath& folders)
    {
        // Index 1 is the VST3 format added in SetUp; unlike the stub it asks for folders, so a
        // modal folder window is required before the path can be set.
        component->scanFor (*formats.getFormat (1));
        ASSERT_NE (component->getFolderWindow(), nullptr);
        ASSERT_TRUE (component->getFolderWindow()->isCurrentlyModal());
        component->getFolderList()->setPath (folders);
        // The scan starts from the button, and the short loop lets the warning or progress window
        // appear before the caller looks for it.
        component->getFolderWindow()->triggerButtonClick ("Scan");
        qwtest::runMessageLoopFor (50);
    }

    void installOutOfProcessScanner()
    {
        OutOfProcessScanner::Options options;
        // The scanner gets a 6000 ms timeout; the hang test expects the hanging bundle to become a
        // failed row well within waitForScanEnd's minute, and the cancel test stops before that
        // timeout runs out.
        options.timeoutMs = 6000;
        OutOfProcessScanner::install (list, nullptr, options);
    }

    juce::StringArray failedFileNames() const
    {
        juce::StringArray names;

        // Only the file names are compared, sorted in ascending order, so the expected string does
        // not depend on where the build folder is.
        for (const auto& file : list.getBlacklistedFiles())
            names.add (juce::File (file).getFileName());

        names.sort (false);
        return names;
    }

    qwtest::TemporaryFolder folder;
    juce::File pedal = folder.getChildFile ("deadman.pedal");
    juce::AudioPluginFormatManager formats;
    StubFormat* stub = nullptr;
    juce::KnownPluginList list;
    juce::StringArray reported;
    std::unique_ptr<PluginManagerComponent> component;
};
} // namespace

TEST_F (PluginManagerTest, APedalAtOpeningBecomesAFailedRowAndIsDeleted)
{
    // A pedal naming the crashing bundle is written before the manager opens; the test expects
    // that path to appear as a failed row and the pedal file to be deleted.
    const auto culprit = testVst3 ("QuenwaveTestCrash").getFullPathName();
    pedal.replaceWithText (culprit + "\n");

    open();

    EXPECT_EQ (rows(), culprit + "|" + PluginManagerComponent::failedRowText);
    // Column 2 of a failed row stays blank.
    EXPECT_EQ (component->getCellText (0, 2), "");
    EXPECT_FALSE (pedal.exists());
}

TEST_F (PluginManagerTest, AFormatWithoutFoldersScansAtOnceAndARemovedFailedRowIsTriedAgain)
{
    // Blacklisting marks the identifier as failed without the list ever having a type for it, so
    // the table's only row is the failed one.
    list.addToBlacklist ("stub:Mid:Beta");
    open();
    ASSERT_EQ (rows(), "stub:Mid:Beta|" + PluginManagerComponent::failedRowText);

    // Removing the failed row also takes it off the blacklist, which is what lets the next scan
    // try it again.
    component->removePluginItem (0);
    EXPECT_TRUE (list.getBlacklistedFiles().isEmpty());

    component->scanFor (*stub);
    // A format without default folders skips the folder window and goes straight to the modal
    // progress window.
    EXPECT_FALSE (component->getFolderWindow()->isVisible());
    EXPECT_TRUE (component->getProgressWindow()->isCurrentlyModal());
    ASSERT_TRUE (waitForScanEnd());

    // scanned proves that the removed identifier was passed to findAllTypesForFile rather than
    // skipped.
    EXPECT_TRUE (stub->getScanned().contains ("stub:Mid:Beta"));
    EXPECT_EQ (rows(), "Alpha,Mid,Zeta");
    EXPECT_FALSE (component->getProgressWindow()->isVisible());
}

TEST_F (PluginManagerTest, HeadersSortTheListExceptTheDescription)
{
    // The list is filled directly from the stub's own descriptions, with no scan, so only sorting
    // is under test.
    for (const auto& identifier : stub->identifiers)
    {
        juce::OwnedArray<juce::PluginDescription> found;
        stub->findAllTypesForFile (found, identifier);
        list.addType (*found.getFirst());
    }

    // Sized so the header columns have positions to click; the loop lets the table lay out before
    // rows are read.
    open().setSize (1000, 400);
    qwtest::runMessageLoopFor (50);
    EXPECT_EQ (rows(), "Alpha,Mid,Zeta");

    struct Case
    {
        int column;
        const char* order;
    };

    // Each click of a sortable header sorts by it; a second click on the same header reverses.
    const Case cases[] = { { 4, "Zeta,Mid,Alpha" }, { 1, "Alpha,Mid,Zeta" }, { 1, "Zeta,Mid,Alpha" }, { 5, "Zeta,Mid,Alpha" }, { 1, "Alpha,Mid,Zeta" } };

    // Trace: column 4 orders by manufacturer (Acme, Beta, Zorn), giving Zeta,Mid,Alpha; column 1
    // then sorts the names ascending, and a second click reverses them; the click on column 5
    // leaves Zeta,Mid,Alpha and does not take the sort from column 1, since the next click on
    // column 1 turns the order back to Alpha,Mid,Zeta.
    auto& header = component->getTableListBox().getHeader();

    for (const auto& c : cases)
    {
        // true asks for the index among the visible columns, which is the index getColumnPosition
        // takes.
        const auto index = header.getIndexOfColumnId (c.column, true);
        hosttest::clickAt (header, header.getColumnPosition (index).getCentre());
        qwtest::runMessageLoopFor (50);
        EXPECT_EQ (rows(), c.order) << "column " << c.column;
    }
}

TEST_F (PluginManagerTest, ChoosingTheHomeFolderWarnsWithItsPath)
{
    open();
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // Choosing the home folder as the only scan folder is expected to raise an alert before
    // anything is scanned.
    startVst3Scan (juce::FileSearchPath (home.getFullPathName()));

    // Index 0 of the modal stack is the topmost modal, here the warning shown over the folder
    // window.
    auto* warning = dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
    ASSERT_NE (warning, nullptr);
    EXPECT_EQ (warning->getName(), "Plugin Scanning");
    // Only the tail of the message is compared: the question with the full path in quotes.
    EXPECT_TRUE (warning->getDescription().endsWith ("\nAre you sure you want to scan the folder \"" + home.getFullPathName() + "\"?"))
        << warning->getDescription();

    // Cancelling the warning scans nothing.
    warning->exitModalState (0);
    // The timeout is short because, with the warning refused, no scan should run and the manager
    // must stop scanning almost at once.
    EXPECT_TRUE (waitForScanEnd (2000));
    EXPECT_EQ (list.getNumTypes(), 0);
}

TEST_F (PluginManagerTest, PluginsThatCrashOrHangWhileScannedBecomeFailedRows)
{
    // The out-of-process scanner is installed on the list before the manager is opened over it.
    installOutOfProcessScanner();
    open();
    // The gain bundle's parent is the test VST3 folder, so every test bundle there is scanned,
    // including the crashing and hanging ones.
    startVst3Scan (juce::FileSearchPath (testVst3 ("QuenwaveTestGain").getParentDirectory().getFullPathName()));
    ASSERT_TRUE (waitForScanEnd());

    juce::StringArray names;

    for (const auto& type : list.getTypes())
        names.add (type.name);

    names.sort (false);
    // Three plug-ins load, the crashing and hanging bundles end up as failed rows, no report
    // fires, and the pedal is left empty.
    EXPECT_EQ (names.joinIntoString (","), "Quenwave Test Crash On Play,Quenwave Test Gain,Quenwave Test Latency");
    EXPECT_EQ (failedFileNames().joinIntoString (","), "QuenwaveTestCrash.vst3,QuenwaveTestHang.vst3");
    EXPECT_TRUE (rows().contains (testVst3 ("QuenwaveTestHang").getFullPathName() + "|" + PluginManagerComponent::failedRowText));
    EXPECT_TRUE (reported.isEmpty());
    EXPECT_EQ (pedal.loadFileAsString().trim(), "");
}

TEST_F (PluginManagerTest, CancellingKeepsWhatWasFound)
{
    // The scan goes through the folders from the last: the gain first, then the hanging one.
    for (const auto* bundle : { "QuenwaveTestHang", "QuenwaveTestGain" })
    {
        // Each bundle is linked into a subfolder of its own, so the scan order follows the folder
        // list rather than the bundle names.
        const auto sub = folder.getChildFile (bundle);
        sub.createDirectory();
        testVst3 (bundle).createSymbolicLink (sub.getChildFile (testVst3 (bundle).getFileName()), true);
    }

    installOutOfProcessScanner();
    open();
    // The two folders are joined with ';'; the test relies on the later gain folder being scanned
    // before the hanging one.
    startVst3Scan (juce::FileSearchPath (folder.getChildFile ("QuenwaveTestHang").getFullPathName() + ";" + folder.getChildFile ("QuenwaveTestGain").getFullPathName()));

    // The progress window names the plug-in being scanned by its file, without folder or extension.
    const auto namesTheHang = [this]
    { return component->getProgressWindow()->getDescription().endsWith ("Testing:\n\nQuenwaveTestHang"); };
    // Once the progress text names the hanging bundle, the gain has already been scanned, so
    // cancelling at this point tests what survives the cancel.
    ASSERT_TRUE (qwtest::runMessageLoopUntil (namesTheHang, 30000)) << component->getProgressWindow()->getDescription();
    component->getProgressWindow()->triggerButtonClick ("Cancel");
    // Three seconds is less than the scanner's 6000 ms timeout, so the scan has to end because of
    // the cancel rather than by waiting out the hang.
    ASSERT_TRUE (waitForScanEnd (3000));

    ASSERT_EQ (list.getNumTypes(), 1);
    EXPECT_EQ (list.getTypes()[0].name, "Quenwave Test Gain");
    // Not the hanging plug-in's fault: it is not reported, and the next scan tries it again.
    EXPECT_TRUE (list.getBlacklistedFiles().isEmpty());
    EXPECT_TRUE (reported.isEmpty()) << reported.joinIntoString (", ");
}

TEST_F (PluginManagerTest, ScanningEveryFormatTakesThemInTurnAndReportsTheFailuresOnce)
{
    // Scanned in this process: the gain, and a bundle without a plug-in that fails to load.
    testVst3 ("QuenwaveTestGain").createSymbolicLink (folder.getChildFile ("QuenwaveTestGain.vst3"), true);
    // An empty directory with the bundle extension: a scan finds it as a candidate, yet there is
    // no plug-in in it.
    folder.getChildFile ("Broken.vst3").createDirectory();

    open();
    // Reports are counted so the test can show that the failure list arrives only once, after
    // every format has been scanned, not once per format.
    int reports = 0;
    component->onScanReport = [&] (const juce::StringArray& names)
    {
        ++reports;
        reported = names;
    };

    // The stub has no folders and scans at once; then the VST3 scan asks for its folders.
    component->scanForAllFormats();
    // Once the folder window is modal, the stub's folderless scan has finished and the VST3 format
    // is next.
    ASSERT_TRUE (qwtest::runMessageLoopUntil ([this]
                                              { return component->getFolderWindow()->isCurrentlyModal(); },
                                              30000));
    EXPECT_EQ (rows(), "Alpha,Mid,Zeta");
    // The run as a whole is still scanning and nothing has been reported yet: the report waits for
    // the last format.
    EXPECT_TRUE (component->isScanning());
    EXPECT_EQ (reports, 0);

    // The folder holds the linked gain bundle and Broken.vst3.
    component->getFolderList()->setPath (juce::FileSearchPath (folder.getFolder().getFullPathName()));
    component->getFolderWindow()->triggerButtonClick ("Scan");
    ASSERT_TRUE (waitForScanEnd());

    juce::StringArray names;

    for (const auto& type : list.getTypes())
        names.add (type.name);

    names.sort (false);
    EXPECT_EQ (names.joinIntoString (","), "Alpha,Mid,Quenwave Test Gain,Zeta");
    // There is one report, and it names only the empty bundle.
    EXPECT_EQ (reports, 1);
    EXPECT_EQ (reported.joinIntoString (","), "Broken.vst3");
}

/** The manager in the host view's bottom panel, over the world's plug-ins and an active rack. */
class PluginManagerInHostTest : public RackFixture
{
protected:
    void SetUp() override
    {
        RackFixture::SetUp();

        // The skip comes after the base fixture's SetUp, and TearDown still runs after a skip in
        // SetUp, so the rack is torn down either way.
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display";

        view = std::make_unique<PluginHostView> (*controller);
        view->addToDesktop (0);
        view->setVisible (true);
    }

    void TearDown() override
    {
        // The view is built on the controller, so it goes before the base fixture's teardown.
        view.reset();
        RackFixture::TearDown();
    }

    std::unique_ptr<PluginHostView> view;
};

TEST_F (PluginManagerInHostTest, DoubleClickingAPluginAppendsItToTheRack)
{
    // The rack already holds one effect and the test gain is added to the available plug-ins, so
    // the test expects the manager's row 0 to be the gain and the append to make it effect 1.
    insertMda ("Delay");
    world->getPlugins().availablePlugins().addType (describe ("VST3", testGainFile()));
    auto* manager = dynamic_cast<PluginManagerComponent*> (&view->getPluginManagerPanel().getManager());
    ASSERT_NE (manager, nullptr);
    qwtest::runMessageLoopFor (50);

    // The double click appends rather than inserts: the gain lands after the existing effect.
    hosttest::doubleClickRow (manager->getTableListBox(), 0);
    qwtest::runMessageLoopFor (50);

    ASSERT_EQ (rack().getNumEffects(), 2);
    EXPECT_EQ (rack().getEffectsNode (1)->getProcessor()->getName(), "Quenwave Test Gain");
}
