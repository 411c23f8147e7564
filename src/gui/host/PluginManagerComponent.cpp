/*
 * Shows a KnownPluginList as a sortable table whose rows are the known types followed by the
 * blacklisted files, and runs plug-in scans through a nested Scanner. A TableModel forwards
 * painting, sorting, deletion and double-clicks to the component. Each Scanner owns a folder
 * window, a progress window and an optional thread pool. It scans on pool threads, or on its timer
 * when there are no threads, and reports failed files back through scanFinished(). A round over
 * several formats is kept in formatsToScan and failedInRound, and the next scan is started
 * asynchronously so the finishing scanner is not destroyed while it is still running.
 */
#include "gui/host/PluginManagerComponent.h"

#include "gui/host/MDIPanel.h"
#include "gui/host/PluginHostView.h"
#include "gui/look/LookAndFeel.h"
#include "gui/look/MediumButton.h"
#include "gui/look/Resources.h"
#include "gui/look/ViewHelpers.h"
#include "model/SettingsKeys.h"

#include <utility>

namespace
{
// Falls back to the format's default locations when there are no properties, or when the path
// stored for this format is empty after trimming.
juce::FileSearchPath getLastSearchPath (juce::PropertiesFile* properties, juce::AudioPluginFormat& format)
{
    const auto defaults = format.getDefaultLocationsToSearch();

    if (properties == nullptr)
        return defaults;

    const auto stored = properties->getValue (SettingsKeys::lastPluginScanPath (format.getName())).trim();
    return stored.isEmpty() ? defaults : juce::FileSearchPath (stored);
}

void setLastSearchPath (juce::PropertiesFile& properties, juce::AudioPluginFormat& format, const juce::FileSearchPath& path)
{
    // An empty path removes the key instead of storing it, so the next getLastSearchPath() falls
    // back to the format's defaults.
    if (path.getNumPaths() == 0)
        properties.removeValue (SettingsKeys::lastPluginScanPath (format.getName()));
    else
        properties.setValue (SettingsKeys::lastPluginScanPath (format.getName()), path.toString());
}

/** A folder that holds much besides plug-ins: scanning it is slow and loads unsuitable files. */
juce::File findUnsuitableFolder (const juce::FileSearchPath& path)
{
    const juce::File::SpecialLocationType unsuitable[] = { juce::File::globalApplicationsDirectory, juce::File::userHomeDirectory,
                                                           juce::File::userDocumentsDirectory, juce::File::userDesktopDirectory,
                                                           juce::File::userMusicDirectory, juce::File::userMoviesDirectory,
                                                           juce::File::userPicturesDirectory, juce::File::tempDirectory };

    // A folder counts when it is a root, equals one of these special locations, or contains one.
    // For example, the home folder is rejected because it contains the desktop and documents
    // folders. The first such folder is returned, and an empty File means none was found.
    for (int i = 0; i < path.getNumPaths(); ++i)
    {
        const auto folder = path[i];

        if (folder.isRoot())
            return folder;

        for (auto type : unsuitable)
        {
            const auto special = juce::File::getSpecialLocation (type);

            if (folder == special || special.isAChildOf (folder))
                return folder;
        }
    }

    return {};
}

/** What the progress window calls the plug-in in a file before it has loaded: the file's name
    without its folder and extension (the last part of an identifier that is not a path).
*/
juce::String nameOfPluginIn (const juce::String& fileOrIdentifier)
{
    // Example: a path ending in Synth.vst3 gives Synth; an identifier whose file name comes out
    // empty is returned unchanged.
    const auto name = juce::File::createFileWithoutCheckingPath (fileOrIdentifier).getFileNameWithoutExtension();
    return name.isNotEmpty() ? name : fileOrIdentifier;
}
} // namespace

const juce::String PluginManagerComponent::failedRowText ("Deactivated after failing to initialise correctly");

//==============================================================================
class PluginManagerComponent::TableModel : public juce::TableListBoxModel
{
public:
    explicit TableModel (PluginManagerComponent& c)
        : owner (c)
    {
    }

