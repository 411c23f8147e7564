#pragma once

#include "app/WindowManager.h"

class ApplicationController;
class CueListComponent;

/** The cue list in a plain window, opened by the show-cue-list command. It edits the current
    project's cues, following a replaced project whenever it is stabilized.
*/
class CueListWindow : public WindowManager::Window
{
public:
    explicit CueListWindow (ApplicationController& controller);
    ~CueListWindow() override;

    CueListComponent& getCueList() const noexcept { return *cueList; }

private:
    CueListComponent* cueList = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CueListWindow)
};
