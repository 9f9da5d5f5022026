/*
 * Steps the adjustment mode through state_.marker. Enter sets Reading, then either skips the read
 * in the factory mode or reads the radio; readDone enters the state at once or after a reboot wait
 * over the network link. enterState sets Entering, and Poll later selects a channel and returns to
 * Idle. Each failure calls leave, which resets the marker and the manager's adjustment flag.
 * indAdjust calls writeBackup through its before-store hook.
 */
#include "app/iuiAdjustMode.h"

#include "app/cuiLinkOptionDialogs.h"
#include "app/cuiMainForm.h"
#include "app/indMain.h"
#include "app/iuiCloneCommands.h"
#include "app/iuiMainCellHost.h"
#include "base/cmcEvMan.h"
#include "base/cmcFileDialog.h"
#include "base/cmcGTex.h"
#include "base/cmcMessageBox.h"
#include "base/cmcText.h"
#include "base/cmcTextTables.h"
#include "cells/datTableRows.h"
#include "cells/indDocument.h"
#include "cells/indModelData.h"
#include "image/cmcEeprom.h"
#include "link/imcAdjustFrames.h"
#include "link/imcAdjustItems.h"
#include "link/indAdjustBackup.h"
#include "link/indCloneMan.h"
#include "platform/cmcDataFolder.h"
#include "ui/iuiRebootWait.h"
#include "ui/iuiWinAd.h"

#include <QDate>

#include <algorithm>

namespace {

// Channel numbers run from 1 to this count, both in Poll's search and in SelectChannel.
constexpr int channels = 32;
// A memory channel holds data when one of its first four bytes is not 0.
constexpr int channelBytes = 4;
constexpr int filterEdges = 3;
constexpr int filterSections = 2;
// The portSelect value after whose read the radio restarts, so readDone waits before entering.
constexpr int networkLink = 1;

void tell(const std::string& text, cmcMbIcon icon)
{
    (void)cmcMessageBox(text, MainText().GetText("GI_Sys_AppTitle"), cmcMbButtons::Ok, icon);
}

std::string message(const char* key, std::initializer_list<std::string_view> args = {})
{
    return FormatTextArgs(MainText().GetMultiLineText(key), args);
}

std::string today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

// The measurement captures among the read items: their answers are readings, not items
// the radio holds, so they are not part of a backup.
bool isMeasurement(int item)
{
    return item == imcMeasureSweep || item == imcMeasureSearch;
}

} // namespace

// Wires indAdjust to this object. It refreshes the views, counts as enabled when there is no main
// form or the form is enabled, and writes the backup before a store.
iuiAdjustMode::iuiAdjustMode(indMain& main)
    : main_(main), adjust_(main.Clone().Manager(), main.Document(), state_)
{
    adjust_.SetRefresh([this] { refresh(); });
    adjust_.SetEnabledTest([this] { return main_.Form() == nullptr || main_.Form()->isEnabled(); });
    adjust_.SetBeforeStore([this] { return writeBackup(); });
}

iuiAdjustMode::~iuiAdjustMode()
{
    // Set before the deletes so the windows' callbacks (the closed hook, the reboot wait's
    // completion) do nothing while they go. The QPointer is null for a window already gone.
    destroying_ = true;
    if (wait_)
        delete wait_.data();
    if (window_)
        delete window_.data();
}

iuiWinAd* iuiAdjustMode::Window() const
{
    return window_.data();
}

iuiRebootWait* iuiAdjustMode::RebootWait() const
{
    return wait_.data();
}

void iuiAdjustMode::refresh()
{
    cmcEvents().Send(cmcEvCode::AdjustValuesChanged);
    cmcEvents().Send(cmcEvCode::RedrawAll);
}

void iuiAdjustMode::leave()
{
    state_.marker = indAdjustState::Idle;
    main_.Clone().Manager().SetAdjustMode(false);
}

