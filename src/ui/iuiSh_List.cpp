/*
 * Lays out and grows a list sheet whose rows follow a count of entries. ScanRows pads the scanned
 * rows with copies of the last row up to the room, BuildCells then shows only the scanned rows,
 * and later AddRows and RemoveRows events make followCount show or hide rows one at a time within
 * that room. The entry loop's first row (markRow_) is where the row counter restarts at
 * firstEntry_, and it bounds how far rows can be hidden. Columns are hidden by zero width, and
 * their cells lose their stop mark so the cursor skips them.
 */
#include "ui/iuiSh_List.h"

#include "base/cmcEvMan.h"
#include "base/cmcFatal.h"
#include "ui/cuiCellStyle.h"
#include "ui/cuiGrid.h"
#include "ui/iuiDirective.h"

#include <QLabel>

#include <algorithm>

iuiSh_List::iuiSh_List(QWidget* parent, CellHost& host, const cmcCellCapsule* source, int startLogic,
                       int startArg, cmcGTex& overlay, std::string sheetName, const cuiImageList* images,
                       int roomRows)
    : cuiSheet(parent, host, source, startLogic, startArg, overlay, std::move(sheetName), images),
      roomRows_(roomRows)
{
    // The sheet itself is the event's user pointer, so the destructor must unregister the same
    // pair before the sheet goes away.
    cmcEvents().Register(&iuiSh_List::onListEvent, this);
}

iuiSh_List::~iuiSh_List()
{
    cmcEvents().Unregister(&iuiSh_List::onListEvent, this);
}

clsSheetCellId& iuiSh_List::TableCellAt(int col, int row)
{
    std::vector<clsSheetCellId>& table = CellTable();
    // Bounded by tableRows_, the room, not by the rows shown now; cells are stored row by row.
    if (table.empty() || col < 0 || row < 0 || col >= ColCount() || row >= tableRows_)
        cmcFatalStop("Illegal Cell selection");
    return table[static_cast<std::size_t>(col + row * ColCount())];
}

// --- layout ----------------------------------------------------------------------------------

void iuiSh_List::ApplyDirective(const std::string& directive, ScanState& scan)
{
    // These two directives are ignored here rather than passed to the base sheet.
    if (iuiDirective::Is(directive, "SelectON") || iuiDirective::Is(directive, "SelectOFF"))
        return;
    cuiSheet::ApplyDirective(directive, scan);
}

void iuiSh_List::BeginEntryLoop(ScanState& scan, int count, bool skipWhenEmpty)
{
    // Only the first entry loop of a scan fixes the mark row.
    if (markRow_ < 0)
        markRow_ = NextRow();
    // An empty count skips the loop line only when asked; otherwise std::max runs the body once,
    // so count 0 still gives one row.
    if (count <= 0 && skipWhenEmpty) {
        scan.skip = 1;
        return;
    }
    scan.loopStart = scan.line;
    scan.loopEnd = -1;
    scan.loopCount = std::max(count, 1);
    scan.bodyRows = 0;
}

void iuiSh_List::ScanRows(const std::string& key)
{
    cuiSheet::ScanRows(key);
    std::vector<clsSheeRowAtr>& rows = Rows();
    shownRows_ = static_cast<int>(rows.size());
    markUnselectable();
    // The room: copies of the last row, which FillCells fills as repeats (arg + 1).
    const clsSheeRowAtr last = rows.back();
    // A printed sheet never grows: it keeps no room.
    tableRows_ = Printing() ? shownRows_ : std::max(roomRows_, shownRows_);
    while (static_cast<int>(rows.size()) < tableRows_)
        AddRow(last.line, last.selectOn);
    // Marked again because the unselectable row may be one of the copies just added.
    markUnselectable();
    SetTableRows(tableRows_);
}

void iuiSh_List::markUnselectable()
{
    std::vector<clsSheeRowAtr>& rows = Rows();
    if (unselectableRow_ >= 0 && unselectableRow_ < static_cast<int>(rows.size()))
        rows[static_cast<std::size_t>(unselectableRow_)].selectOn = false;
}

void iuiSh_List::BuildCells()
{
    cuiSheet::BuildCells();
    // The grid shows the scanned rows; the rest of the table waits for events 39.
    SetTableRows(shownRows_);
    // Cells exist for the whole room, but the grid shows only the scanned rows.
    Grid().SetSize(ColCount(), shownRows_);
}

void iuiSh_List::BeforeRow(int row)
{
    if (row == markRow_)
        RowCounters()[0] = firstEntry_;
}

void iuiSh_List::HideColumns(const std::function<bool(const cmcCellObj&)>& hidden)
{
    for (int c = 0; c < ColCount(); ++c) {
        for (int r = 0; r < tableRows_; ++r) {
            // One matching cell in any row of the room hides the whole column.
            if (hidden(TableCellAt(c, r).cell)) {
                Grid().SetColWidth(c, 0);
                break;
            }
        }
    }
    DropStopsOfHiddenColumns();
}

