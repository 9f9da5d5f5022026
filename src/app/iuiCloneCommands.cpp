/*
 * Implements the window side of the clone commands. Each public command first copies the link
 * options from the environment into the clone manager, then starts the matching clone sequence.
 * The manager and sequences call back through the host methods to show progress, disable windows,
 * ask for the password, archive images and open the exchange log. The progress window and
 * accessory dialog are held as QPointer, so a window freed elsewhere reads as null. A hook left
 * unset makes its callback do nothing, answer 0 or answer an empty list.
 */
#include "app/iuiCloneCommands.h"

#include "app/cuiCloneProgress.h"
#include "app/cuiLinkOptionDialogs.h"
#include "app/indEnviron.h"
#include "app/indReadArchive.h"
#include "app/iuiAccessoryDialog.h"
#include "base/cmcGTex.h"
#include "base/cmcMessageBox.h"
#include "base/cmcText.h"
#include "base/cmcTextTables.h"
#include "cells/indDocument.h"
#include "platform/cmcFrameLogFile.h"
#include "platform/cmcMainWindow.h"

// sequences_ is handed manager_, which works because manager_ is declared before it and so is
// built first; swapping those two fields would give sequences_ an unbuilt manager.
iuiCloneCommands::iuiCloneCommands(indEnviron& env, indDocument& document, cmcLinkFactory& links)
    : env_(env), document_(document), manager_(links, *this), sequences_(manager_, document, *this)
{
    // A password stored by an earlier AskClonePassword is passed to the manager at the start; an
    // empty one is not set.
    if (!env_.clonePassword.empty())
        manager_.SetPassword(env_.clonePassword);
}

iuiCloneCommands::~iuiCloneCommands()
{
    // When the main window has already freed the dialog, the QPointer is null and deleting it does
    // nothing.
    delete accessory_.data();
    if (progress_)
        progress_->Finish();
    delete progress_.data();
}

// A fresh record is built before every command, so settings changed between commands apply to the
// next one. Only portSelect 1 selects the network, and any nonzero highSpeed counts as on.
void iuiCloneCommands::takeSettings()
{
    indLinkSettings settings;
    settings.network = env_.portSelect == 1;
    settings.comPort = env_.comPort;
    settings.highSpeed = env_.highSpeed != 0;
    settings.ipAddress = env_.ipAddress;
    settings.tcpPort = env_.tcpPort;
    manager_.SetLinkSettings(settings);
}

bool iuiCloneCommands::ReadRadio(indCloneSequences::Done done)
{
    takeSettings();
    return sequences_.ReadRadio(std::move(done));
}

void iuiCloneCommands::WriteRadio()
{
    takeSettings();
    (void)sequences_.WriteRadio();
}

void iuiCloneCommands::ShowCloneInfo()
{
    takeSettings();
    (void)sequences_.ShowCloneInfo();
}

// Unlike the other commands, this one takes no link settings.
void iuiCloneCommands::ShowSampleCloneInfo()
{
    sequences_.ShowSampleCloneInfo();
}

iuiAccessoryDialog& iuiCloneCommands::AccessoryDialog()
{
    if (!accessory_) {
        accessory_ = new iuiAccessoryDialog(cmcMainWindow());
        // The writer captures this; the destructor deletes the dialog, so the dialog never
        // outlives it. done gets true only for code 0 without a cancel.
        accessory_->SetWriter(
            [this](const iuiAccessoryDialog::Record& record, std::function<void(bool)> done) {
                takeSettings();
                return sequences_.WriteAccessorySettings(record, [done](const indCloneSequences::Outcome& o) {
                    done(o.code == 0 && !o.cancelled);
                });
            });
    }
    return *accessory_;
}

void iuiCloneCommands::ShowAccessorySettings()
{
    // While an operation runs, the dialog is not opened at all.
    if (manager_.IsBusy())
        return;
    iuiAccessoryDialog& dialog = AccessoryDialog();
    // The open flag brackets ShowModal so that SetWindowsEnabled disables and enables the dialog
    // too, but only while it is shown.
    manager_.SetAccessoryDialogOpen(true);
    dialog.ShowModal();
    manager_.SetAccessoryDialogOpen(false);
    // The main window is enabled after the dialog closes, whatever state an operation left it in.
    if (QWidget* main = cmcMainWindow())
        main->setEnabled(true);
}

