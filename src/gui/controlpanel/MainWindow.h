/*
 * Declares the top-level window that holds the control panel's view, reports whether a saved
 * ValueTree state can be restored, and produces and applies that state.
 */
#pragma once

#include "app/WindowManager.h"

class ApplicationController;
class ControlPanelView;

/** The control-panel window. Closing it quits the program. */
class MainWindow : public WindowManager::Window
{
public:
    explicit MainWindow (ApplicationController& controller);
    ~MainWindow() override;

    ControlPanelView* getView() const;

    void closeButtonPressed() override;
    bool canRestoreState (const juce::ValueTree& state) override;
    juce::ValueTree getState() override;
    void setState (const juce::ValueTree& state) override;
    void stabilizeContent() override;

private:
    /* Held by reference, so the controller must outlive this window. */
    ApplicationController& controller;
    juce::KeyListener* keyMappings = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
