#pragma once
// The adjustment mode of the program: entering it from the main window (password, caution,
// the read or, in the factory adjustment mode, none; the reboot wait after a read over the
// network adaptor; the radio put into its adjustment state and tuned to the first channel
// that holds data), the adjustment window, the alignment backup written before the first
// store, and putting a backup back. The exchanges themselves are indAdjust's; the cells see
// this object through clAdjustAccess.
#include "cells/clAdjustAccess.h"
#include "link/indAdjust.h"
#include "link/indAdjustState.h"

#include <QPointer>

#include <cstdint>
#include <string>

class indMain;
class iuiRebootWait;
class iuiWinAd;

class iuiAdjustMode final : public clAdjustAccess {
public:
    explicit iuiAdjustMode(indMain& main);
    ~iuiAdjustMode() override;
    iuiAdjustMode(const iuiAdjustMode&) = delete;
    iuiAdjustMode& operator=(const iuiAdjustMode&) = delete;

    // The command of the main window (CL_Menu_Ad_Read).
    void Enter();
    // Runs on every event the model main object receives: once the radio has entered its
    // adjustment state, the first memory channel that holds data is selected.
    void Poll();
    // Event 47: opens the adjustment window (reading the items), or closes it when open.
    void ToggleWindow();
    // Reads the items again (Update, CL_Menu_View_Ad_Update with the window open).
    bool ReadItems();
    // The restore command: a backup chosen in a file dialog, then RestoreBackupPath.
    void RestoreBackup();
    // Stores the items of the backup at path into the radio (and the working image); false,
    // with a message, when the file is not a backup, belongs to another radio, or the radio
    // is not in its adjustment state.
    bool RestoreBackupPath(const std::string& path);

    // The radio is being read for the adjustment mode.
    [[nodiscard]] bool ReadingForAdjustment() const { return state_.marker == indAdjustState::Reading; }
    // The radio has been put into its adjustment state in this run.
    [[nodiscard]] bool Entered() const { return entered_; }
    [[nodiscard]] const indAdjustState& State() const { return state_; }
    [[nodiscard]] iuiWinAd* Window() const;
    [[nodiscard]] iuiRebootWait* RebootWait() const;
    // The alignment backup of today for the radio last read.
    [[nodiscard]] std::string BackupPath() const;
    [[nodiscard]] static std::string BackupFolder();

    // clAdjustAccess
    [[nodiscard]] int ReadingCount() const override;
    [[nodiscard]] Reading ReadingAt(int index) const override;
    [[nodiscard]] int FilterItem(int section, int edge) const override;
    [[nodiscard]] int PowerItem(int row, int column) const override;
    [[nodiscard]] std::optional<int> ItemValue(int item) const override;
    [[nodiscard]] std::optional<Target> SearchTarget(int row, int column) const override;
    [[nodiscard]] int Channel() const override { return channel_; }
    bool Store(int item, int value) override;
    bool Sweep(int item) override;
    bool Search(int row, int column) override;
    bool SelectChannel(int channel) override;

private:
    void readDone(int code, bool cancelled);
    void enterState();
    void leave();
    // The before-store hook: today's backup of what the radio held, false (with a message)
    // when it cannot be written or nothing is known yet.
    bool writeBackup();
    void refresh();

    indMain& main_;
    indAdjustState state_;
    indAdjust adjust_;
    bool destroying_ = false; // the windows it owns go without calling back
    bool entered_ = false;
    bool stateEntered_ = false; // the entering exchange of this entry succeeded
    bool imageFromRadio_ = false; // the working image's items are the radio's (read)
    bool readingsValid_ = false;
    std::uint8_t channel_ = 0;
    QPointer<iuiWinAd> window_;
    QPointer<iuiRebootWait> wait_;
};
