#pragma once
// The cell host of an image laid out beside the program's for a comparison: its own document,
// and the program's answers to everything else a page's layout and texts depend on (the
// maker mode, the bank and site, the clone information, the language, the menus' state), so
// both images are laid out as the screen shows them. Nothing opens: popups, the clipboard,
// help and commands do nothing.
#include "cells/CellHost.h"

class cuiCompareHost final : public CellHost {
public:
    // view: the program's host, which outlives this one.
    cuiCompareHost(indDocument& document, const CellHost& view) : document_(document), view_(view) {}

    indDocument& Document() override { return document_; }
    [[nodiscard]] int CurrentBank() const override { return view_.CurrentBank(); }
    [[nodiscard]] bool MakerMode() const override { return view_.MakerMode(); }
    [[nodiscard]] int CurrentSite() const override { return view_.CurrentSite(); }
    [[nodiscard]] const indCloneInfo* CloneInfo() const override { return view_.CloneInfo(); }
    [[nodiscard]] std::string SerialNumber() const override { return view_.SerialNumber(); }
    [[nodiscard]] CellMenuState MenuState() const override { return view_.MenuState(); }
    [[nodiscard]] std::optional<std::string> RecentEntry(int n) const override { return view_.RecentEntry(n); }
    [[nodiscard]] int Language() const override { return view_.Language(); }

    void OpenSelectionPopup(const cmcCellCapsule&, const std::string&, int, int) override {}
    void OpenModelSelectionPopup(const cmcCellCapsule&, const std::string&, int, int, const std::string&) override
    {
    }
    void OpenBitFieldPopup(const cmcCellCapsule&, unsigned, int, int, int) override {}
    void OpenTextPopup(const cmcCellCapsule&, const std::string&, int) override {}
    void OpenCharacterEditor(const cmcCellCapsule&, const std::string&, int, int) override {}
    void SetClipboardText(const std::string&) override {}
    void OpenHelp(const std::string&) override {}
    void OpenHelpPopup(int) override {}

private:
    indDocument& document_;
    const CellHost& view_;
};
