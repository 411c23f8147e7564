#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ApplicationController;

/** The control panel's main menu: export and import the current interface's settings (only
    while an interface is attached) and quit.
*/
class HamburgerMenu : public juce::PopupMenu
{
public:
    enum ItemIds
    {
        exportSettingsItem = 1,
        importSettingsItem = 2,
        quitItem = 3
    };

    explicit HamburgerMenu (ApplicationController* controller);
    ~HamburgerMenu();

    /** Carries out the chosen item; 0 (dismissed) and unknown ids do nothing. The file dialogs
        it opens do not wait: the chosen file reaches exportTo or importFrom later.
    */
    void handleResult (int result);

    /** Writes the current driver and its streaming device into the file as an "export" tree. */
    static bool exportTo (ApplicationController& controller, const juce::File& file);

    /** Reads an export file and hands it to the devices controller, which checks and applies
        it. A file that is not XML is refused with the devices controller's warning for data
        that is not an export, and gives false.
    */
    static bool importFrom (ApplicationController& controller, const juce::File& file);

    /** The folder of the last file exported or imported; none before the first. */
    static juce::File getLastFolder();

    /** Where the export and import dialogs open: the last folder while it is there, otherwise the
        user's home, and never the devices folder.
    */
    static juce::File getStartFolder();

private:
    void chooseFile (bool forExport);

    ApplicationController* controller;

    JUCE_LEAK_DETECTOR (HamburgerMenu)
};
