#include "AppFixture.h"
#include "app/CommandManager.h"
#include "app/Commands.h"
#include "app/DevicesController.h"
#include "app/EngineController.h"
#include "model/Tags.h"

namespace
{
    juce::ValueTree addDriver (Project project, const juce::Uuid& uuid)
    {
        Driver driver;
        driver.node().setProperty (Tags::uuid, uuid.toString(), nullptr);
        project.getDriversValueTree().appendChild (driver.node(), nullptr);
        return driver.node();
    }

    juce::StringArray childTypes (const juce::ValueTree& tree)
    {
        juce::StringArray types;
        for (const auto& child : tree)
            types.add (child.getType().toString());
        return types;
    }
} // namespace

using ApplicationControllerTest = AppFixture;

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
    EXPECT_EQ (3, controller->getNumChildren());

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
        stop();
    }

    storeXml ("lastProject", "<cpanel extra=\"1\"><snapshots marked=\"yes\"/></cpanel>");
    start();
    const auto project = controller->getCurrentProject().node();
    EXPECT_EQ (juce::String ("1"), project["extra"].toString());
    EXPECT_EQ (juce::String ("yes"), project.getChild (2)["marked"].toString());
}

TEST_F (ApplicationControllerTest, StoredDriversAreReplacedByLiveOnes)
{
    storeXml ("lastProject", "<cpanel><drivers><driver uuid=\"0123\"/></drivers></cpanel>");
    start();
    EXPECT_EQ (0, controller->getCurrentProject().getDriversValueTree().getNumChildren());
}

TEST_F (ApplicationControllerTest, DamagedPropertiesStartFreshAndTheNextExitWritesAGoodFile)
{
    juce::Random random (42);
    juce::MemoryBlock noise (4096);
    random.fillBitsRandomly (noise.getData(), noise.getSize());

    const juce::String damaged[] = {
        noise.toString(),
        "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"lastProject\" val=\"&lt;cpanel&gt;&lt;drivers\"/></PROPERTIES>",
        "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"lastProject\"",
    };

    for (const auto& content : damaged)
    {
        propertiesFile().replaceWithData (content.toRawUTF8(), content.getNumBytesAsUTF8());
        start();
        EXPECT_TRUE (controller->getCurrentProject().node().isEquivalentTo (Project().node()));
        EXPECT_FALSE (controller->getEngineController()->isEffectsProcessingEnabled());
        stop();

        const auto lastProject = storedXml ("lastProject");
        ASSERT_NE (nullptr, lastProject);
        EXPECT_TRUE (lastProject->hasTagName ("cpanel"));
    }
}

TEST_F (ApplicationControllerTest, ShutdownStoresTheProjectWithoutDrivers)
{
    start();
    const juce::Uuid uuid;
    addDriver (controller->getCurrentProject(), uuid);
    controller->getCurrentProject().node().getChildWithName (Tags::snapshots).appendChild (juce::ValueTree (Tags::snapshot), nullptr);
    stop();

    const auto lastProject = storedXml ("lastProject");
    ASSERT_NE (nullptr, lastProject);
    const auto tree = juce::ValueTree::fromXml (*lastProject);
    EXPECT_EQ (0, tree.getChildWithName (Tags::drivers).getNumChildren());
    EXPECT_EQ (1, tree.getChildWithName (Tags::snapshots).getNumChildren());

    juce::PropertiesFile file (propertiesFile(), settingsOptions());
    EXPECT_FALSE (file.getBoolValue ("rackWindowVisible", true));
    EXPECT_NE (nullptr, file.getXmlValue ("gui"));
}

TEST_F (ApplicationControllerTest, CurrentDriverFollowsTheStoredIdentifier)
{
    start();
    const juce::Uuid first, second;
    const auto firstTree = addDriver (controller->getCurrentProject(), first);
    const auto secondTree = addDriver (controller->getCurrentProject(), second);

    world->getSettings().setCurrentDevice (second);
    EXPECT_EQ (secondTree, controller->getCurrentDriver().node());

    world->getSettings().setCurrentDevice (juce::Uuid());
    EXPECT_EQ (firstTree, controller->getCurrentDriver().node());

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

    EXPECT_EQ (replacement.node(), controller->getCurrentProject().node());
    EXPECT_EQ (0, replacement.getDriversValueTree().getNumChildren()) << "drivers are the live interfaces'";
}

TEST_F (ApplicationControllerTest, CurrentDeviceIdentifier)
{
    build();
    auto& settings = world->getSettings();
    const juce::Uuid uuid;
    settings.setCurrentDevice (uuid);
    EXPECT_EQ (uuid.toDashedString(), world->getPropertiesFile()->getValue ("currentDevice"));
    EXPECT_EQ (uuid, settings.getCurrentDevice());

    world->getPropertiesFile()->setValue ("currentDevice", "");
    EXPECT_TRUE (settings.getCurrentDevice().isNull());

    world->getPropertiesFile()->setValue ("currentDevice", "zz0123456789abcdef0123456789abcdefzz");
    EXPECT_EQ (juce::Uuid ("0123456789abcdef0123456789abcdef"), settings.getCurrentDevice());

    EXPECT_FALSE (settings.checkForUpdates());
    settings.setCheckForUpdates (true);
    EXPECT_TRUE (settings.checkForUpdates());
}

TEST_F (ApplicationControllerTest, ChildrenTolerateDeactivationBeforeActivation)
{
    build();
    for (int i = 0; i < 2; ++i)
        controller->findChild<DevicesController>()->deactivate();

    stop();
    EXPECT_NE (nullptr, storedXml ("lastProject"));
}

TEST_F (ApplicationControllerTest, CommandsHaveInformationAndAboutIsLeftToTheApplication)
{
    build();
    juce::Array<juce::CommandID> commands;
    controller->getAllCommands (commands);
    ASSERT_EQ (17, commands.size());
    EXPECT_EQ (Commands::quit, commands.getFirst());

    for (const auto id : commands)
    {
        juce::ApplicationCommandInfo info (id);
        controller->getCommandInfo (id, info);
        EXPECT_TRUE (info.shortName.isNotEmpty()) << id;
        EXPECT_TRUE (info.categoryName.isNotEmpty()) << id;
    }

    juce::ApplicationCommandInfo save (Commands::saveProjectAs);
    controller->getCommandInfo (Commands::saveProjectAs, save);
    ASSERT_EQ (1, save.defaultKeypresses.size());
    EXPECT_EQ (juce::KeyPress ('s', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0), save.defaultKeypresses[0]);
    EXPECT_EQ (32, save.flags);

    EXPECT_FALSE (controller->perform (juce::ApplicationCommandTarget::InvocationInfo (Commands::showAbout)));
    EXPECT_TRUE (controller->perform (juce::ApplicationCommandTarget::InvocationInfo (Commands::showHostOutputPatches)));

    EXPECT_FALSE (controller->getEngineController()->isEffectsProcessingEnabled());
    EXPECT_TRUE (controller->getCommandManager()->invokeDirectly (Commands::showPluginHost, false));
    EXPECT_TRUE (controller->getEngineController()->isActive());
    EXPECT_TRUE (controller->getEngineController()->isEffectsProcessingEnabled());
}
