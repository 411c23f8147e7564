/*
 * Turns the answer of a version check into a Report, turns a Report into a message box, and shows
 * it asynchronously. Only the newer-panel case goes through run, whose callback maps the pressed
 * button to a Result and hands it to handleResult; the other reports get a single OK box with no
 * callback. The Download result opens the download page in the default browser.
 */
#include "gui/controlpanel/UpdateDialog.h"

const char* const UpdateDialog::downloadPage = "https://www.orvisk.com/support/downloads";

namespace
{
juce::MessageBoxOptions updatesAvailable (const CurrentVersions& versions)
{
    return juce::MessageBoxOptions()
        .withIconType (juce::MessageBoxIconType::InfoIcon)
        .withTitle ("Updates Available")
        .withMessage ("Updates are available for your system: \n\n   - Quenwave v" + versions.getPanelVersion())
        .withButton ("Download")
        .withButton ("Cancel");
}

/** The framework's results count the buttons from 1, the last one giving 0; the dialog's own
    results are those of its buttons. */
int resultOfButton (int frameworkResult)
{
    // Every result other than the first button, including a dismissed box, becomes cancel, so ok
    // and update never come from this dialog.
    return frameworkResult == 1 ? UpdateDialog::download : UpdateDialog::cancel;
}
} // namespace

UpdateDialog::Report UpdateDialog::getReportFor (const CurrentVersions& versions)
{
    // Reachability is checked first; an unreachable service is never compared.
    if (! versions.wasReached())
        return Report::unreachable;

    const auto panel = versions.getPanelVersion();

    // An empty or whitespace-only version gives nothing to tell.
    if (panel.trim().isEmpty())
        return Report::nothing;

    // A positive result means the reported panel is ahead of this one, zero means equal, and a
    // negative result falls to nothing.
    const auto comparison = CurrentVersions::compareVersions (panel, CurrentVersions::getOwnPanelVersion());
    return comparison == 0 ? Report::current : comparison > 0 ? Report::newer
                                                              : Report::nothing;
}

std::optional<juce::MessageBoxOptions> UpdateDialog::getMessageFor (Report report, const CurrentVersions& versions)
{
    const auto notice = [] (juce::MessageBoxIconType icon, const juce::String& message)
    {
        return juce::MessageBoxOptions().withIconType (icon).withTitle ("Update").withMessage (message).withButton ("OK");
    };

    switch (report)
    {
        case Report::current:
            return notice (juce::MessageBoxIconType::InfoIcon, "You're on the current panel version: " + versions.getPanelVersion());
        case Report::newer:
            return updatesAvailable (versions);
        case Report::unreachable:
            return notice (juce::MessageBoxIconType::WarningIcon, "Could not reach the update service.");
        case Report::nothing:
            break;
    }

    // The nothing report, like any value the switch does not return on, gives no box.
    return std::nullopt;
}

void UpdateDialog::showReportFor (const CurrentVersions& versions)
{
    const auto report = getReportFor (versions);

    // A newer panel needs the dialog with a callback for Download; every other report is shown
    // without one.
    if (report == Report::newer)
        run (versions);
    else if (const auto message = getMessageFor (report, versions))
        juce::AlertWindow::showAsync (*message, nullptr);
}

void UpdateDialog::run (const CurrentVersions& versions)
{
    juce::AlertWindow::showAsync (updatesAvailable (versions), [] (int result)
                                  { handleResult (resultOfButton (result)); });
}

void UpdateDialog::handleResult (int result)
{
    // The value is compared against the Result enumerators, so unknown numbers do nothing.
    switch (result)
    {
        case ok:
            handleOk();
            break;
        case cancel:
            handleCancel();
            break;
        case download:
            handleDownload();
            break;
        case update:
            handleUpdate();
            break;
        default:
            break;
    }
}

void UpdateDialog::handleUpdate() {}

void UpdateDialog::handleDownload()
{
    juce::URL (downloadPage).launchInDefaultBrowser();
}

void UpdateDialog::handleOk() {}
void UpdateDialog::handleCancel() {}
