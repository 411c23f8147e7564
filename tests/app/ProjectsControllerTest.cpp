/*
 * Exercises the projects controller through a rack fixture whose controller is started in SetUp,
 * reaching its ProjectsController child, that child's document and the current project tree. The
 * tests save and reopen files, then read the written XML back with DataModel::parseXmlFile. They
 * check that a save writes a cpanel root with one global snapshot, that opening restores both the
 * tree and the rack, and that an invalid file leaves everything as it was. Other tests cover which
 * tree edits mark the document changed, the error text of failed saves, commands run without
 * windows, and the folder the file dialogs start in.
 */
#include "RackTestSupport.h"
#include "app/Commands.h"
#include "app/ProjectsController.h"
#include "model/CueSlugs.h"
#include "model/DataModel.h"
#include "model/Project.h"
#include "model/Slugs.h"
#include "model/Tags.h"

// Fixture that replaces the controller's plugin-host-window reset hook with a counter, so tests
// can tell whether a project change reset an open host window.
class ProjectsControllerTest : public RackFixture
{
protected:
    void SetUp() override
    {
        RackFixture::SetUp();
        // The hook is installed only after run(), so hostWindowResets counts only resets that
        // happen after start-up.
        controller->run();
        controller->resetPluginHostWindow = [this] (WindowManager::Window&)
        { ++hostWindowResets; };
        rack().setEffectsProcessingEnabled (true);
    }

    // Dereferences the found child without a check: every test relies on the controller having a
    // ProjectsController after run().
    ProjectsController& projects() const { return *controller->findChild<ProjectsController>(); }
    ProjectDocument& document() const { return projects().getDocument(); }
    // ValueTree equality compares identity, not content, so tests that compare project() with an
    // earlier value are asking whether the controller switched to a different tree object.
    juce::ValueTree project() const { return controller->getCurrentProject().node(); }

    // Wraps the command id in an InvocationInfo and returns the controller's answer to whether it
    // handled the command.
    bool perform (juce::CommandID command) const
    {
        return controller->perform (juce::ApplicationCommandTarget::InvocationInfo (command));
    }

    // Incremented only by the hook installed in SetUp.
    int hostWindowResets = 0;
};

TEST_F (ProjectsControllerTest, SavingTwiceWritesOneSnapshotInTheSamePlace)
{
    ASSERT_NE (insertTestGain(), nullptr);
    project().getChildWithName (CueSlugs::cues).appendChild (juce::ValueTree ("cue"), nullptr);
    const auto file = folder.getChildFile ("Projects/live.xml");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());

    int index = -1;

    // The second round saves over the first file; it must still find exactly one snapshot, at the
    // same child index, so a repeated save replaces the snapshot rather than adding another.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_EQ (projects().saveProjectAs (file, false), juce::FileBasedDocument::savedOk);
        EXPECT_FALSE (document().hasChangedSinceSaved());

        const auto xml = DataModel::parseXmlFile (file);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getTagName(), "cpanel");
        const auto saved = juce::ValueTree::fromXml (*xml);

        int snapshots = 0;
        for (const auto& child : saved)
            snapshots += child.hasType (Tags::snapshot) ? 1 : 0;

        EXPECT_EQ (snapshots, 1);
        const auto snapshot = saved.getChildWithName (Tags::snapshot);
        EXPECT_EQ (snapshot["type"].toString(), "global");
        // The snapshot's graph holds one node entry for each node in the live graph.
        EXPECT_EQ (snapshot.getChildWithName (Vornel::Slugs::graph).getChildWithName ("nodes").getNumChildren(), graph().getNumNodes());
        EXPECT_EQ (saved.getChildWithName (CueSlugs::cues).getNumChildren(), 1);

        // Round 0 records where the snapshot sits, and round 1 compares against that.
        if (round == 0)
            index = saved.indexOf (snapshot);
        else
            EXPECT_EQ (saved.indexOf (snapshot), index);
    }

    EXPECT_EQ (projects().getFile(), file);
}

