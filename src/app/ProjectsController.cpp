/*
 * Runs the project commands against one ProjectDocument. Before each load or save, prepareDocument
 * points the document at the controller's own project tree, and a successful load's tree is copied
 * back into that project before the owner hears of it. Between activate and deactivate (and until
 * destruction), the controller listens to the current project's tree so that edits mark the
 * document as changed. Every step that would show a dialog runs only when the owner is
 * interactive.
 */
#include "app/ProjectsController.h"
#include "app/ApplicationController.h"
#include "app/Commands.h"
#include "app/EngineController.h"
#include "model/Slugs.h"

ProjectsController::ProjectsController (ApplicationController& o)
    : BaseController (o)
    , project (o.getCurrentProject())
    , document (std::make_unique<ProjectDocument> (this))
{
}

ProjectsController::~ProjectsController()
{
    watched.removeListener (this);
}

void ProjectsController::takeCurrentProject()
{
    project = getOwner().getCurrentProject();
    // The listener is attached to this node, so later calls remove it from the same tree it was
    // added to.
    watched = project.node();
}

void ProjectsController::initialize()
{
    takeCurrentProject();
}

void ProjectsController::activate()
{
    // Removed before watched is reassigned, so the listener leaves the old project's tree rather
    // than staying on it.
    watched.removeListener (this);
    takeCurrentProject();
    document->setProjectTree (project.node());
    // Handing the tree to the document is not an edit, so the document starts out unchanged.
    document->setChangedFlag (false);
    watched.addListener (this);
}

void ProjectsController::deactivate()
{
    watched.removeListener (this);
}

void ProjectsController::prepareDocument()
{
    document->setProjectTree (project.node());
}

bool ProjectsController::perform (const juce::ApplicationCommandTarget::InvocationInfo& info)
{
    // Read once for the whole command; without windows, the save prompt and the file chooser are
    // never shown.
    const auto interactive = getOwner().isInteractive();

    switch (info.commandID)
    {
        case Commands::newProject:
        case Commands::openProject:
        {
            prepareDocument();
            const auto opening = info.commandID == Commands::openProject;

            // Runs once any unsaved changes have been dealt with; any result other than savedOk
            // (cancelled or failed) ends the command.
            const auto afterSaving = [this, opening, interactive] (juce::FileBasedDocument::SaveResult result)
            {
                if (result != juce::FileBasedDocument::savedOk)
                    return;

                if (! opening)
                {
                    newProject();
                    return;
                }

                if (! interactive)
                    return;

                // The loaded tree reaches the project only through the callback below, and only
                // when the load worked.
                prepareDocument();
                document->loadFromUserSpecifiedFileAsync (true, [this] (juce::Result loaded)
                                                          {
                                                              if (loaded.wasOk())
                                                              {
                                                                  project.setNodeData (document->getProject().node());
                                                                  getOwner().updateProject (project);
                                                              } });
            };

            // With nothing unsaved, the command goes straight on as if just saved; unsaved changes
            // with no windows leave the command doing nothing, because no one can be asked.
            if (! document->hasChangedSinceSaved())
                afterSaving (juce::FileBasedDocument::savedOk);
            else if (interactive)
                document->saveIfNeededAndUserAgreesAsync (afterSaving);

            return true;
        }

        case Commands::saveProject:
            prepareDocument();

            // Without windows, a save happens only if the document already has a file, so a
            // project that was never saved stays unsaved.
            if (interactive)
                document->saveAsync (true, true, nullptr);
            else if (document->getFile() != juce::File())
                document->save (false, false);

            return true;

        case Commands::saveProjectAs:
            prepareDocument();

            // Save As always needs a chosen file, so without windows it does nothing and still
            // reports the command as handled.
            if (interactive)
                document->saveAsInteractiveAsync (true, nullptr);

            return true;

        default:
            return false;
    }
}

void ProjectsController::newProject()
{
    // The empty Project's node data replaces the project's, and the owner is told only after the
    // plug-in windows and the effects are gone.
    project.setNodeData (Project().node());

    if (getOwner().closeAllPluginWindows != nullptr)
        getOwner().closeAllPluginWindows();

    if (auto* engine = getOwner().getEngineController())
        engine->clearEffects();

    getOwner().updateProject (project);
    getOwner().resetRackWindow();
}

juce::Result ProjectsController::openProject (const juce::File& projectFile, bool showMessageOnFailure)
{
    prepareDocument();
    const auto result = document->loadFrom (projectFile, showMessageOnFailure);

    if (result.wasOk())
    {
        // Both the file and the project change only on success; a failed load leaves them as they
        // were.
        file = projectFile;
        project.setNodeData (document->getProject().node());
        getOwner().updateProject (project);
    }

    return result;
}

juce::FileBasedDocument::SaveResult ProjectsController::saveProjectAs (const juce::File& projectFile, bool showMessageOnFailure)
{
    prepareDocument();
    const auto result = document->saveAs (projectFile, false, false, showMessageOnFailure);

    // A failed or cancelled save keeps the previous file.
    if (result == juce::FileBasedDocument::savedOk)
    {
        file = projectFile;
        // The next dialog starts where this project went, as after a save the user picked.
        document->setLastDocumentOpened (projectFile);
    }

    return result;
}

void ProjectsController::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&)
{
    // Any added child counts as an edit, whatever its type.
    document->changed();
}

void ProjectsController::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&)
{
    // The meters write pin levels all the time; only the root and graphs count as edits.
    if (tree == watched || tree.hasType (Vornel::Slugs::graph))
        document->changed();
}
