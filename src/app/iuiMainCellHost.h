#pragma once
// The cell host of the main window: the screen's popups and clipboard (cuiCellHost), plus
// what only the main window knows: its commands, the state its menus show, the recent files,
// the language setting, the maker mode, the radio's clone information, help, and the
// modified state after every edit.
#include "ui/cuiCellHost.h"

class cuiMain;

class iuiMainCellHost final : public cuiCellHost {
public:
    explicit iuiMainCellHost(cuiMain& main);

    [[nodiscard]] bool MakerMode() const override;
    [[nodiscard]] const indCloneInfo* CloneInfo() const override;
    void AfterEventRun() override;
    void RunCommand(int logic, int arg, const std::string& text) override;
    [[nodiscard]] CellMenuState MenuState() const override;
    [[nodiscard]] std::optional<std::string> RecentEntry(int n) const override;
    [[nodiscard]] int Language() const override;
    void SetLanguage(int language) override;
    void OpenRepeaterWindow(const cmcCellCapsule& opener) override;

    // The record the clone information cells show: the radio's latest answer or the sample.
    void SetCloneInfo(const indCloneInfo* info) { cloneInfo_ = info; }
    void SetMakerMode(bool on) { makerMode_ = on; }

private:
    cuiMain& main_;
    const indCloneInfo* cloneInfo_ = nullptr;
    bool makerMode_ = false;
};