void iuiCloneCommands::ShowProgress(const std::string& caption)
{
    // A window left from an earlier operation is finished and freed at once before the new one
    // replaces it.
    if (progress_) {
        progress_->Finish();
        delete progress_.data();
    }
    progress_ = new cuiCloneProgress(QString::fromStdString(caption), cmcMainWindow());
    progress_->show();
}

void iuiCloneCommands::UpdateProgress(long long done, long long total)
{
    if (progress_)
        progress_->SetProgress(done, total);
}

void iuiCloneCommands::CloseProgress()
{
    if (!progress_)
        return;
    progress_->Finish();
    // Unlike ShowProgress, this frees the window only once control returns to the event loop; the
    // pointer is cleared now, so later UpdateProgress calls are ignored.
    progress_->deleteLater();
    progress_ = nullptr;
}

void iuiCloneCommands::SetWindowsEnabled(bool enabled)
{
    if (QWidget* main = cmcMainWindow())
        main->setEnabled(enabled);
    if (accessory_ && manager_.AccessoryDialogOpen())
        accessory_->setEnabled(enabled);
}

std::optional<std::string> iuiCloneCommands::AskClonePassword()
{
    std::optional<std::string> password = ShowClonePasswordDialog(cmcMainWindow());
    // A given answer is kept in the environment, even an empty one; no answer leaves the stored
    // password unchanged.
    if (password)
        env_.clonePassword = *password;
    return password;
}

void iuiCloneCommands::ImageRead()
{
    if (onImageRead)
        onImageRead();
}

void iuiCloneCommands::ImageWritten()
{
    if (onImageWritten)
        onImageWritten();
}

void iuiCloneCommands::ShowCloneInfo(const indCloneInfo& info)
{
    if (onShowCloneInfo)
        onShowCloneInfo(info);
}

std::vector<std::string> iuiCloneCommands::PagesShowingDifferences(const cmcEeprom& written,
                                                                   const cmcEeprom& readBack)
{
    return pagesShowingDifferences ? pagesShowingDifferences(written, readBack) : std::vector<std::string>();
}

int iuiCloneCommands::CountDataErrors()
{
    return countDataErrors ? countDataErrors() : 0;
}

bool iuiCloneCommands::HasArchivedImage(const std::string& serial)
{
    return indArchiveHolds(serial);
}

bool iuiCloneCommands::ArchiveImage(const std::string& serial, const cmcEeprom& image)
{
    // On failure, the error box names the path from indArchiveNewPath, and false goes back to the
    // sequence.
    const std::string path = indArchiveNewPath(serial);
    if (document_.SaveReadImage(image, path) == cmcIcfResult::Ok)
        return true;
    cmcMessageBox(FormatTextArgs(MainText().GetMultiLineText("GI_AppMess_BackupFailed"), {path}),
                  MainText().GetText("GI_Sys_AppTitle"), cmcMbButtons::Ok, cmcMbIcon::Error);
    return false;
}

bool iuiCloneCommands::VerifyWrite()
{
    return env_.VerifyWriteOn();
}

cmcFrameLog* iuiCloneCommands::OpenExchangeLog()
{
    // Any previous log is closed and its path cleared first, so ExchangeLogPath stays empty unless
    // this command gets a log.
    log_.reset();
    logPath_.clear();
    if (env_.logExchanges == 0)
        return nullptr;
    auto log = std::make_unique<cmcFrameLogFile>(cmcNewExchangeLogPath());
    // A log that cannot be opened is reported with a warning, and the command runs on without a
    // log.
    if (!log->IsOpen()) {
        cmcMessageBox(FormatTextArgs(MainText().GetMultiLineText("GI_AppMess_LogFailed"), {log->Path()}),
                      MainText().GetText("GI_Sys_AppTitle"), cmcMbButtons::Ok, cmcMbIcon::Exclamation);
        return nullptr;
    }
    logPath_ = log->Path();
    log_ = std::move(log);
    return log_.get();
}

void iuiCloneCommands::CloseExchangeLog()
{
    // logPath_ is kept, so the path of the last log stays readable after the command ends.
    log_.reset();
}
