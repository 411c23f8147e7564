#pragma once

#include "app/CurrentVersions.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** What the panel tells the user after an update check: that it is current, that a newer panel
    is available (with a way to the download page), or that the service could not be reached.
*/
class UpdateDialog
{
public:
    /** The results of the "Updates Available" dialog. */
    enum Result
    {
        ok = 1,
        cancel = 2,
        download = 3,
        update = 4
    };

    /** The page the "Download" button opens. */
    static const char* const downloadPage;

    /** What a finished check has to tell. */
    enum class Report
    {
        nothing,    ///< an older panel, or an answer without a panel version
        current,    ///< "Update": this panel is the current one
        newer,      ///< "Updates Available": the dialog with the way to the download page
        unreachable ///< the service did not answer
    };

    static Report getReportFor (const CurrentVersions& versions);

    /** The message box of a report; none for nothing to tell. */
    static std::optional<juce::MessageBoxOptions> getMessageFor (Report report, const CurrentVersions& versions);

    /** Shows that report, if there is one, without waiting for the user. */
    static void showReportFor (const CurrentVersions& versions);

    /** Offers the newer panel; the user's choice goes to the handler of its result. */
    static void run (const CurrentVersions& versions);

    static void handleResult (int result);
    static void handleUpdate();
    static void handleDownload();
    static void handleOk();
    static void handleCancel();

private:
    UpdateDialog() = delete;
};
