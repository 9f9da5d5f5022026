#pragma once
// What the two list sheets share (the channels of one bank, and the lists whose length the
// memory image holds): their state (bank, first entry, entry count, repeater, mark row),
// the entry loop that "LoopFrom" without a number begins, and the room for growth.
//
// Room for growth: the cell table holds more rows than the grid shows (42 for a bank, 532 for
// a list). After the fill every row past the last one shown is a copy of the row above it
// (arg + 1, same selection bits), so a row is shown or hidden without parsing when the list
// grows or shrinks (events 39 and 40). On those events the sheet follows its own list's
// count in the image: a sheet whose list did not change keeps its rows, so an insert in
// another list (the repeater window's, say) never adds rows here.
//
// Rows do not carry "SelectON"/"SelectOFF" marks here: every row takes part in block
// selection except the one the entry loop names (the row for a new entry).
#include "ui/cuiSheet.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

class iuiSh_List : public cuiSheet {
    Q_OBJECT
public:
    iuiSh_List(QWidget* parent, CellHost& host, const cmcCellCapsule* source, int startLogic, int startArg,
               cmcGTex& overlay, std::string sheetName, const cuiImageList* images, int roomRows);
    ~iuiSh_List() override;

    [[nodiscard]] int BankNumber() const { return bank_; }
    [[nodiscard]] int FirstEntry() const { return firstEntry_; }
    [[nodiscard]] int EntryCount() const { return entryCount_; }
    [[nodiscard]] int RepeaterNumber() const { return repeater_; }
    // The grid row at which the entry loop begins, -1 when the sheet has none.
    [[nodiscard]] int MarkRow() const { return markRow_; }
    // Rows of the cell table: those shown and the room after them.
    [[nodiscard]] int TableRows() const { return tableRows_; }
    // An entry of the whole table, room rows included; outside it a fatal stop.
    clsSheetCellId& TableCellAt(int col, int row);

protected:
    void ApplyDirective(const std::string& directive, ScanState& scan) override;
    void ScanRows(const std::string& key) override;
    void BuildCells() override;
    void BeforeRow(int row) override;

    // Begins the entry loop at the current line with count passes. A count of 0 with
    // skipWhenEmpty skips the next line (the loop body) instead; without it the body is
    // there once. The mark row is set when unset.
    void BeginEntryLoop(ScanState& scan, int count, bool skipWhenEmpty);
    // The grid row where the entry loop that begins now puts its first pass.
    [[nodiscard]] int NextRow() { return static_cast<int>(Rows().size()); }
    // The row that does not take part in block selection (the new entry's row); -1 none.
    void SetUnselectableRow(int row) { unselectableRow_ = row; }

    // Columns holding a cell that hidden names get width 0; then every zero-width column
    // loses its stops, in the whole table.
    void HideColumns(const std::function<bool(const cmcCellObj&)>& hidden);
    void DropStopsOfHiddenColumns();
    // The title band's text and font colour (nothing without a title band).
    void SetTitleBand(const std::string& text, std::uint32_t colour);

    // The list's count as the image holds it now.
    [[nodiscard]] virtual int CurrentEntryCount() = 0;
    // Whether events 39 and 40 change this sheet's rows.
    [[nodiscard]] virtual bool FollowsRowEvents() const { return true; }
    // Whether hiding rows for an event that gave a count keeps the cursor on its row (else
    // it moves up one row for each row hidden).
    [[nodiscard]] virtual bool KeepsCursorOnCountedHide() const { return false; }
    // Answers to the questions 36 (position) and 38 (current row, none: not answered).
    [[nodiscard]] virtual std::pair<int, int> PositionAnswer() const = 0;
    [[nodiscard]] virtual std::optional<std::pair<int, int>> CurrentRowAnswer() const { return std::nullopt; }

    int bank_ = 0;
    int firstEntry_ = 0;
    int entryCount_ = 0;
    int repeater_ = 0;

private:
    static void onListEvent(void* user, const cmcEvent& event);
    void followCount(bool counted);
    void showRows(int n);
    void hideRows(int n, bool keepCursor);
    void setRowSelectable(int row, bool on);
    void placeCursor(int col, int row);
    void markUnselectable();

    int roomRows_;
    int tableRows_ = 0;
    int shownRows_ = 0;
    int markRow_ = -1;
    int unselectableRow_ = -1;
};