void iuiAdjustMode::Enter()
{
    indCloneMan& manager = main_.Clone().Manager();
    const bool askedBefore = state_.passwordAccepted;
    if (!AskAdjustReadPassword(main_.Env(), state_.passwordAccepted, main_.Form()))
        return;
    if (!askedBefore && state_.passwordAccepted)
        cmcEvents().Post(cmcEvCode::RedrawAll);
    // A cancelled caution or a busy manager returns before the marker changes, so nothing needs
    // undoing.
    if (cmcMessageBox(MainText().GetMultiLineText("GI_Mess_Adjust_Caution"), MainText().GetText("GI_Sys_AppTitle"),
                      cmcMbButtons::OkCancel, cmcMbIcon::Exclamation) != cmcMbResult::Ok ||
        manager.IsBusy())
        return;
    state_.marker = indAdjustState::Reading;
    manager.SetAdjustMode(true);
    // From here the marker is Reading and the manager is in adjustment mode. Every path below
    // either reaches enterState or calls leave to undo both.
    if (main_.FactoryAdjustMode()) {
        // The radio is already in the hands of the factory: no read.
        cmcEvents().Send(cmcEvCode::RedrawAll);
        enterState();
        return;
    }
    // The read replaces the working image: unsaved changes are offered to be saved first.
    if (main_.ConfirmSave(false) == cuiMain::Confirm::Cancel ||
        !main_.Clone().ReadRadio([this](const indCloneSequences::Outcome& o) { readDone(o.code, o.cancelled); }))
        leave();
}

void iuiAdjustMode::readDone(int code, bool cancelled)
{
    if (code != 0 || cancelled) {
        leave();
        return;
    }
    // Marks the working image as the radio's; writeBackup and RestoreBackupPath's serial check
    // depend on this.
    imageFromRadio_ = true;
    if (main_.Env().portSelect != networkLink) {
        enterState();
        return;
    }
    // Over the network adaptor the radio starts again after the read.
    cmcGTex& texts = MainText();
    // The wait window is held through a QPointer; when it completes, it enters the state unless
    // this object is being destroyed.
    wait_ = new iuiRebootWait(main_.Form(), texts.GetText("GI_Mess_AdjRead_RebootWait_Title"),
                              texts.GetMultiLineText("GI_Mess_AdjRead_RebootWait_Message"),
                              texts.GetText("GI_Mess_AdjRead_RebootWait_Button"),
                              indOverlayInteger("GI_Mess_AdjRead_RebootWait_Time", 0, 0), [this] {
                                  if (!destroying_)
                                      enterState();
                              });
}

void iuiAdjustMode::enterState()
{
    state_.marker = indAdjustState::Entering;
    // Cleared so that Poll waits for this exchange's success, not an earlier entry's.
    stateEntered_ = false;
    // Sends the entering sub-command with value 1. Success sets entered_ for the whole run and
    // stateEntered_ for this entry; a failure code leaves the mode.
    const bool started = adjust_.SetAdjustItem(imcSubEnter, 1, nullptr, false, [this](int code) {
        if (code != 0) {
            leave();
            return;
        }
        entered_ = true;
        stateEntered_ = true;
    });
    if (!started)
        leave();
}

void iuiAdjustMode::Poll()
{
    // The radio took the entering exchange (its refresh events come before its end).
    if (state_.marker != indAdjustState::Entering || !stateEntered_ || main_.Clone().Manager().IsBusy())
        return;
    const cmcEeprom& image = main_.Document().Working();
    int chosen = 1;
    // Picks the first channel with a non-zero byte among the first four of its record, else
    // channel 1. Records follow the table's place, so channel 3 starts at place + 2 × record size.
    for (int channel = 1; channel <= channels; ++channel) {
        bool holdsData = false;
        const int record = datTablePlace(datBankChannelTableId) +
                           datTableRecordSize(datBankChannelTableId) * (channel - 1);
        for (int i = 0; i < channelBytes; ++i)
            holdsData = holdsData || image.GetByte(record + i) != 0;
        if (holdsData) {
            chosen = channel;
            break;
        }
    }
    // The marker is Idle before the request is made; on success the manager's adjustment flag is
    // cleared, which ends the entry sequence.
    state_.marker = indAdjustState::Idle;
    if (!adjust_.SetAdjustItem(imcSubSelectChannel, static_cast<std::uint8_t>(chosen), &channel_, false))
        state_.marker = indAdjustState::Entering; // the main window was busy: the next event tries again
    else
        main_.Clone().Manager().SetAdjustMode(false);
}

