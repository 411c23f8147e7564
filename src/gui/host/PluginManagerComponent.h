#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** The list of known plug-ins as a sortable table, with scanning per format, removing entries,
    showing a plug-in's folder and loading a plug-in into the host by double-clicking it.

    Files that failed to load are listed after the plug-ins. A scan names each file it is about to
    load in the dead man's pedal file and clears it afterwards: if the program dies meanwhile,
    the next opening of the component puts the named file among the failed ones and deletes the
    pedal.
*/
class PluginManagerComponent : public juce::Component,
                               public juce::FileDragAndDropTarget,
                               private juce::ChangeListener
{
public:
    class TableModel;
    class Scanner;

    /** Menu item ids of the options menu; a scan item is scanItemBase + the format's index. */
    enum OptionsItem
    {
        clearListItem = 1,
        removeSelectedItem = 2,
        showFolderItem = 3,
        removeMissingItem = 4,
        scanItemBase = 10
    };

    static const juce::String failedRowText;

    PluginManagerComponent (juce::AudioPluginFormatManager& formats, juce::KnownPluginList& list,
                            const juce::File& deadMansPedal, juce::PropertiesFile* properties);
    ~PluginManagerComponent() override;

    /** Starts a new scan for the format, replacing any scan under way. */
    void scanFor (juce::AudioPluginFormat& format);

    /** Scans every format that can be scanned, one after the other, each as scanFor() does; a
        cancel ends the whole round. The failed files are reported once, at the end.
    */
    void scanForAllFormats();
    bool isScanning() const noexcept { return scanning; }

    /** The current scan's windows: choosing the folders, and the progress with its "Cancel"
        button. Null when no scan has been started.
    */
    juce::AlertWindow* getFolderWindow() const;
    juce::AlertWindow* getProgressWindow() const;
    juce::FileSearchPathListComponent* getFolderList() const;

    /** The name of the plug-in the current scan is loading: its file's name, without folder or
        extension, since what the file holds is known only once it has loaded.
    */
    juce::String getPluginBeingScanned() const;

    void setScanDialogText (const juce::String& title, const juce::String& message);

    void removeSelectedPlugins();
    void removePluginItem (int row);
    void removeMissingPlugins();
    bool canShowSelectedFolder() const;
    void showSelectedFolder();

    juce::PopupMenu createOptionsMenu() const;
    void handleOptionsMenuResult (int result);

    juce::TableListBox& getTableListBox() noexcept { return table; }
    juce::Button& getOptionsButton() noexcept { return *optionsButton; }
    juce::KnownPluginList& getList() noexcept { return list; }

    /** The text of a cell as the table shows it. */
    juce::String getCellText (int row, int columnId) const;

    /** Called with the file names (without folders) of a finished scan's failed files. */
    std::function<void (const juce::StringArray&)> onScanReport;

    void resized() override;
    bool isInterestedInFileDrag (const juce::StringArray&) override;
    void filesDropped (const juce::StringArray& files, int, int) override;

private:
    friend class Scanner;
    friend class TableModel;

    void startScan (juce::AudioPluginFormat& format);
    void startNextFormat();
    void scanFinished (const juce::StringArray& failedFiles, bool cancelled);
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void showOptionsMenu();
    void loadPlugin (int row);

    juce::AudioPluginFormatManager& formats;
    juce::KnownPluginList& list;
    juce::File deadMansPedal;
    juce::PropertiesFile* properties;

    std::unique_ptr<TableModel> model;
    juce::TableListBox table;
    std::unique_ptr<juce::Button> optionsButton;
    std::unique_ptr<Scanner> currentScanner;
    juce::Array<juce::AudioPluginFormat*> formatsToScan;
    juce::StringArray failedInRound;
    int numThreads = 1;
    juce::String scanTitle, scanMessage;
    bool scanning = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginManagerComponent)
};