TEST_F (ProjectsControllerTest, TheHostWindowsLayoutIsSavedWithTheProject)
{
    // HostWindow is a real window, so without a display the test cannot run.
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    // presentWindow takes ownership of the new window and returns it as the base type; the cast
    // relies on that being the HostWindow just created.
    auto* host = static_cast<HostWindow*> (controller->getWindowManager()->presentWindow (std::unique_ptr<WindowManager::Window> (std::make_unique<HostWindow>()),
                                                                                          WindowManager::pluginHostWindow));
    // This value must come back as the panel property of the snapshot's rackWindow layout.
    host->panel = 4;
    const auto file = folder.getChildFile ("with-window.xml");
    ASSERT_EQ (projects().saveProjectAs (file, false), juce::FileBasedDocument::savedOk);

    const auto xml = DataModel::parseXmlFile (file);
    ASSERT_NE (xml, nullptr);
    const auto layout = juce::ValueTree::fromXml (*xml).getChildWithName (Tags::snapshot).getChildWithName (Tags::rackWindow);
    EXPECT_EQ ((int) layout["panel"], 4);

    // A new project gives the open host window its default view.
    projects().newProject();
    EXPECT_EQ (hostWindowResets, 1);
    // Closes the presented window so it does not outlive the test.
    controller->getWindowManager()->closeAll();
}

TEST_F (ProjectsControllerTest, OpeningAProjectBringsBackItsTreeAndItsRack)
{
    const auto effect = insertTestGain();
    ASSERT_NE (effect, nullptr);
    effect->setGain (0.25f);
    project().setProperty ("note", "saved", nullptr);
    const auto file = folder.getChildFile ("rack.xml");
    ASSERT_EQ (projects().saveProjectAs (file, false), juce::FileBasedDocument::savedOk);

    projects().newProject();
    ASSERT_EQ (rack().getNumEffects(), 0);
    ASSERT_FALSE (project().hasProperty ("note"));

    // editorsClosed is kept by the fixture; opening a project must raise it, which shows that the
    // old rack's editors were closed.
    const auto closedBefore = editorsClosed;
    EXPECT_TRUE (projects().openProject (file, false).wasOk());
    EXPECT_EQ (project()["note"].toString(), "saved");
    ASSERT_EQ (rack().getNumEffects(), 1);
    // The rebuilt rack reuses the saved node id instead of assigning a new one.
    EXPECT_EQ (rack().getEffectsNode (0)->nodeId, effect->nodeId);
    EXPECT_FLOAT_EQ (rack().getEffectsNode (0)->getGain (0), 0.25f);
    EXPECT_GT (editorsClosed, closedBefore);
    EXPECT_FALSE (document().hasChangedSinceSaved());
    EXPECT_EQ (document().getFile(), file);
    // The document must hold the same tree object that the controller now uses, so a later save
    // writes the opened project.
    EXPECT_EQ (document().getProject().node(), project()) << "the document saves what is open";
}

TEST_F (ProjectsControllerTest, AFileThatIsNotAProjectLeavesTheCurrentOneUntouched)
{
    ASSERT_NE (insertTestGain(), nullptr);
    project().setProperty ("note", "current", nullptr);
    const auto good = folder.getChildFile ("good.xml");
    ASSERT_EQ (projects().saveProjectAs (good, false), juce::FileBasedDocument::savedOk);
    project().getChildWithName (CueSlugs::cues).appendChild (juce::ValueTree ("cue"), nullptr);
    ASSERT_TRUE (document().hasChangedSinceSaved());

    struct Case
    {
        const char* name;
        const char* content;
    };

    // Each case's file name says what is wrong with its content; every one must fail with the same
    // message, ending in that file name.
    const Case cases[] = {
        { "snapshot.xml", "<snapshot type=\"global\"><graph><nodes/><arcs/></graph></snapshot>" },
        { "upper.xml", "<CPANEL><drivers/></CPANEL>" },
        { "text.xml", "just some words" },
        { "cut.xml", "<cpanel><drivers>" },
        { "instruction.xml", "<cpanel><?pi x?>text</cpanel>" },
        { "reference.xml", "<cpanel note=\"&am" },
        { "latin1.xml", "<cpanel note=\"caf\xe9\"/>" },
    };

    // The identity, XML and node ids are taken after the unsaved cue was added, so a failed open
    // must also keep that pending change.
    const auto tree = project();
    const auto before = tree.toXmlString();
    const auto ids = nodeIds();

    for (const auto& c : cases)
    {
        const auto file = folder.getChildFile (c.name);
        ASSERT_TRUE (file.replaceWithData (c.content, strlen (c.content)));

        const auto result = projects().openProject (file, false);
        EXPECT_TRUE (result.failed()) << c.name;
        EXPECT_EQ (result.getErrorMessage(), juce::String ("Invalid project file: ") + c.name);
        EXPECT_EQ (project(), tree) << c.name;
        EXPECT_EQ (project().toXmlString(), before) << c.name;
        EXPECT_EQ (nodeIds(), ids) << c.name;
        // The document stays attached to good.xml, and its changed flag stays set.
        EXPECT_EQ (document().getFile(), good) << c.name;
        EXPECT_TRUE (document().hasChangedSinceSaved()) << c.name;
    }

    // The framework turns these away before the document reads them.
    ASSERT_TRUE (folder.getChildFile ("empty.xml").create());

    // Only failure and an unchanged tree are checked here, not the message, because these files
    // never reach the document's own parser.
    for (const auto* name : { "missing.xml", "empty.xml" })
    {
        EXPECT_TRUE (projects().openProject (folder.getChildFile (name), false).failed()) << name;
        EXPECT_EQ (project().toXmlString(), before) << name;
    }
}

