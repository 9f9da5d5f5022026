#pragma once
// The cell host of the main window: the screen's popups and clipboard (cuiCellHost), plus
// what only the main window knows: its commands, the state its menus show, the recent files,
// the language setting, the maker mode, the radio's clone information, help, and the
// modified state after every edit.
#include "ui/cuiCellHost.h"

#include <memory>

class cuiHelpKey;
class cuiHtmlHelp;
class cuiMain;

class iuiMainCellHost final : public cuiCellHost {
public:
    explicit iuiMainCellHost(cuiMain& main);
    ~iuiMainCellHost() override;

    [[nodiscard]] bool MakerMode() const override;
    [[nodiscard]] const indCloneInfo* CloneInfo() const override;
    void AfterEventRun() override;
    void RunCommand(int logic, int arg, const std::string& text) override;
    [[nodiscard]] CellMenuState MenuState() const override;
    [[nodiscard]] std::optional<std::string> RecentEntry(int n) const override;
    [[nodiscard]] int Language() const override;
    void SetLanguage(int language) override;
    void OpenRepeaterWindow(const cmcCellCapsule& opener) override;
    // Help: a page ("" the whole file) in the help window, a topic number in the popup.
    void OpenHelp(const std::string& topic) override;
    void OpenHelpPopup(int topic) override;
    // The help window and popup of the main window.
    [[nodiscard]] cuiHtmlHelp& HtmlHelp() { return *help_; }

    // The record the clone information cells show: the radio's latest answer or the sample.
    void SetCloneInfo(const indCloneInfo* info) { cloneInfo_ = info; }
    void SetMakerMode(bool on) { makerMode_ = on; }
    // The adjustment mode the adjustment cells show (the model main object's).
    [[nodiscard]] clAdjustAccess* Adjustment() const override { return adjustment_; }
    void SetAdjustment(clAdjustAccess* adjustment) { adjustment_ = adjustment; }

private:
    cuiMain& main_;
    const indCloneInfo* cloneInfo_ = nullptr;
    bool makerMode_ = false;
    clAdjustAccess* adjustment_ = nullptr;
    std::unique_ptr<cuiHtmlHelp> help_;
    std::unique_ptr<cuiHelpKey> helpKey_; // F1 on a sheet runs the popup menu's help command
};
