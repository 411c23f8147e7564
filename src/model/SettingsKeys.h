#pragma once

#include <juce_core/juce_core.h>

/** Every key of the program's properties file. Users' files are read by these texts: a key's
    text never changes once a release has written it.
*/
namespace SettingsKeys
{
/** The info page's choice to look for a newer version (a boolean). */
inline const juce::Identifier checkForUpdates{ "checkForUpdates" };
/** The uuid of the current driver, the one the control panel shows; empty for none. */
inline const juce::Identifier currentDevice{ "currentDevice" };
/** The audio device manager's own state (its "DEVICESETUP" element). */
inline const juce::Identifier deviceManagerState{ "deviceManagerState" };
/** The plug-in host's root graph, as the engine writes it at exit. */
inline const juce::Identifier engineGraph{ "engineGraph" };
/** The effects rack's input routing: a "matrix" tree of the interface's inputs by 2. */
inline const juce::Identifier engineInputMatrix{ "engineInputMatrix" };
/** The effects rack's output routing: a "matrix" tree of 2 by the interface's outputs. */
inline const juce::Identifier engineOutputMatrix{ "engineOutputMatrix" };
/** Every window's layout: the one "guiState" tree. */
inline const juce::Identifier gui{ "gui" };
/** The plug-ins the scans found, as the framework's known plug-in list writes them. */
inline const juce::Identifier knownPlugins{ "knownPlugins" };
/** The project at the last exit, the next start's project. */
inline const juce::Identifier lastProject{ "lastProject" };
/** Whether the control panel was on screen at the last exit (a boolean). */
inline const juce::Identifier mainWindowVisible{ "mainWindowVisible" };
/** Whether the plug-in host's window was on screen at the last exit (a boolean). */
inline const juce::Identifier rackWindowVisible{ "rackWindowVisible" };

/** The folders last scanned for plug-ins of the named format. The framework's own plug-in list
    reads and writes the same key, so the text is its choice.
*/
inline juce::String lastPluginScanPath (const juce::String& formatName) { return "lastPluginScanPath_" + formatName; }
} // namespace SettingsKeys