TEST_F (ProjectsControllerTest, AProjectFileMissingItsPartsGetsThem)
{
    const auto file = folder.getChildFile ("bare.xml");
    ASSERT_TRUE (file.replaceWithText ("<cpanel note=\"bare\"><plugins/></cpanel>"));

    // The file has only a note and an empty plugins element; opening it adds each missing part,
    // and the existing plugins element stays.
    ASSERT_TRUE (projects().openProject (file, false).wasOk());
    EXPECT_EQ (project()["note"].toString(), "bare");

    for (const auto& type : { Tags::drivers, Tags::engine, Tags::snapshots, CueSlugs::cues, juce::Identifier ("plugins") })
        EXPECT_TRUE (project().getChildWithName (type).isValid()) << type.toString();
}

TEST_F (ProjectsControllerTest, NewProjectEmptiesTheRackAndStartsClean)
{
    const auto effect = insertTestGain();
    ASSERT_NE (effect, nullptr);
    const auto old = project();
    old.getChildWithName (CueSlugs::cues).appendChild (juce::ValueTree ("cue"), nullptr);
    ASSERT_TRUE (document().hasChangedSinceSaved());
    const auto closedBefore = editorsClosed;

    projects().newProject();

    // A new project is a different tree object, with no cues, and the rack keeps only its input
    // and output nodes.
    EXPECT_NE (project(), old);
    EXPECT_EQ (project().getChildWithName (CueSlugs::cues).getNumChildren(), 0);
    EXPECT_EQ (rack().getNumEffects(), 0);
    EXPECT_NE (graph().getAudioInputNode(), nullptr) << "the rack keeps its input and output";
    EXPECT_NE (graph().getAudioOutputNode(), nullptr);
    EXPECT_EQ (graph().getNodeForId (effect->nodeId), nullptr);
    EXPECT_GT (editorsClosed, closedBefore);
    EXPECT_FALSE (document().hasChangedSinceSaved());
    // The hook counts only resets of an open host window, and this test opened none.
    EXPECT_EQ (hostWindowResets, 0) << "no host window is open";
}

TEST_F (ProjectsControllerTest, AdditionsAndEditsMarkTheProjectChangedMetersDoNot)
{
    // A pins tree and a graph tree are placed under the engine so that edits inside them can be
    // tested; the flag is cleared before each case, so these appends do not count.
    auto pins = juce::ValueTree ("pins");
    auto pin = juce::ValueTree (Tags::pin);
    pins.appendChild (pin, nullptr);
    juce::ValueTree graphTree (Vornel::Slugs::graph);
    project().getChildWithName (Tags::engine).appendChild (graphTree, nullptr);
    project().getChildWithName (Tags::engine).appendChild (pins, nullptr);

    struct Case
    {
        const char* what;
        std::function<void()> edit;
        bool marks;
    };

    const Case cases[] = {
        { "a cue added", [&]
          { project().getChildWithName (CueSlugs::cues).appendChild (juce::ValueTree ("cue"), nullptr); },
          true },
        { "a property of the project", [&]
          { project().setProperty ("note", "x", nullptr); },
          true },
        { "a property of a graph", [&]
          { graphTree.setProperty ("x", 1, nullptr); },
          true },
        { "a meter level", [&]
          { pin.setProperty (Tags::level, 0.5, nullptr); },
          false },
        { "a child removed", [&]
          { pins.removeChild (pin, nullptr); },
          false },
        { "children reordered", [&]
          { project().moveChild (0, 1, nullptr); },
          false },
    };

    for (const auto& c : cases)
    {
        // Each case starts from a clean flag, so its result shows only what that one edit did.
        document().setChangedFlag (false);
        c.edit();
        EXPECT_EQ (document().hasChangedSinceSaved(), c.marks) << c.what;
    }

    // Replacing the project starts clean, and the old tree no longer counts.
    auto old = project();
    // After the project is replaced, edits to the old tree must no longer reach the document.
    controller->updateProject (Project());
    EXPECT_FALSE (document().hasChangedSinceSaved());
    old.setProperty ("note", "y", nullptr);
    EXPECT_FALSE (document().hasChangedSinceSaved());
}

