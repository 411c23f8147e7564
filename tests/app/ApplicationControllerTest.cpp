/*
 * Exercises the application controller through the fixture's helpers. Build makes the controller
 * without a run, while start and stop bracket a full launch and shutdown over a settings file.
 * Values written with storeXml or into propertiesFile before start are what the controller loads,
 * and storedXml reads back what stop wrote. The tests cover: merging the stored last project,
 * recovering from damaged settings files, keeping drivers out of stored projects, choosing the
 * current driver from a stored identifier, and the command table with its handling.
 */
#include "AppFixture.h"
#include "app/CommandManager.h"
#include "app/Commands.h"
#include "app/DevicesController.h"
#include "app/EngineController.h"
#include "app/Settings.h"
#include "model/Tags.h"

#include <iterator>

namespace
{
// Appends a fresh driver tree carrying the uuid text to the project's drivers child and returns
// that tree. Tests can then compare it by identity with what the controller later reports. The
// tests rely on the append reaching the controller's own project.
juce::ValueTree addDriver (Project project, const juce::Uuid& uuid)
{
    Driver driver;
    driver.node().setProperty (Tags::uuid, uuid.toString(), nullptr);
    project.getDriversValueTree().appendChild (driver.node(), nullptr);
    return driver.node();
}

// Types are listed in child order, so a comparison checks both which children exist and their
// sequence.
juce::StringArray childTypes (const juce::ValueTree& tree)
{
    juce::StringArray types;
    for (const auto& child : tree)
        types.add (child.getType().toString());
    return types;
}
} // namespace

using ApplicationControllerTest = AppFixture;

// The second initialize must keep the command manager, the engine controller and the project node
// from the build. Comparing pointers and tree identity detects any rebuild.
TEST_F (ApplicationControllerTest, InitializeBuildsOnceAndCreatesTheDataFolders)
{
    build();
    auto* commands = controller->getCommandManager();
    auto* engine = controller->getEngineController();
    const auto project = controller->getCurrentProject().node();

    controller->initialize();
    EXPECT_EQ (commands, controller->getCommandManager());
    EXPECT_EQ (engine, controller->getEngineController());
    EXPECT_EQ (project, controller->getCurrentProject().node());
    // Three child controllers exist after one build, and the repeated initialize must add none.
    EXPECT_EQ (3, controller->getNumChildren());

    // The paths are relative to the fixture's folder, which the controller uses as its home for
    // data folders.
    for (auto* path : { "Music/Quenwave", "Music/Quenwave/Projects", "Music/Quenwave/Snapshots/Global" })
        EXPECT_TRUE (folder.getChildFile (path).isDirectory()) << path;
}

TEST_F (ApplicationControllerTest, LastProjectIsMergedChildByChild)
{
    struct Case
    {
        const char* stored;
        juce::StringArray expectedTypes;
    };

    // Each stored project is merged into the default one. Default children come first in their own
    // order, and extra stored children follow. The stored root's tag name does not matter, as the
    // third case with a different root shows.
    const Case cases[] = {
        { "<cpanel extra=\"1\"><plugins/></cpanel>", { "drivers", "engine", "snapshots", "cues", "plugins" } },
        { "<cpanel><snapshots marked=\"yes\"/></cpanel>", { "drivers", "engine", "snapshots", "cues" } },
        { "<somethingElse><drivers/><engine/><snapshots/><cues/><snapshot/></somethingElse>",
          { "drivers", "engine", "snapshots", "cues", "snapshot" } },
    };

    for (const auto& c : cases)
    {
        storeXml ("lastProject", c.stored);
        start();
        const auto project = controller->getCurrentProject().node();
        EXPECT_EQ (c.expectedTypes, childTypes (project)) << c.stored;
        // Each case ends its run so that the next start reads the newly stored value.
        stop();
    }

    storeXml ("lastProject", "<cpanel extra=\"1\"><snapshots marked=\"yes\"/></cpanel>");
    start();
    const auto project = controller->getCurrentProject().node();
    // Attributes of the stored root and of a stored child both survive the merge. Child 2 is
    // snapshots in the default order.
    EXPECT_EQ (juce::String ("1"), project["extra"].toString());
    EXPECT_EQ (juce::String ("yes"), project.getChild (2)["marked"].toString());
}

TEST_F (ApplicationControllerTest, StoredDriversAreReplacedByLiveOnes)
{
    storeXml ("lastProject", "<cpanel><drivers><driver uuid=\"0123\"/></drivers></cpanel>");
    start();
    // A stored driver is dropped at start, which leaves the drivers child empty for the interfaces
    // that attach during the run.
    EXPECT_EQ (0, controller->getCurrentProject().getDriversValueTree().getNumChildren());
}

