#pragma once
// What the small windows need around them in the tests: the sheet test bed (shipped overlay,
// virtual timers, event manager, document), a cell host that holds a clone information
// record and a language setting and records the language writes and the clipboard, and a
// shown top-level window as the owner, placed inside the primary work area.
#include "UiTestBed.h"

#include "cells/indCloneInfo.h"
#include "ui/cuiCellHost.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class cuiSheet;

class WindowHost final : public cuiCellHost {
public:
    using cuiCellHost::cuiCellHost;

    [[nodiscard]] const indCloneInfo* CloneInfo() const override { return record ? &*record : nullptr; }
    [[nodiscard]] int Language() const override { return language; }
    void SetLanguage(int value) override
    {
        language = value;
        languageWrites.push_back(value);
    }
    void SetClipboardText(const std::string& text) override { clipboard = text; }

    std::optional<indCloneInfo> record;
    int language = 0;
    std::vector<int> languageWrites;
    std::string clipboard;
};

class WindowTestBed {
public:
    WindowTestBed();
    ~WindowTestBed();
    WindowTestBed(const WindowTestBed&) = delete;
    WindowTestBed& operator=(const WindowTestBed&) = delete;

    void Settle() { ui.Settle(); }
    [[nodiscard]] QWidget& Owner() { return *owner_; }
    // Deletes the owner window (the windows it owns go with it).
    void DestroyOwner() { owner_.reset(); }

    // The text a cell of the sheet shows, as the sheet's paint run makes it.
    [[nodiscard]] std::string ShownText(cuiSheet& sheet, int col, int row);
    // Where the cell of this logic stands in the sheet; false when it is not there (or is
    // there more than once).
    [[nodiscard]] static bool FindCell(cuiSheet& sheet, int logic, int& col, int& row);
    // The cell's rectangle with the cells joined to it on its right.
    [[nodiscard]] static QRect RunRect(cuiSheet& sheet, int col, int row);

    UiTestBed ui;
    WindowHost host;

private:
    std::unique_ptr<QWidget> owner_;
};