TEST_F (ProjectsControllerTest, SavingFailuresSayWhy)
{
    struct Case
    {
        const char* what;
        bool withController;
        juce::File file;
        const char* message;
    };

    // Each case pairs a document, with or without a controller, and a target path with the exact
    // error text the save must report; the messages are compared as they stand.
    const Case cases[] = {
        { "no controller", false, folder.getChildFile ("a.xml"), "Unknkown error" },
        { "a folder in the way", true, folder.getFolder(), "Could not save to disk" },
        { "a file where its folder should be", true, folder.getChildFile ("plain.txt/b.xml"), "Could not save to disk" },
    };

    // Creates plain.txt before the loop so the third case meets a file where a folder is needed.
    ASSERT_TRUE (folder.getChildFile ("plain.txt").replaceWithText ("not a folder"));

    for (const auto& c : cases)
    {
        // The document is built directly, so a save with no controller can be tested apart from
        // the fixture's own.
        ProjectDocument doc (c.withController ? &projects() : nullptr);
        doc.setProjectTree (Project().node());
        const auto result = doc.saveDocument (c.file);
        EXPECT_TRUE (result.failed()) << c.what;
        EXPECT_EQ (result.getErrorMessage(), c.message) << c.what;
    }
}

TEST_F (ProjectsControllerTest, CommandsWithoutWindowsAskNobody)
{
    // Without windows the dialogs count as cancelled: an open picks nothing, and unsaved changes
    // keep the project.
    auto tree = project();
    tree.setProperty ("note", "unsaved", nullptr);
    // A true result means each command was handled, even though every dialog counted as cancelled.
    EXPECT_TRUE (perform (Commands::openProject));
    EXPECT_TRUE (perform (Commands::newProject));
    EXPECT_TRUE (perform (Commands::saveProjectAs));
    EXPECT_EQ (project(), tree);

    // With a file known, save writes to it without asking.
    const auto file = folder.getChildFile ("known.xml");
    ASSERT_EQ (projects().saveProjectAs (file, false), juce::FileBasedDocument::savedOk);
    tree.setProperty ("note", "second", nullptr);
    // With a file already known, saveProject writes the edited note to it without a dialog and
    // clears the changed flag.
    EXPECT_TRUE (perform (Commands::saveProject));
    EXPECT_FALSE (document().hasChangedSinceSaved());
    EXPECT_TRUE (file.loadFileAsString().contains ("second"));

    // Nothing left to save: a new project goes ahead.
    EXPECT_TRUE (perform (Commands::newProject));
    EXPECT_NE (project(), tree);
}

TEST_F (ProjectsControllerTest, DialogsStartInTheProjectsFolderAndASaveMakesTheFolderItNames)
{
    const auto projectsFolder = folder.getChildFile ("Music/Quenwave/Projects");
    // Start-up creates this folder under the fixture's folder.
    ASSERT_TRUE (projectsFolder.isDirectory()) << "start-up makes it";

    // Before any project has a file: the open dialog is given the folder, and the name the save
    // dialog offers is inside it (the framework proposes a sibling of what it was given).
    EXPECT_EQ (document().getLastDocumentOpened(), projectsFolder);
    // Given Music/Quenwave/Project, the sibling of the projects folder, the document still offers
    // Music/Quenwave/Projects/Project.xml, which lies inside that folder.
    const auto offered = document().getSuggestedSaveAsFile (document().getLastDocumentOpened().getSiblingFile ("Project"));
    EXPECT_EQ (offered, projectsFolder.getChildFile ("Project.xml"));

    // A save into a folder that is not there makes it; the dialogs then start at that project.
    const auto file = folder.getChildFile ("gigs/2027/live.xml");
    ASSERT_FALSE (file.getParentDirectory().exists());
    // The save creates the missing gigs/2027 folders before writing.
    ASSERT_EQ (projects().saveProjectAs (file, false), juce::FileBasedDocument::savedOk);
    EXPECT_NE (DataModel::parseXmlFile (file), nullptr);
    // Once saved, the dialogs start at that file.
    EXPECT_EQ (document().getLastDocumentOpened(), file);

    // Once that folder is gone, they fall back to the projects folder rather than wherever the
    // framework would.
    ASSERT_TRUE (folder.getChildFile ("gigs").deleteRecursively());
    // After the saved file's folder is deleted, the start point falls back to the projects folder
    // for both the open and the save dialogs.
    EXPECT_EQ (document().getLastDocumentOpened(), projectsFolder);
    EXPECT_EQ (document().getSuggestedSaveAsFile (projectsFolder.getSiblingFile ("Project")), projectsFolder.getChildFile ("Project.xml"));
}