TEST_F (ApplicationControllerTest, DamagedPropertiesStartFreshAndTheNextExitWritesAGoodFile)
{
    // A fixed seed makes the noise identical on every run, so a failure can be reproduced.
    juce::Random random (42);
    juce::MemoryBlock noise (4096);
    random.fillBitsRandomly (noise.getData(), noise.getSize());

    // Random bytes, a last project cut short, a file cut short, a file that ends inside a
    // multi-byte character (the framework's reader ran past the end of such a file), and one the
    // framework's reader never returned from; then text before an element in a stored value
    // (the framework's reader went through a null pointer writing such a value again), as an
    // element and as text, which the framework parses when it writes the file: a device state
    // the device manager hands back at exit, and a key nobody reads; and a value kept as text
    // whose XML the framework's parser never returns from.
    const std::string damaged[] = {
        std::string (static_cast<const char*> (noise.getData()), noise.getSize()),
        "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"lastProject\" val=\"&lt;cpanel&gt;&lt;drivers\"/></PROPERTIES>",
        "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"lastProject\"",
        "<\xba\xba\xed",
        "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"gui\"><?x?>text</VALUE></PROPERTIES>",
        "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"lastProject\"><cpanel>\"<drivers><driver/></drivers></cpanel></VALUE></PROPERTIES>",
        "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"lastProject\"><cpanel>\"<drivers sampleRate=\"44100\" serialNumber=\"0123456789\" "
        "streamingMillis=\"23\" bufferSize=\"1024\"/></cpanel></VALUE></PROPERTIES>",
        "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"deviceManagerState\" val=\"&lt;DEVICESETUP deviceType=&quot;ALSA&quot; "
        "audioOutputDeviceName=&quot;Nowhere&quot;&gt;text&lt;inputs&gt;&lt;channel/&gt;&lt;/inputs&gt;&lt;/DEVICESETUP&gt;\"/></PROPERTIES>",
        "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"unknown\" val=\"&lt;a&gt;text&lt;b&gt;&lt;c/&gt;&lt;/b&gt;&lt;/a&gt;\"/></PROPERTIES>",
        "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"unknown\" val=\"&lt;a&gt;&lt;?x?&gt;text&lt;/a&gt;\"/></PROPERTIES>",
    };

    for (const auto& content : damaged)
    {
        // The file is overwritten before each start, so every case begins from its own bytes only.
        propertiesFile().replaceWithData (content.data(), content.size());
        start();
        // A damaged file must yield a project equivalent to a fresh default one.
        EXPECT_TRUE (controller->getCurrentProject().node().isEquivalentTo (Project().node()));
        // A recovered start must not switch effects processing on.
        EXPECT_FALSE (controller->getEngineController()->isEffectsProcessingEnabled());
        stop();

        // This is read after stop, which shows that shutdown replaced the damaged content with a
        // readable lastProject whose root is cpanel.
        const auto lastProject = storedXml ("lastProject");
        ASSERT_NE (nullptr, lastProject);
        EXPECT_TRUE (lastProject->hasTagName ("cpanel"));
    }
}

TEST_F (ApplicationControllerTest, ADamagedPerUserFileIsSetAsideLikeTheAllUsersOne)
{
    // A relative folder: the framework puts it below /var for all users and below the (test's
    // throw-away) home folder for one, and reads both files.
    auto options = Settings::defaultOptions();
    // A unique top folder keeps runs apart and lets the cleanup below delete only this test's
    // folders.
    const auto top = "QuenwaveTest-" + juce::Uuid().toString();
    options.folderName = top + "/Quenwave";
    auto perUser = options;
    perUser.commonToAllUsers = false;
    const auto userFile = perUser.getDefaultFile();
    // The two files must differ, or the per-user case would only test the shared file again.
    ASSERT_NE (userFile, options.getDefaultFile());
    ASSERT_TRUE (userFile.getParentDirectory().createDirectory());

    // It ends inside a multi-byte character: the framework's reader runs past its end.
    const char damaged[] = "<\xba\xba\xed";
    // sizeof counts the array's terminating zero, so one is subtracted to write just the given
    // bytes.
    ASSERT_TRUE (userFile.replaceWithData (damaged, sizeof (damaged) - 1));

    {
        Settings settings (options);
        // Settings must still give a usable per-user file despite the damage, and a value written
        // to it must read back.
        ASSERT_NE (settings.getUserSettings(), nullptr);
        settings.setCheckForUpdates (true);
        EXPECT_TRUE (settings.checkForUpdates());
    }

    // The damaged file is kept beside the new one under a .damaged name rather than lost.
    EXPECT_TRUE (userFile.getSiblingFile ("Quenwave.conf.damaged").existsAsFile());

    // Only a folder two levels above a file whose name equals the unique top is removed, so a path
    // that resolved elsewhere is left alone.
    for (const auto& file : { userFile, options.getDefaultFile() })
        if (const auto folder = file.getParentDirectory().getParentDirectory(); folder.getFileName() == top)
            folder.deleteRecursively();
}