bool iuiAdjustMode::ReadItems()
{
    // Readings count as valid only after a successful read, but the views refresh either way.
    return adjust_.ReadAdjustItems([this](int code) {
        if (code == 0)
            readingsValid_ = true;
        refresh();
    });
}

void iuiAdjustMode::ToggleWindow()
{
    const std::string name = iuiWinAd::DefaultSheet;
    // When the window is open, this only asks it, by event and sheet name, to close. The closed
    // hook then notifies the main object unless this object is being destroyed.
    if (window_) {
        cmcEvents().Send(cmcEvCode::CloseAdjustWindow, name);
        return;
    }
    iuiWinAd::Hooks hooks;
    hooks.update = [this] { (void)ReadItems(); };
    hooks.closed = [this] {
        if (!destroying_)
            main_.AdjustWindowClosed();
    };
    hooks.placement = main_.WindowPlacementHooks();
    window_ = new iuiWinAd(main_.Form(), main_.Host(), MainText().GetText("GI_Sys_AppTitle"), MainText(), name,
                           &main_.TreeImages(), std::move(hooks));
    const QRect placed = window_->geometry();
    (void)main_.Env().StoreFormPosition(name, placed.left(), placed.top(), placed.width(), placed.height(), -1, -1,
                                        -1, -1, cmcFormPosition::Normal, 1);
    (void)ReadItems();
}

std::string iuiAdjustMode::BackupFolder()
{
    return cmcUserDataFolder() + "alignment";
}

std::string iuiAdjustMode::BackupPath() const
{
    return indAdjustBackupPath(BackupFolder(), main_.Clone().Manager().Info().SerialNumber(), today());
}

bool iuiAdjustMode::writeBackup()
{
    indAdjustBackup backup{main_.Clone().Manager().Info().SerialNumber(), today(), {}};
    // The items last read from the radio, then those with a place in the image as the radio
    // held them when it was read (the reference copy; sweeps and searches change it only
    // after this backup).
    const auto known = [&backup](int item) {
        return std::any_of(backup.items.begin(), backup.items.end(),
                           [item](const std::pair<int, int>& kept) { return kept.first == item; });
    };
    // Readings come first, and only when the last read succeeded; measurement items are skipped.
    if (readingsValid_)
        for (const std::uint8_t item : imcAdjustReadItems())
            if (!isMeasurement(item))
                backup.items.emplace_back(item, state_.items[item]);
    // Image items come next, from the last-read copy. They are taken only after a read from the
    // radio and only for addressed items the readings did not already supply; known searches
    // linearly.
    if (imageFromRadio_)
        for (int item = 0; item < imcAdjustItemCount; ++item)
            if (const std::optional<int> address = imcAdjustItemAddress(item); address && !known(item))
                backup.items.emplace_back(item, main_.Document().LastRead().GetByte(*address));
    if (backup.items.empty()) {
        tell(message("GI_AppMess_Adjust_NothingToBackUp"), cmcMbIcon::Error);
        return false;
    }
    const std::string error = indWriteAdjustBackup(BackupPath(), backup);
    if (!error.empty()) {
        tell(message("GI_AppMess_Adjust_BackupError", {error}), cmcMbIcon::Error);
        return false;
    }
    return true;
}

void iuiAdjustMode::RestoreBackup()
{
    cmcFileDialogRequest request;
    request.defaultExt = MainText().GetEntry("GI_Sys_Dialog_FOpenAdjBackup", 0);
    request.filter = MainText().GetEntry("GI_Sys_Dialog_FOpenAdjBackup", 1);
    request.folder = BackupFolder();
    if (const std::optional<std::string> path = cmcFileDialog(request))
        (void)RestoreBackupPath(*path);
}