    // Rows 0 to getNumTypes()-1 are plug-in types and the rows after them are blacklisted files;
    // getCellText and removePluginItem rely on the same order.
    int getNumRows() override { return owner.list.getNumTypes() + owner.list.getBlacklistedFiles().size(); }

    void paintRowBackground (juce::Graphics& g, int, int, int, bool rowIsSelected) override
    {
        if (rowIsSelected)
            g.fillAll (juce::Colours::black.withAlpha (0.2f));
    }

    void paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool) override
    {
        // Empty text draws nothing, which leaves the unused columns of a failed-file row blank.
        const auto text = owner.getCellText (row, columnId);

        if (text.isNotEmpty())
            ViewHelpers::drawBasicTextRow (text, g, width, height, false, 10);
    }

    void cellDoubleClicked (int row, int, const juce::MouseEvent&) override { owner.loadPlugin (row); }

    void deleteKeyPressed (int) override { owner.removeSelectedPlugins(); }

    // The column ids match those added in the constructor. Column 5 is not sortable, so its id
    // falls through to default and is ignored.
    void sortOrderChanged (int newSortColumnId, bool isForwards) override
    {
        switch (newSortColumnId)
        {
            case 1:
                owner.list.sort (juce::KnownPluginList::sortAlphabetically, isForwards);
                break;
            case 2:
                owner.list.sort (juce::KnownPluginList::sortByFormat, isForwards);
                break;
            case 3:
                owner.list.sort (juce::KnownPluginList::sortByCategory, isForwards);
                break;
            case 4:
                owner.list.sort (juce::KnownPluginList::sortByManufacturer, isForwards);
                break;
            default:
                break;
        }
    }

private:
    PluginManagerComponent& owner;
};

//==============================================================================
/** One scan of one format: the folder window, the warning about unsuitable folders, then the
    progress window while a thread scans file by file.
*/
class PluginManagerComponent::Scanner : private juce::Timer
{
public:
    Scanner (PluginManagerComponent& c, juce::AudioPluginFormat& f, juce::PropertiesFile* p, int threads, const juce::String& title,
             const juce::String& message)
        : owner (c)
        , format (f)
        , properties (p)
        , numThreads (threads)
        , folderWindow ("Select folders to scan...", juce::String(), juce::AlertWindow::NoIcon)
        , progressWindow (title, message, juce::AlertWindow::NoIcon)
    {
        // The look is declared before both windows, so it is destroyed after them; the destructor
        // still detaches it from them explicitly.
        folderWindow.setLookAndFeel (&look);
        progressWindow.setLookAndFeel (&look);

        // When the format has no default locations, the folder window is skipped and the scan
        // starts at once with the path list left empty.
        if (format.getDefaultLocationsToSearch().getNumPaths() == 0)
        {
            startScan();
            return;
        }

        pathList.setSize (500, 300);
        pathList.setPath (getLastSearchPath (properties, format));

        folderWindow.addCustomComponent (&pathList);
        folderWindow.addButton ("Scan", 1, juce::KeyPress (juce::KeyPress::returnKey));
        folderWindow.addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
        // The window is shown asynchronously. The button's result reaches foldersChosen only if
        // the scanner still exists.
        folderWindow.enterModalState (true, whileAlive ([this] (int result)
                                                        { foldersChosen (result); }),
                                      false);
    }

    ~Scanner() override
    {
        // The timer and the pool threads are stopped before the windows and the directory scanner
        // they use are destroyed as members.
        stopTimer();
        stopScanning();
        folderWindow.setLookAndFeel (nullptr);
        progressWindow.setLookAndFeel (nullptr);
    }

    juce::AlertWindow& getFolderWindow() noexcept { return folderWindow; }
    juce::AlertWindow& getProgressWindow() noexcept { return progressWindow; }
    juce::FileSearchPathListComponent& getPathList() noexcept { return pathList; }

    /** The plug-in being scanned, as the progress window names it. */
    juce::String getPluginBeingScanned() const
    {
        const juce::ScopedLock sl (lock);
        return pluginBeingScanned;
    }