TEST_F (ApplicationControllerTest, ShutdownStoresTheProjectWithoutDrivers)
{
    start();
    const juce::Uuid uuid;
    addDriver (controller->getCurrentProject(), uuid);
    // One snapshot is added so the stored project can be shown to keep children other than
    // drivers.
    controller->getCurrentProject().node().getChildWithName (Tags::snapshots).appendChild (juce::ValueTree (Tags::snapshot), nullptr);
    stop();

    const auto lastProject = storedXml ("lastProject");
    ASSERT_NE (nullptr, lastProject);
    const auto tree = juce::ValueTree::fromXml (*lastProject);
    // The stored drivers child is empty even though a driver was live, while the added snapshot
    // was written.
    EXPECT_EQ (0, tree.getChildWithName (Tags::drivers).getNumChildren());
    EXPECT_EQ (1, tree.getChildWithName (Tags::snapshots).getNumChildren());

    juce::PropertiesFile file (propertiesFile(), settingsOptions());
    // The default of true would be returned only if the key were missing, so false shows that stop
    // wrote the rack window state. The gui key must hold XML.
    EXPECT_FALSE (file.getBoolValue ("rackWindowVisible", true));
    EXPECT_NE (nullptr, file.getXmlValue ("gui"));
}

TEST_F (ApplicationControllerTest, CurrentDriverFollowsTheStoredIdentifier)
{
    start();
    // Two uuids let a fallback be told apart from a match.
    const juce::Uuid first, second;
    const auto firstTree = addDriver (controller->getCurrentProject(), first);
    const auto secondTree = addDriver (controller->getCurrentProject(), second);

    world->getSettings().setCurrentDevice (second);
    // The stored identifier selects the matching driver even when it is not the first.
    EXPECT_EQ (secondTree, controller->getCurrentDriver().node());

    world->getSettings().setCurrentDevice (juce::Uuid());
    // A null identifier matches no driver, so the first driver is taken.
    EXPECT_EQ (firstTree, controller->getCurrentDriver().node());

    // With no drivers left, getCurrentDriver still returns a driver, but it is detached with no
    // parent, and the current device has no name.
    controller->getCurrentProject().getDriversValueTree().removeAllChildren (nullptr);
    const auto detached = controller->getCurrentDriver();
    EXPECT_FALSE (detached.node().getParent().isValid());
    EXPECT_TRUE (controller->getCurrentDevice().getName().isEmpty());
}

TEST_F (ApplicationControllerTest, SelectDriverStoresTheNewOneOnly)
{
    start();
    const juce::Uuid uuid;
    const Driver driver (addDriver (controller->getCurrentProject(), uuid), false);

    controller->selectDriver (driver);
    // Selecting a driver stores its uuid as the current device.
    EXPECT_EQ (uuid, world->getSettings().getCurrentDevice());

    // Selecting it again changes nothing, even when the stored text is written differently.
    world->getPropertiesFile()->setValue ("currentDevice", uuid.toString());
    controller->selectDriver (driver);
    EXPECT_EQ (uuid.toString(), world->getPropertiesFile()->getValue ("currentDevice"));
}

TEST_F (ApplicationControllerTest, UpdateProjectSharesTheGivenTreeAndReactivates)
{
    start();
    Project replacement;
    addDriver (replacement, juce::Uuid());
    controller->updateProject (replacement);

    // The controller adopts the given tree itself, so both wrappers show the same node.
    // Reactivation then empties its drivers child.
    EXPECT_EQ (replacement.node(), controller->getCurrentProject().node());
    EXPECT_EQ (0, replacement.getDriversValueTree().getNumChildren()) << "drivers are the live interfaces'";
}

