#pragma once

#include "model/Project.h"

#include <juce_gui_extra/juce_gui_extra.h>

class ProjectsController;

/** A project file: the whole project tree, with a "snapshot" child that holds the rack and the
    plug-in host window's layout as they were when it was saved.
*/
class ProjectDocument : public juce::FileBasedDocument
{
public:
    /** Without a controller the document can load but cannot save (it has no rack to save). */
    explicit ProjectDocument (ProjectsController* controller);
    ~ProjectDocument() override;

    const Project& getProject() const noexcept { return project; }

    /** The tree that a save writes and a successful load replaces. */
    void setProjectTree (const juce::ValueTree& tree);

    juce::String getDocumentTitle() override;

    /** Takes the file's tree when it is a project; anything else fails and keeps the current one. */
    juce::Result loadDocument (const juce::File& file) override;

    /** Puts a fresh snapshot of the rack into the project, then writes the project. */
    juce::Result saveDocument (const juce::File& file) override;

    /** Where the open and save dialogs start: the last project opened or saved while its folder
        is still there, otherwise the projects folder (getDefaultFolder).
    */
    juce::File getLastDocumentOpened() override;
    void setLastDocumentOpened (const juce::File& file) override;

    /** Keeps the name the save dialog offers inside the folder it starts in. */
    juce::File getSuggestedSaveAsFile (const juce::File& defaultFile) override;

    /** The projects folder of the data folder, where the dialogs start before any project. */
    static juce::File getDefaultFolder();

private:
    ProjectsController* controller;
    Project project;
    juce::File lastDocumentOpened;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProjectDocument)
};