    bool hasFinished() const noexcept { return finished; }

private:
    /** Draws the windows' buttons on the medium button's pictures. */
    class Look : public Quenwave::LookAndFeel
    {
    public:
        void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool isButtonDown) override
        {
            const auto picture = Resources::getImage (isButtonDown || button.getToggleState() ? "button_med_in" : "button_med_out");
            g.drawImage (picture, button.getLocalBounds().toFloat());
        }
    };

    /** Scans files until none are left or it is told to stop. */
    class Job : public juce::ThreadPoolJob
    {
    public:
        explicit Job (Scanner& s)
            : ThreadPoolJob ("pluginscan")
            , scanner (s)
        {
        }

        JobStatus runJob() override
        {
            // Each pool thread takes files from the one shared directory scanner until none are
            // left or the pool asks the job to stop. Several jobs run this loop at the same time.
            while (scanner.scanNextFile() && ! shouldExit())
            {
            }

            return jobHasFinished;
        }

    private:
        Scanner& scanner;
    };

    /** A modal callback that does nothing once the scanner is gone (with its windows). */
    juce::ModalComponentManager::Callback* whileAlive (std::function<void (int)> callback)
    {
        // The SafePointer watches folderWindow, which is a member. It therefore reads null once
        // the scanner is destroyed, and the callback is then skipped.
        return juce::ModalCallbackFunction::create ([alive = juce::Component::SafePointer<juce::Component> (&folderWindow), callback] (int result)
                                                    {
                                                        if (alive != nullptr)
                                                            callback (result); });
    }

    void foldersChosen (int result)
    {
        // Button id 0 is Cancel, also reached with Escape. No directory scanner exists yet, so the
        // scan reports as cancelled with no failed files.
        if (result == 0)
        {
            cancelled = true;
            finishedScan();
            return;
        }

        const auto unsuitable = findUnsuitableFolder (pathList.getPath());

        // An empty File from findUnsuitableFolder means no chosen folder needs a warning.
        if (unsuitable == juce::File())
        {
            startScan();
            return;
        }

        juce::AlertWindow::showOkCancelBox (juce::AlertWindow::WarningIcon, "Plugin Scanning",
                                            "If you choose to scan folders that contain non-plugin files, then scanning may take a long time, "
                                            "and can cause crashes when attempting to load unsuitable files." +
                                                juce::String (juce::newLine) + "Are you sure you want to scan the folder \"" + unsuitable.getFullPathName() + "\"?",
                                            "Scan", juce::String(), nullptr,
                                            whileAlive ([this] (int confirmed)
                                                        {
                                                                                     // The box's Scan button returns nonzero; any other
                                                                                     // answer cancels the scan, just like the folder
                                                                                     // window's Cancel.
                                                                                     if (confirmed != 0)
                                                                                         startScan();
                                                                                     else
                                                                                     {
                                                                                         cancelled = true;
                                                                                         finishedScan();
                                                                                     } }));
    }

    void startScan()
    {
        folderWindow.setVisible (false);

        const auto folders = pathList.getPath();
        // The chosen path is saved only here, once the scan really starts, so cancelling the
        // folder choice leaves the stored path unchanged.
        directoryScanner = std::make_unique<juce::PluginDirectoryScanner> (owner.list, format, folders, true, owner.deadMansPedal, false);

        if (properties != nullptr)
        {
            setLastSearchPath (*properties, format, folders);
            properties->saveIfNeeded();
        }

        // Cancel ends the progress window's modal state. The timer notices this and ends the scan
        // as cancelled if files remain.
        progressWindow.addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
        progressWindow.addProgressBarComponent (progress);
        progressWindow.enterModalState();

        // With zero threads no pool exists, and timerCallback scans one file per tick on the
        // message thread.
        if (numThreads > 0)
        {
            pool = std::make_unique<juce::ThreadPool> (numThreads);

            // The jobs share the one directory scanner, so up to numThreads files can be loading
            // at once.
            for (int i = numThreads; --i >= 0;)
                pool->addJob (new Job (*this), true);
        }

        // Every 20 ms the timer copies the progress to the bar and checks for a cancel or for the
        // end of the scan.
        startTimer (20);
    }

    /** Scans the next file; false when none is left. */
    bool scanNextFile()
    {
        // This runs on pool threads or on the message thread. The fields it writes are read by
        // timerCallback under the same lock.
        const auto file = directoryScanner->getNextPluginFileThatWillBeScanned();

        {
            const juce::ScopedLock sl (lock);
            pluginBeingScanned = nameOfPluginIn (file);
        }

        juce::String name;
        const bool more = directoryScanner->scanNextFile (true, name);

        const juce::ScopedLock sl (lock);

        // Cancelled while loading it: the file did not fail, it was not given the time.
        if (auto* job = juce::ThreadPoolJob::getCurrentThreadPoolJob(); job != nullptr && job->shouldExit())
            interruptedFile = file;

        // progressValue is kept apart from progress because the progress bar reads progress on the
        // message thread.
        progressValue = directoryScanner->getProgress();
        filesLeft = more;
        return more;
    }

    void timerCallback() override
    {
        // Without a pool, each tick scans one file here before reading the results.
        if (pool == nullptr)
            scanNextFile();

        bool more = false;
        {
            const juce::ScopedLock sl (lock);
            progress = progressValue;
            more = filesLeft;
        }

        // The progress window stops being modal when its Cancel is pressed. Files still left then
        // mean cancelled; no files left means the scan simply ran to its end.
        if (! progressWindow.isCurrentlyModal() || ! more)
        {
            cancelled = more;
            finishedScan();
            return;
        }

        // The message is rebuilt on every tick from the name the scanning side last stored.
        progressWindow.setMessage ("Testing" + juce::String (":\n\n") + getPluginBeingScanned());
    }

    void stopScanning()
    {
        // A job waiting for a scanner child stops waiting when told to; what it found stays.
        if (pool != nullptr)
            pool->removeAllJobs (true, 60000);

        // Once the pool is gone, no thread touches the directory scanner any more.
        pool.reset();
    }

    void finishedScan()
    {
        // finishedScan can be reached from the folder window, the warning box and the timer. The
        // flag limits the report to the owner to one.
        if (finished)
            return;

        stopTimer();
        stopScanning();

        juce::StringArray failed;

        if (directoryScanner != nullptr)
            failed = directoryScanner->getFailedFiles();

        {
            const juce::ScopedLock sl (lock);
            // The file the cancel cut short was stopped, not failed, so it is dropped from the
            // failed list.
            failed.removeString (interruptedFile);
        }

        // Lets the list's scanner end its child now rather than with the next scan.
        directoryScanner.reset();
        finished = true;

        // Both windows are closed, whichever stage the scan had reached.
        folderWindow.exitModalState (0);
        folderWindow.setVisible (false);
        progressWindow.exitModalState (0);
        progressWindow.setVisible (false);

        // This call comes last. The owner defers the next format's scan, and that scan replaces
        // this scanner.
        owner.scanFinished (failed, cancelled);
    }

    PluginManagerComponent& owner;
    juce::AudioPluginFormat& format;
    juce::PropertiesFile* properties;
    const int numThreads;
    Look look;
    juce::AlertWindow folderWindow, progressWindow;
    juce::FileSearchPathListComponent pathList;
    std::unique_ptr<juce::PluginDirectoryScanner> directoryScanner;
    std::unique_ptr<juce::ThreadPool> pool;
    // The value the progress bar shows. It is set only on the message thread, from progressValue.
    double progress = 0.0;

    // Guards pluginBeingScanned, interruptedFile, progressValue and filesLeft, which the scanning
    // side writes and the timer reads.
    juce::CriticalSection lock;
    juce::String pluginBeingScanned, interruptedFile;
    double progressValue = 0.0;
    bool filesLeft = true;
    bool finished = false;
    bool cancelled = false;
};