TEST_F (ApplicationControllerTest, CurrentDeviceIdentifier)
{
    build();
    auto& settings = world->getSettings();
    const juce::Uuid uuid;
    settings.setCurrentDevice (uuid);
    // The identifier is stored in dashed form, and it reads back as the same uuid.
    EXPECT_EQ (uuid.toDashedString(), world->getPropertiesFile()->getValue ("currentDevice"));
    EXPECT_EQ (uuid, settings.getCurrentDevice());

    world->getPropertiesFile()->setValue ("currentDevice", "");
    // Empty text reads as a null uuid.
    EXPECT_TRUE (settings.getCurrentDevice().isNull());

    world->getPropertiesFile()->setValue ("currentDevice", "zz0123456789abcdef0123456789abcdefzz");
    // The non-hex characters around the 32 digits are ignored, so the result equals the uuid of
    // those digits alone.
    EXPECT_EQ (juce::Uuid ("0123456789abcdef0123456789abcdef"), settings.getCurrentDevice());

    // Update checks are off until they are set.
    EXPECT_FALSE (settings.checkForUpdates());
    settings.setCheckForUpdates (true);
    EXPECT_TRUE (settings.checkForUpdates());
}

TEST_F (ApplicationControllerTest, ChildrenTolerateDeactivationBeforeActivation)
{
    build();
    // Two deactivations without an activation must not fail, and the later shutdown must still
    // store the project.
    for (int i = 0; i < 2; ++i)
        controller->findChild<DevicesController>()->deactivate();

    stop();
    EXPECT_NE (nullptr, storedXml ("lastProject"));
}

TEST_F (ApplicationControllerTest, EveryCommandHasItsInformation)
{
    build();

    struct Expected
    {
        juce::CommandID id;
        const char* name;
        const char* description;
        const char* category;
        juce::KeyPress key;
        int flags;
    };

    // commandModifier is the platform's primary shortcut modifier, so the expected keys hold on
    // each platform.
    const auto cmd = juce::ModifierKeys::commandModifier;
    // Rows are in the order getAllCommands lists them, and flags are compared as raw numbers.
    const Expected expected[] = {
        { Commands::quit, "Quit", "Exit the application", "Application", {}, 0 },
        { Commands::showAbout, "About", "Shows the about window", "Application", {}, 0 },
        { Commands::showCueList, "Cue List", "Shows the cue list editor", "GUI", {}, 0 },
        { Commands::showGraphEditor, "Audio Graph", "Shows the visual audio graph", "GUI", {}, 0 },
        { Commands::showGlobalSnapshots, "Snapshots", "Shows the Global Snapshots Window", "GUI", {}, 0 },
        { Commands::showPluginHost, "Plugin Host", "Shows the plugin host", "Application", {}, 0 },
        { Commands::showPreferences, "Preferences", "Shows the preferences window", "Application", {}, 0 },
        { Commands::openGraphDocument, "Open Graph Document", "Opens graph from file", "Development", {}, 0 },
        { Commands::saveGraphDocument, "Save Graph Document", "Saves the current graph", "Development", {}, 0 },
        { Commands::captureGlobalSnapshot, "Capture Global Snapshot", "Captures A Global Snapshot with the Current Engine State", "Snapshots", juce::KeyPress ('g', cmd, 0), 32 },
        { Commands::newProject, "New Project", "Create a new project", "Project", juce::KeyPress ('n', cmd, 0), 32 },
        { Commands::openProject, "Open Project", "Open an existing project from disk", "Project", juce::KeyPress ('o', cmd, 0), 32 },
        { Commands::saveProject, "Save Project", "Save the project to disk", "Project", juce::KeyPress ('s', cmd, 0), 32 },
        { Commands::saveProjectAs, "Save as...", "Save the project as a different file", "Project", juce::KeyPress ('s', cmd | juce::ModifierKeys::shiftModifier, 0), 32 },
        { Commands::showHostInputPatches, "Plugins Input Patches", "Shows the input patches tab in the plugin host", "PatchBay", {}, 32 },
        { Commands::showHostOutputPatches, "Plugins Output Patches", "", "PatchBay", {}, 32 },
        { Commands::showHostUnitPatches, "Plugins Unit Patches", "", "PatchBay", {}, 32 },
    };

    juce::Array<juce::CommandID> commands;
    controller->getAllCommands (commands);
    // This is an assert because the loop indexes expected by the command count and would read past
    // its end if the counts differed.
    ASSERT_EQ ((int) std::size (expected), commands.size());

    for (int i = 0; i < commands.size(); ++i)
    {
        const auto& e = expected[i];
        SCOPED_TRACE (e.name);
        EXPECT_EQ (e.id, commands[i]) << "listed in order";

        juce::ApplicationCommandInfo info (e.id);
        controller->getCommandInfo (e.id, info);
        EXPECT_EQ (juce::String (e.name), info.shortName);
        EXPECT_EQ (juce::String (e.description), info.description);
        EXPECT_EQ (juce::String (e.category), info.categoryName);
        EXPECT_EQ (e.flags, info.flags);

        // An invalid default KeyPress marks a command without a shortcut, and such a command must
        // have no default keys at all.
        if (e.key.isValid())
        {
            ASSERT_EQ (1, info.defaultKeypresses.size());
            EXPECT_EQ (e.key, info.defaultKeypresses[0]);
            // The key mapping is also checked, so the shortcut is shown to be active at start and
            // not only listed.
            EXPECT_EQ (e.id, controller->getCommandManager()->getKeyMappings()->findCommandForKeyPress (e.key)) << "mapped at start";
        }
        else
        {
            EXPECT_TRUE (info.defaultKeypresses.isEmpty());
        }
    }

    // Other ids are left alone.
    juce::ApplicationCommandInfo other (0x60001);
    // An id the controller does not define must leave the info as given, including this preset
    // short name.
    other.shortName = "untouched";
    controller->getCommandInfo (0x60001, other);
    EXPECT_EQ (juce::String ("untouched"), other.shortName);
}

