#pragma once
// The lists whose length the memory image holds: the channels of a repeater site, the
// individual-ID and talk-group lists, the multi tables and a few lists read from the image
// or the overlays. The first kind letter names the list and is read as a command:
//   "R" the channels of repeater site n (argument 1, else the opening cell's arg),
//   "X"/"x" the individual IDs, "Q"/"q" the talk groups, "M" the 16 entries of a multi
//   table ("M P,t" prints table t),
// and, for the entry loop only, "C" the selected bank's channels, "B" the banks in use, "Y"
// the language list, "Z" the individual IDs, "W" the talk groups. On screen the lists R, X,
// x, Q and q get one more row, for a new entry, which stays out of block selection.
// "Only_Print" blocks appear only while the main window's printing flag is set.
#include "ui/iuiSh_List.h"

class iuiSh_Mch final : public iuiSh_List {
    Q_OBJECT
public:
    static constexpr int RoomRows = 532;

    // The repeater site is the opening cell's arg, except while the printing flag is set.
    iuiSh_Mch(QWidget* parent, CellHost& host, const cmcCellCapsule* source, int startLogic, int startArg,
              cmcGTex& overlay, std::string sheetName, const cuiImageList* images = nullptr);

    std::string SetKind(std::string kind) override;
    // The printed title, by sheet name; empty for names without one.
    std::string GetTitle() override;

    [[nodiscard]] bool MultiTableMode() const { return multiTable_; }
    // The multi table the sheet shows, from 0.
    [[nodiscard]] int MultiTableNumber() const { return multiTable_ ? table_ : 0; }

protected:
    void ApplyDirective(const std::string& directive, ScanState& scan) override;
    void FillCells(const std::string& key) override;
    void RefreshTitleEvent() override;
    [[nodiscard]] int CurrentEntryCount() override;
    [[nodiscard]] bool FollowsRowEvents() const override;
    [[nodiscard]] bool KeepsCursorOnCountedHide() const override { return true; }
    [[nodiscard]] std::pair<int, int> PositionAnswer() const override { return {0, firstEntry_}; }
    [[nodiscard]] std::optional<std::pair<int, int>> CurrentRowAnswer() const override
    {
        return std::pair{repeater_, 0};
    }

private:
    [[nodiscard]] char letter() const { return Kind().empty() ? '\0' : Kind().front(); }
    // The passes of the entry loop on screen and whether an empty one drops its body; none
    // for letters without an entry loop.
    struct LoopCount {
        int count = 0;
        bool newEntryRow = false; // one more row on screen, for a new entry
        bool skipWhenEmpty = false;
    };
    [[nodiscard]] std::optional<LoopCount> loopCount();
    void hideOtherTables();

    bool multiTable_ = false;
    int table_ = 0;
};