//==============================================================================
PluginManagerComponent::PluginManagerComponent (juce::AudioPluginFormatManager& f, juce::KnownPluginList& l, const juce::File& pedal,
                                                juce::PropertiesFile* p)
    : formats (f)
    , list (l)
    , deadMansPedal (pedal)
    , properties (p)
    , model (std::make_unique<TableModel> (*this))
{
    auto& header = table.getHeader();
    using Header = juce::TableHeaderComponent;
    // Every column starts with these flags. Format is fixed at 80 pixels and Description cannot be
    // sorted.
    const auto flags = Header::visible | Header::resizable | Header::draggable | Header::appearsOnColumnMenu | Header::sortable;
    header.addColumn ("Name", 1, 200, 100, 700, flags | Header::sortedForwards);
    header.addColumn ("Format", 2, 80, 80, 80, flags & ~Header::resizable);
    header.addColumn ("Category", 3, 100, 100, 200, flags);
    header.addColumn ("Manufacturer", 4, 200, 100, 300, flags);
    header.addColumn ("Description", 5, 300, 100, 500, flags & ~Header::sortable);

    table.setHeaderHeight (22);
    table.setRowHeight (20);
    table.setMultipleSelectionEnabled (true);
    table.setModel (model.get());
    addAndMakeVisible (table);

    optionsButton = std::make_unique<MediumButton> ("Options...");
    optionsButton->setTriggeredOnMouseDown (true);
    optionsButton->onClick = [this]
    { showOptionsMenu(); };
    addAndMakeVisible (*optionsButton);

    setSize (400, 600);
    list.addChangeListener (this);
    // Calling the callback once sorts the table and fills it from the list's current contents.
    changeListenerCallback (nullptr);

    // The pedal still names the file a scan was loading when the program went down.
    juce::PluginDirectoryScanner::applyBlacklistingsFromDeadMansPedal (list, deadMansPedal);
    // Deleting the pedal after applying it stops the same file from being blacklisted again at the
    // next opening.
    deadMansPedal.deleteFile();
}

