#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The application's command ids; the high 16 bits group them. */
namespace Commands
{
enum : juce::CommandID
{
    quit = juce::StandardApplicationCommandIDs::quit,

    showCueList = 0x10001,
    showGlobalSnapshots = 0x10002,
    showGraphEditor = 0x10003,
    showPluginHost = 0x10004,
    showPreferences = 0x10005,
    showAbout = 0x10006,

    openGraphDocument = 0x20001,
    saveGraphDocument = 0x20002,

    captureGlobalSnapshot = 0x30001,

    newProject = 0x40001,
    openProject = 0x40002,
    saveProject = 0x40003,
    saveProjectAs = 0x40004,

    showHostInputPatches = 0x50001,
    showHostOutputPatches = 0x50002,
    showHostUnitPatches = 0x50003
};

/** Every command, in the order menus and key mappings list them. */
void getAll (juce::Array<juce::CommandID>& commands);

/** Name, description, category, default key and flags of a command; other ids are left alone. */
void getInfo (juce::CommandID command, juce::ApplicationCommandInfo& info);
} // namespace Commands
