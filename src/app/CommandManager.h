#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The application's command manager: command ids, their information and key mappings. */
class CommandManager : public juce::ApplicationCommandManager
{
public:
    CommandManager();
    ~CommandManager() override;
};
