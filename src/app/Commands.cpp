/*
 * Lists the application's commands and describes any one of them to a command manager from a fixed
 * table. getAll appends every id. getInfo builds the table on each call, copies the first matching
 * row's name, description, category and flags into the info, and adds a default keypress where the
 * row names a key. An id with no row gets nothing written.
 */
#include "app/Commands.h"

namespace Commands
{
// Appends, so ids already in the array stay, and a second call adds every id again.
void getAll (juce::Array<juce::CommandID>& commands)
{
    commands.addArray ({ quit, showAbout, showCueList, showGraphEditor, showGlobalSnapshots, showPluginHost,
                         showPreferences, openGraphDocument, saveGraphDocument, captureGlobalSnapshot, newProject,
                         openProject, saveProject, saveProjectAs, showHostInputPatches, showHostOutputPatches,
                         showHostUnitPatches });
}

void getInfo (juce::CommandID command, juce::ApplicationCommandInfo& info)
{
    using Flags = juce::ApplicationCommandInfo::CommandFlags;
    // JUCE's command modifier: Command on macOS, Ctrl elsewhere.
    const auto cmd = juce::ModifierKeys::commandModifier;

    struct Entry
    {
        juce::CommandID id;
        const char* name;
        const char* description;
        const char* category;
        char key;
        int modifiers;
        int flags;
    };

    // Flag 32 suppresses the visual feedback of a triggered command.
    const int noFeedback = (int) Flags::dontTriggerVisualFeedback;

    // A key of 0 means no default keypress. Save and Save as share 's' and differ only by Shift,
    // so saveProjectAs gets 's' with Command plus Shift.
    const Entry entries[] = {
        { quit, "Quit", "Exit the application", "Application", 0, 0, 0 },
        { showCueList, "Cue List", "Shows the cue list editor", "GUI", 0, 0, 0 },
        { showGlobalSnapshots, "Snapshots", "Shows the Global Snapshots Window", "GUI", 0, 0, 0 },
        { showGraphEditor, "Audio Graph", "Shows the visual audio graph", "GUI", 0, 0, 0 },
        { showPluginHost, "Plugin Host", "Shows the plugin host", "Application", 0, 0, 0 },
        { showPreferences, "Preferences", "Shows the preferences window", "Application", 0, 0, 0 },
        { showAbout, "About", "Shows the about window", "Application", 0, 0, 0 },
        { openGraphDocument, "Open Graph Document", "Opens graph from file", "Development", 0, 0, 0 },
        { saveGraphDocument, "Save Graph Document", "Saves the current graph", "Development", 0, 0, 0 },
        { captureGlobalSnapshot, "Capture Global Snapshot", "Captures A Global Snapshot with the Current Engine State", "Snapshots", 'g', cmd, noFeedback },
        { newProject, "New Project", "Create a new project", "Project", 'n', cmd, noFeedback },
        { openProject, "Open Project", "Open an existing project from disk", "Project", 'o', cmd, noFeedback },
        { saveProject, "Save Project", "Save the project to disk", "Project", 's', cmd, noFeedback },
        { saveProjectAs, "Save as...", "Save the project as a different file", "Project", 's', cmd | juce::ModifierKeys::shiftModifier, noFeedback },
        { showHostInputPatches, "Plugins Input Patches", "Shows the input patches tab in the plugin host", "PatchBay", 0, 0, noFeedback },
        { showHostOutputPatches, "Plugins Output Patches", "", "PatchBay", 0, 0, noFeedback },
        { showHostUnitPatches, "Plugins Unit Patches", "", "PatchBay", 0, 0, noFeedback },
    };

    // Linear search over the table. An id with no row leaves info untouched, and only the first
    // matching row counts.
    for (const auto& entry : entries)
    {
        if (entry.id != command)
            continue;

        info.setInfo (entry.name, entry.description, entry.category, entry.flags);

        if (entry.key != 0)
            info.addDefaultKeypress (entry.key, juce::ModifierKeys (entry.modifiers));

        return;
    }
}
} // namespace Commands