void iuiSh_List::DropStopsOfHiddenColumns()
{
    for (int c = 0; c < ColCount(); ++c) {
        if (Grid().ColWidth(c) != 0)
            continue;
        for (int r = 0; r < tableRows_; ++r) {
            cmcCellObj& cell = TableCellAt(c, r).cell;
            // Without a stop mark, placeCursor never chooses a cell of the hidden column.
            cell.marks = static_cast<std::uint8_t>(cell.marks & ~cmcCellObj::Stop);
        }
    }
}

void iuiSh_List::SetTitleBand(const std::string& text, std::uint32_t colour)
{
    QLabel* band = TitleBand();
    if (band == nullptr)
        return;
    band->setText(QString::fromStdString(text));
    QPalette palette = band->palette();
    palette.setColor(QPalette::WindowText, cuiCellStyle::Colour(colour));
    band->setPalette(palette);
}

// --- events ----------------------------------------------------------------------------------

void iuiSh_List::onListEvent(void* user, const cmcEvent& event)
{
    auto& sheet = *static_cast<iuiSh_List*>(user);
    switch (event.code) {
    // Answers with the subclass's PositionAnswer.
    case cmcEvCode::AskChannelPosition: {
        const auto [first, second] = sheet.PositionAnswer();
        cmcEvents().Answer(first, second);
        break;
    }
    case cmcEvCode::AskCurrentRow:
        // Answers only when the sheet has a current row to give.
        if (const auto answer = sheet.CurrentRowAnswer())
            cmcEvents().Answer(answer->first, answer->second);
        break;
    case cmcEvCode::AddRows:
    case cmcEvCode::RemoveRows:
        sheet.followCount(event.arg1 != 0);
        break;
    default:
        break;
    }
}

void iuiSh_List::followCount(bool counted)
{
    // entryCount_ is left unchanged in these cases, so a later call measures the change from the
    // older count.
    if (CellTable().empty() || Printing() || !FollowsRowEvents())
        return;
    const int now = CurrentEntryCount();
    // For example 5 entries known and 7 now gives a delta of 2 and two rows shown.
    const int delta = now - entryCount_;
    entryCount_ = now;
    if (delta > 0)
        showRows(delta);
    else if (delta < 0)
        hideRows(-delta, counted && KeepsCursorOnCountedHide());
}

void iuiSh_List::setRowSelectable(int row, bool on)
{
    // With no multi-select mode no row is selectable for blocks, even when on is true.
    const bool selectable = on && MultiSelectMode() != MultiSelect::None;
    for (int c = 0; c < ColCount(); ++c) {
        TableCellAt(c, row).multiSelectable = selectable;
        Grid().InvalidateCell(c, row);
    }
}

// The row before the new one becomes an entry like the others; the new row is the one for a
// further entry and stays out of block selection. The room is the limit.
void iuiSh_List::showRows(int n)
{
    for (int i = 0; i < n && RowCount() < tableRows_; ++i) {
        const int row = RowCount();
        if (row > 0)
            setRowSelectable(row - 1, true);
        setRowSelectable(row, false);
        SetTableRows(row + 1);
        Grid().SetSize(ColCount(), row + 1);
        // The new row takes the height of the row above it.
        if (row > 0)
            Grid().SetRowHeight(row, Grid().RowHeight(row - 1));
    }
}

void iuiSh_List::hideRows(int n, bool keepCursor)
{
    // The fixed rows and the entry loop's first row always stay.
    const int floor = std::max({markRow_ + 1, Grid().FixedRows() + 1, 1});
    n = std::min(n, RowCount() - floor);
    if (n <= 0)
        return;
    ClearSelection();
    const int rows = RowCount() - n;
    const int col = CurrentCol();
    int target = keepCursor ? CurrentRow() : CurrentRow() - n;
    // Clamped to the remaining rows, and no higher than the mark row or the fixed rows where there
    // are enough rows.
    target = std::clamp(target, std::min(std::max(markRow_, Grid().FixedRows()), rows - 1), rows - 1);
    if (target != CurrentRow())
        placeCursor(col, target);
    for (int i = 0; i < n; ++i) {
        const int last = RowCount() - 1;
        if (last > 0)
            setRowSelectable(last - 1, false);
        SetTableRows(last);
        Grid().SetSize(ColCount(), last);
    }
}

// The stop cell of row nearest to col (the left one on a tie) becomes current.
void iuiSh_List::placeCursor(int col, int row)
{
    for (int d = 0; d < ColCount(); ++d) {
        // At d 0 both candidates are col; if no stop cell exists in the row the cursor stays where
        // it is.
        for (const int c : {col - d, col + d}) {
            if (c >= 0 && c < ColCount() && CellAt(c, row).cell.IsStop()) {
                MoveTo(c, row);
                return;
            }
        }
    }
}