// Checks run in order: the file must parse, then the radio must have entered its adjustment state
// this run. Only when the image was read from the radio must the serials match as well.
bool iuiAdjustMode::RestoreBackupPath(const std::string& path)
{
    std::string error;
    const std::optional<indAdjustBackup> backup = indReadAdjustBackup(path, error);
    if (!backup) {
        tell(message("GI_AppMess_Adjust_RestoreError", {error}), cmcMbIcon::Error);
        return false;
    }
    if (!entered_) {
        tell(message("GI_AppMess_Adjust_NotEntered"), cmcMbIcon::Error);
        return false;
    }
    const std::string radio = main_.Clone().Manager().Info().SerialNumber();
    if (imageFromRadio_ && backup->serial != radio) {
        tell(message("GI_AppMess_Adjust_RestoreOtherRadio", {backup->serial, radio}), cmcMbIcon::Error);
        return false;
    }
    // The items are copied so the completion callback still holds them after backup goes out of
    // scope. On success each one goes to WriteItem and the count is reported.
    const std::vector<std::pair<int, int>> items = backup->items;
    return adjust_.StoreAdjustItems(items, [this, items](int code) {
        if (code != 0)
            return;
        for (const auto& [item, value] : items)
            adjust_.WriteItem(item, value);
        tell(message("GI_AppMess_Adjust_Restored", {std::to_string(items.size())}), cmcMbIcon::Information);
    });
}

int iuiAdjustMode::ReadingCount() const
{
    return imcAdjustReadCount;
}

// Out-of-range indexes return a default Reading; the value is filled in only when the last read
// succeeded.
clAdjustAccess::Reading iuiAdjustMode::ReadingAt(int index) const
{
    Reading reading;
    if (index < 0 || index >= imcAdjustReadCount)
        return reading;
    reading.item = imcAdjustReadItems()[static_cast<std::size_t>(index)];
    if (readingsValid_)
        reading.value = state_.items[static_cast<std::size_t>(reading.item)];
    return reading;
}

// The filter items come in pairs of the two sections: centre, low edge, high edge.
int iuiAdjustMode::FilterItem(int section, int edge) const
{
    // Edges step by two with the sections adjacent: section 1, edge 2 gives first sweep item + 2 ×
    // 2 + 1. Arguments are clamped, so edge 7 counts as 2.
    return imcAdjustFirstSweepItem + filterSections * std::clamp(edge, 0, filterEdges - 1) +
           std::clamp(section, 0, filterSections - 1);
}

int iuiAdjustMode::PowerItem(int row, int column) const
{
    return imcAdjustSearchItem(row, column);
}

// The item's value is its byte in the working image; an item with no address has no value.
std::optional<int> iuiAdjustMode::ItemValue(int item) const
{
    const std::optional<int> address = imcAdjustItemAddress(item);
    if (!address)
        return std::nullopt;
    return main_.Document().Working().GetByte(*address);
}

std::optional<clAdjustAccess::Target> iuiAdjustMode::SearchTarget(int row, int column) const
{
    const std::optional<imcAdjustTarget> target = imcAdjustSearchTarget(row, column);
    if (!target)
        return std::nullopt;
    return Target{target->target, target->tolerance};
}

// WriteItem gets the value only after the radio accepted it (code 0).
bool iuiAdjustMode::Store(int item, int value)
{
    return adjust_.StoreAdjustItem(item, value, [this, item, value](int code) {
        if (code == 0)
            adjust_.WriteItem(item, value);
    });
}

bool iuiAdjustMode::Sweep(int item)
{
    return adjust_.SweepAdjustItem(item);
}

bool iuiAdjustMode::Search(int row, int column)
{
    return adjust_.MatchAdjustItem(row, column);
}

bool iuiAdjustMode::SelectChannel(int channel)
{
    if (channel < 1 || channel > channels)
        return false;
    return adjust_.SetAdjustItem(imcSubSelectChannel, static_cast<std::uint8_t>(channel), &channel_, false);
}
