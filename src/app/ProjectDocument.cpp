#include "app/ProjectDocument.h"
#include "app/ApplicationController.h"
#include "app/EngineController.h"
#include "app/ProjectsController.h"
#include "model/DataPath.h"
#include "model/Tags.h"

ProjectDocument::ProjectDocument (ProjectsController* c)
    : juce::FileBasedDocument (".xml", "*.xml", "Open Project", "Save Project")
    , controller (c)
{
}

ProjectDocument::~ProjectDocument() = default;

void ProjectDocument::setProjectTree (const juce::ValueTree& tree)
{
    project.setNodeData (tree);
}

juce::String ProjectDocument::getDocumentTitle()
{
    return "Project";
}

juce::Result ProjectDocument::loadDocument (const juce::File& file)
{
    const auto xml = DataModel::parseXmlFile (file);

    // Exactly: the framework's own tag test ignores case.
    if (xml == nullptr || xml->getTagName() != Project::identifier.toString())
        return juce::Result::fail ("Invalid project file: " + file.getFileName());

    Project loaded (juce::ValueTree::fromXml (*xml));

    // Whoever wrote the file, the project has the children every project has.
    loaded.initializeModel();
    project = loaded;
    return juce::Result::ok();
}

juce::Result ProjectDocument::saveDocument (const juce::File& file)
{
    auto* app = controller != nullptr ? &controller->getOwner() : nullptr;
    auto* engine = app != nullptr ? app->getEngineController() : nullptr;

    if (engine == nullptr)
        return juce::Result::fail ("Unknkown error");

    auto snapshot = engine->createGlobalSnapshot();

    if (const auto rackWindow = app->createGuiState().getChildWithName (Tags::rackWindow); rackWindow.isValid())
        snapshot.replaceChildWith (rackWindow);

    project.replaceChildWith (snapshot.node());

    // A first save may go where no folder is yet (a fresh home has no projects folder until
    // start-up makes one, and a typed path may name a new one).
    if (const auto folder = file.getParentDirectory(); ! folder.isDirectory())
        folder.createDirectory();

    if (! project.writeToFile (file))
        return juce::Result::fail ("Could not save to disk");

    return juce::Result::ok();
}

juce::File ProjectDocument::getDefaultFolder()
{
    return DataPath::getDefaultProjectPath();
}

juce::File ProjectDocument::getLastDocumentOpened()
{
    // A dialog given a file in a folder that is gone would open wherever the framework falls back to.
    if (lastDocumentOpened != juce::File() && lastDocumentOpened.getParentDirectory().isDirectory())
        return lastDocumentOpened;

    return getDefaultFolder();
}

juce::File ProjectDocument::getSuggestedSaveAsFile (const juce::File& defaultFile)
{
    // With no file of its own the framework names the project beside what getLastDocumentOpened
    // gave, which before any project is the projects folder itself: the name belongs inside it.
    const auto start = getLastDocumentOpened();

    if (! getFile().existsAsFile() && start.isDirectory())
        return juce::FileBasedDocument::getSuggestedSaveAsFile (start.getChildFile (defaultFile.getFileName()));

    return juce::FileBasedDocument::getSuggestedSaveAsFile (defaultFile);
}

void ProjectDocument::setLastDocumentOpened (const juce::File& file)
{
    lastDocumentOpened = file;
}