TEST_F (ApplicationControllerTest, PerformTakesWhatItHandlesAndLeavesAboutToTheApplication)
{
    build();
    const auto perform = [this] (juce::CommandID id)
    { return controller->perform (juce::ApplicationCommandTarget::InvocationInfo (id)); };

    // Returning false lets the framework pass About on to the application. An unknown id is
    // refused in the same way.
    EXPECT_FALSE (perform (Commands::showAbout));
    EXPECT_FALSE (perform (0x60001));

    // Every command of the program is taken, so the framework does not pass it on: the window
    // commands do nothing until their windows exist, and the project and graph-document
    // commands ask nothing without a window (open picks no file, new keeps unsaved changes,
    // save has no file yet). The capture needs nobody to ask.
    for (const auto id : { Commands::showCueList, Commands::showGlobalSnapshots, Commands::showGraphEditor, Commands::showPreferences,
                           Commands::openGraphDocument, Commands::saveGraphDocument,
                           Commands::newProject, Commands::openProject, Commands::saveProject, Commands::saveProjectAs,
                           Commands::showHostInputPatches, Commands::showHostOutputPatches, Commands::showHostUnitPatches,
                           Commands::captureGlobalSnapshot })
        EXPECT_TRUE (perform (id)) << id;

    // None of the commands above may open a window in a run without a user interface.
    EXPECT_EQ (0, controller->getWindowManager()->getNumWindows());
    const auto snapshots = controller->getCurrentProject().node().getChildWithName (Tags::snapshots);
    ASSERT_EQ (1, snapshots.getNumChildren());
    // The capture added exactly one snapshot, whose type text is global.
    EXPECT_EQ (juce::String ("global"), snapshots.getChild (0)["type"].toString());
    EXPECT_FALSE (snapshots.getChild (0).getChildWithName (Tags::rackWindow).isValid()) << "no host window, no layout";

    // Processing stays off through all the commands above. Showing the plugin host is what
    // activates the engine and turns effects processing on.
    EXPECT_FALSE (controller->getEngineController()->isEffectsProcessingEnabled());
    EXPECT_TRUE (controller->getCommandManager()->invokeDirectly (Commands::showPluginHost, false));
    EXPECT_TRUE (controller->getEngineController()->isActive());
    EXPECT_TRUE (controller->getEngineController()->isEffectsProcessingEnabled());
}

TEST_F (ApplicationControllerTest, QuitIsTheApplicationsQuitRequest)
{
    build();

    // The framework's application object, as far as the quit request goes.
    struct RecordingApplication : juce::JUCEApplication
    {
        const juce::String getApplicationName() override { return "test"; }
        const juce::String getApplicationVersion() override { return "0"; }
        void initialise (const juce::String&) override {}
        void shutdown() override {}
        void systemRequestedQuit() override { ++requests; }
        int requests = 0;
    } application;

    // Passing false to invokeDirectly runs the command synchronously, so the count can be checked
    // right after.
    EXPECT_TRUE (controller->getCommandManager()->invokeDirectly (Commands::quit, false));
    EXPECT_EQ (1, application.requests);
}
