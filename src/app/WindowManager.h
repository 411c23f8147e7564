#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ApplicationController;

/** Owns the top-level windows and keeps their layout between runs under the key "gui". */
class WindowManager
{
public:
    explicit WindowManager (ApplicationController& owner);
    ~WindowManager();

    void restoreSettings (juce::PropertiesFile& settings);
    void saveSettings (juce::PropertiesFile& settings);

    /** The state of every window, as a "guiState" tree. */
    juce::ValueTree createState() const;

    void closeAll();
    void stabilizeVisible();

private:
    ApplicationController& owner;
    juce::ValueTree guiState;

    JUCE_DECLARE_NON_COPYABLE (WindowManager)
};