PluginManagerComponent::~PluginManagerComponent()
{
    // The scan ends first, stopping its threads and closing its windows, before the list listener
    // and the table model are removed.
    currentScanner.reset();
    list.removeChangeListener (this);
    table.setModel (nullptr);
}

juce::AlertWindow* PluginManagerComponent::getFolderWindow() const { return currentScanner != nullptr ? &currentScanner->getFolderWindow() : nullptr; }
juce::AlertWindow* PluginManagerComponent::getProgressWindow() const { return currentScanner != nullptr ? &currentScanner->getProgressWindow() : nullptr; }
juce::FileSearchPathListComponent* PluginManagerComponent::getFolderList() const { return currentScanner != nullptr ? &currentScanner->getPathList() : nullptr; }
juce::String PluginManagerComponent::getPluginBeingScanned() const { return currentScanner != nullptr ? currentScanner->getPluginBeingScanned() : juce::String(); }

void PluginManagerComponent::setScanDialogText (const juce::String& title, const juce::String& message)
{
    scanTitle = title;
    scanMessage = message;
}

void PluginManagerComponent::resized()
{
    auto area = getLocalBounds().reduced (2);
    optionsButton->setBounds (area.removeFromBottom (22).withWidth (90));
    area.removeFromBottom (3);
    table.setBounds (area);
}

void PluginManagerComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Re-applying the header's sort keeps the user's chosen order after scans or removals change
    // the list.
    table.getHeader().reSortTable();
    table.updateContent();
    table.repaint();
}

juce::String PluginManagerComponent::getCellText (int row, int columnId) const
{
    const auto types = list.getTypes();

    if (juce::isPositiveAndBelow (row, types.size()))
    {
        const auto& type = types.getReference (row);

        switch (columnId)
        {
            case 1:
                return type.name;
            case 2:
                return type.pluginFormatName;
            case 3:
                // An empty category shows as a dash.
                return type.category.isNotEmpty() ? type.category : "-";
            case 4:
                return type.manufacturerName;
            case 5:
            {
                juce::StringArray parts;

                // Example: name Synth, descriptive name Synth Pro and version 1.2 show "Synth Pro
                // - 1.2". Equal names show only "1.2", and with no version just the descriptive
                // name is shown.
                if (type.descriptiveName != type.name)
                    parts.add (type.descriptiveName);

                parts.add (type.version);
                parts.removeEmptyStrings();
                return parts.joinIntoString (" - ");
            }
            default:
                return {};
        }
    }

    const auto& failed = list.getBlacklistedFiles();
    // Rows past the types index the blacklist: with 3 types, row 5 is blacklisted file 2.
    const auto index = row - types.size();

    if (! juce::isPositiveAndBelow (index, failed.size()))
        return {};

    if (columnId == 1)
        return failed[index];

    // A failed row shows its file in the Name column and the fixed text in Description; every
    // other column stays empty.
    return columnId == 5 ? failedRowText : juce::String();
}

