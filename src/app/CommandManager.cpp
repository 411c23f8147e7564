/*
 * Adds nothing to the JUCE command manager; constructor and destructor are the defaults.
 */
#include "app/CommandManager.h"

CommandManager::CommandManager() = default;
CommandManager::~CommandManager() = default;
