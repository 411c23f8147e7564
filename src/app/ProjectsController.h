#pragma once

#include "app/BaseController.h"
#include "app/ProjectDocument.h"
#include "model/Project.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Handles the project commands (new, open, save, save as) through a project document that always
    saves the current project. Watches the project tree so that the document knows when there is
    something to save.
*/
class ProjectsController : public BaseController, private juce::ValueTree::Listener
{
public:
    explicit ProjectsController (ApplicationController& owner);
    ~ProjectsController() override;

    void initialize() override;
    void activate() override;
    void deactivate() override;

    /** The project commands, with their dialogs; false for any other command. Without windows the
        steps that would ask the user count as cancelled.
    */
    bool perform (const juce::ApplicationCommandTarget::InvocationInfo& info);

    /** What the new-project command does once the user agreed: a fresh project, an empty rack. */
    void newProject();

    /** What the open command does with the file the user picked. A file that is not a project
        fails with "Invalid project file: " and its name, and changes nothing.
    */
    juce::Result openProject (const juce::File& file, bool showMessageOnFailure);

    /** Saves the current project to that file, without asking; a folder it names that is not
        there yet is made.
    */
    juce::FileBasedDocument::SaveResult saveProjectAs (const juce::File& file, bool showMessageOnFailure);

    ProjectDocument& getDocument() const noexcept { return *document; }

    /** The file the project was last opened from or saved to through this controller. */
    const juce::File& getFile() const noexcept { return file; }

private:
    void takeCurrentProject();
    void prepareDocument();

    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    Project project;
    juce::ValueTree watched;
    juce::File file;
    std::unique_ptr<ProjectDocument> document;

    JUCE_DECLARE_NON_COPYABLE (ProjectsController)
};