void PluginManagerComponent::scanFor (juce::AudioPluginFormat& format)
{
    // A single-format scan clears any formats still pending, so it ends a round that
    // scanForAllFormats() started.
    formatsToScan.clear();
    failedInRound.clear();
    startScan (format);
}

void PluginManagerComponent::scanForAllFormats()
{
    formatsToScan.clear();
    failedInRound.clear();

    // Only formats that can scan for plug-ins join the round. If there are none, no scan starts
    // and the scanning flag is left as it was.
    for (auto* format : formats.getFormats())
        if (format->canScanForPlugins())
            formatsToScan.add (format);

    startNextFormat();
}

void PluginManagerComponent::startNextFormat()
{
    if (! formatsToScan.isEmpty())
        startScan (*formatsToScan.removeAndReturn (0));
}

void PluginManagerComponent::startScan (juce::AudioPluginFormat& format)
{
    // The reset destroys the old scanner first, which stops its threads and closes its windows
    // before the new constructor shows its own.
    scanning = true;
    currentScanner.reset();
    currentScanner = std::make_unique<Scanner> (*this, format, properties, numThreads,
                                                scanTitle.isNotEmpty() ? scanTitle : "Scanning for plug-ins...",
                                                scanMessage.isNotEmpty() ? scanMessage : "Searching for all possible plug-in files...");
}

void PluginManagerComponent::scanFinished (const juce::StringArray& failedFiles, bool cancelled)
{
    // Only the file name of each failed path is kept, and names gather across all the formats of
    // the round.
    for (const auto& file : failedFiles)
        failedInRound.add (juce::File::createFileWithoutCheckingPath (file).getFileName());

    // A cancel drops the formats still waiting, so the round ends here and reports what has failed
    // so far.
    if (cancelled)
        formatsToScan.clear();

    if (! formatsToScan.isEmpty())
    {
        // The scanner that calls this is still on the stack: the next one replaces it later.
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<PluginManagerComponent> (this)]
                                         {
                                             if (safe != nullptr)
                                                 safe->startNextFormat(); });
        return;
    }

    // std::exchange empties failedInRound for the next round while keeping this round's names to
    // report.
    const auto names = std::exchange (failedInRound, {});

    if (! names.isEmpty())
        juce::AlertWindow::showMessageBoxAsync (juce::AlertWindow::InfoIcon, "Scan complete",
                                                "Note that the following files appeared to be plugin files, but failed to load correctly" + juce::String (":\n\n") + names.joinIntoString (", "));

    // The scanning flag is cleared only at the end of a round, not between its formats.
    scanning = false;

    if (onScanReport != nullptr)
        onScanReport (names);
}

void PluginManagerComponent::removeSelectedPlugins()
{
    const auto selected = table.getSelectedRows();

    // Rows are removed from the highest selected row down. Each removal shifts the rows after it,
    // so this order keeps the lower row numbers valid.
    for (int i = selected.size(); --i >= 0;)
        removePluginItem (selected[i]);
}

void PluginManagerComponent::removePluginItem (int row)
{
    // Rows below getNumTypes() are types; the rest index the blacklist by the row minus that
    // count.
    if (row < list.getNumTypes())
        list.removeType (list.getTypes()[row]);
    else
        list.removeFromBlacklist (list.getBlacklistedFiles()[row - list.getNumTypes()]);
}

