#pragma once

#include "gui/host/CueListBox.h"
#include "gui/host/CueListToolbarItemFactory.h"
#include "model/Project.h"

/** The cue list editor: a toolbar whose "+" adds a cue, over the list of cues and actions. */
class CueListComponent : public juce::Component,
                         private juce::Button::Listener
{
public:
    CueListComponent();
    ~CueListComponent() override;

    /** Edits the project's cues instead of the list's own, so that they are saved with it. */
    void setProject (const Project& project);

    juce::Toolbar& getToolbar() noexcept { return toolbar; }
    CueListBox& getListBox() noexcept { return listBox; }

    void resized() override;

private:
    void buttonClicked (juce::Button* button) override;

    juce::Toolbar toolbar;
    CueListToolbarItemFactory factory{ *this };
    CueListBox listBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CueListComponent)
};