void PluginManagerComponent::removeMissingPlugins()
{
    const auto types = list.getTypes();

    // A type whose format is not registered is kept, because no format can be asked whether it
    // still exists.
    for (int i = types.size(); --i >= 0;)
    {
        const auto& type = types.getReference (i);

        if (auto* format = [&]() -> juce::AudioPluginFormat*
            {
                for (auto* f : formats.getFormats())
                    if (f->getName() == type.pluginFormatName)
                        return f;
                return nullptr;
            }())
            if (! format->doesPluginStillExist (type))
                list.removeType (type);
    }
}

bool PluginManagerComponent::canShowSelectedFolder() const
{
    // Only the first selected row counts, and only a type row whose identifier is an existing
    // absolute path.
    const auto row = table.getSelectedRow (0);
    const auto types = list.getTypes();

    if (! juce::isPositiveAndBelow (row, types.size()))
        return false;

    const auto& identifier = types.getReference (row).fileOrIdentifier;
    return juce::File::isAbsolutePath (identifier) && juce::File (identifier).exists();
}

void PluginManagerComponent::showSelectedFolder()
{
    if (canShowSelectedFolder())
        juce::File (list.getTypes()[table.getSelectedRow (0)].fileOrIdentifier).getParentDirectory().startAsProcess();
}

juce::PopupMenu PluginManagerComponent::createOptionsMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (clearListItem, "Clear list");
    menu.addItem (removeSelectedItem, "Remove selected plug-in from list", table.getNumSelectedRows() > 0);
    menu.addItem (showFolderItem, "Show folder containing selected plug-in", canShowSelectedFolder());
    menu.addItem (removeMissingItem, "Remove any plug-ins whose files no longer exist");
    menu.addSeparator();

    // The item id carries the format's index, so handleOptionsMenuResult finds the format by
    // subtracting scanItemBase. For example, format 2 gets id 12.
    for (int i = 0; i < formats.getNumFormats(); ++i)
    {
        auto* format = formats.getFormat (i);

        if (format->canScanForPlugins())
            menu.addItem (scanItemBase + i, "Scan for new or updated " + format->getName() + " plug-ins");
    }

    return menu;
}

void PluginManagerComponent::handleOptionsMenuResult (int result)
{
    switch (result)
    {
        case clearListItem:
            list.clear();
            break;
        case removeSelectedItem:
            removeSelectedPlugins();
            break;
        case showFolderItem:
            showSelectedFolder();
            break;
        case removeMissingItem:
            removeMissingPlugins();
            break;
        default:
            // Any other id is taken as a scan item; an id that yields no format is ignored.
            if (auto* format = formats.getFormat (result - scanItemBase))
                scanFor (*format);
            break;
    }
}

void PluginManagerComponent::showOptionsMenu()
{
    createOptionsMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (optionsButton.get()),
                                       [safe = juce::Component::SafePointer<PluginManagerComponent> (this)] (int result)
                                       {
                                           // Result 0 means the menu was dismissed. The
                                           // SafePointer skips the result if the component was
                                           // deleted while the menu was open.
                                           if (safe != nullptr && result != 0)
                                               safe->handleOptionsMenuResult (result);
                                       });
}

void PluginManagerComponent::loadPlugin (int row)
{
    const auto types = list.getTypes();

    if (! juce::isPositiveAndBelow (row, types.size()))
        return;

    // The plug-in loads into the nearest MDIPanel ancestor, or else through a PluginHostView
    // ancestor's panel. With neither ancestor, the double-click does nothing.
    if (auto* panel = findParentComponentOfClass<MDIPanel>())
        panel->loadPlugin (types.getReference (row));
    else if (auto* view = findParentComponentOfClass<PluginHostView>())
        view->getPanel().loadPlugin (types.getReference (row));
}

// Every drag is accepted; scanAndAddDragAndDroppedFiles decides which of the files are plug-ins.
bool PluginManagerComponent::isInterestedInFileDrag (const juce::StringArray&) { return true; }

void PluginManagerComponent::filesDropped (const juce::StringArray& files, int, int)
{
    juce::OwnedArray<juce::PluginDescription> typesFound;
    // This call adds the types it finds to the list; the local array is not read afterwards.
    list.scanAndAddDragAndDroppedFiles (formats, files, typesFound);
}
