// cuiSheet: column widths stored in the settings (sheets named in GI_CellWidthRegList),
// their limits, fitting a column to its texts, and the events of the event manager.
#include "base/cmcEvMan.h"
#include "base/cmcGTex.h"
#include "base/cmcSettingsStore.h"
#include "base/cmcTextTables.h"
#include "cells/CellHost.h"
#include "cells/indActiveCell.h"
#include "cells/indModelData.h"
#include "ui/cuiCellStyle.h"
#include "ui/cuiGrid.h"
#include "ui/cuiSheet.h"
#include "ui/cuiSheetMenu.h"
#include "ui/cuiSheetRef.h"

#include <QFontMetricsF>
#include <QMenu>

#include <algorithm>

namespace {
// Each entry of this list in the main text table reads "name:subkey". Both readers stop at the
// first entry that is empty, starts with '#' or has no colon.
constexpr const char* widthListKey = "GI_CellWidthRegList";
// Every stop column is kept between these bounds. The 650 cap holds while loading; after a resize
// or a fit the cap shrinks to the viewport width left beside the fixed columns.
constexpr int minWidth = 10;
constexpr int maxWidth = 650;

std::string widthKeyPath(const std::string& subkey)
{
    // For subkey "X" the path is indSettingsRoot + "\Display\X\colwidth". resetStoredWidths
    // deletes the same key, relative to indSettingsRoot.
    return std::string(indSettingsRoot) + "\\Display\\" + subkey + "\\colwidth";
}
} // namespace

std::string cuiSheet::widthSubkey() const
{
    // Only the name part of the width key is looked up, so the kind letters do not change which
    // list entry matches.
    const std::string name = cuiSheetRef::Parse(widthKey_).name;
    cmcGTex& main = MainText();
    for (int i = 0;; ++i) {
        const std::string line = main.GetEntry(widthListKey, i);
        const std::size_t colon = line.find(':');
        if (line.empty() || line[0] == '#' || colon == std::string::npos)
            return {};
        // The match needs the whole text before the colon to equal the name. With name "Ch", the
        // entry "Chan:x" fails on colon == name.size(). An empty name never matches, so the loop
        // runs on to the list's end and returns an empty subkey.
        if (!name.empty() && line.compare(0, colon, name) == 0 && colon == name.size())
            return line.substr(colon + 1);
    }
}

void cuiSheet::LoadColumnWidths()
{
    const std::string subkey = widthSubkey();
    if (subkey.empty() || cells_.empty())
        return;
    cmcSettingsStore& store = cmcSettings();
    const std::string path = widthKeyPath(subkey);
    // The header row is the style's fixed row count, limited to the last row so that CellAt stays
    // inside the sheet when it has fewer rows.
    const int headerRow = std::min(styleFixedRows_, rows_ - 1);
    // While this flag is set, any GridColumnResized call clamps with the fixed 650 cap instead of
    // the viewport-based limit.
    loadingWidths_ = true;
    for (int c = 0; c < cols_; ++c) {
        // Only columns whose header cell is a stop carry a stored width. The value name is the
        // column index as decimal text, e.g. "3".
        if (!CellAt(c, headerRow).cell.IsStop())
            continue;
        const std::optional<std::int32_t> value =
            store.ReadInteger(cmcSettingsRoot::CurrentUser, path, std::to_string(c));
        if (!value)
            continue;
        if (Printing()) {
            // The stored screen width, scaled to the printer's font, never wider than measured.
            const QFont font = cuiCellStyle::Font(basicCell_.EffectiveFont(), printScale_);
            // This is the scale from screen to print. With point size 10 at zoom 100 the divisor
            // is max(1, 16) = 16 and f = 10*16/16*0.1 = 1.0. At zoom 50 the divisor is 8 and f =
            // 2.0. The max(1, ...) keeps the divisor at least 1 when zoom is below 7.
            const double f =
                font.pointSizeF() > 0
                    ? font.pointSizeF() * 16.0 / std::max(1, host_.MenuState().zoomPercent * 16 / 100) * 0.1
                    : 1.0;
            // A stored 120 with f 1.5 gives 180, used only when the measured width is larger.
            grid_->SetColWidth(c, std::min(grid_->ColWidth(c), static_cast<int>(*value * f + 0.5)));
        } else {
            grid_->SetColWidth(c, *value);
        }
    }
    // Loaded widths are clamped to 10..650 without regard to the viewport width.
    clampColumnWidths(true);
    loadingWidths_ = false;
}

void cuiSheet::SaveColumnWidths()
{
    // A printing sheet writes nothing back, so printer-scaled widths never replace the stored
    // screen widths. A sheet without cells writes nothing either.
    if (Printing() || cells_.empty())
        return;
    const std::string subkey = widthSubkey();
    if (subkey.empty())
        return;
    cmcSettingsStore& store = cmcSettings();
    const std::string path = widthKeyPath(subkey);
    // Here the header row is the grid's fixed row count. LoadColumnWidths uses styleFixedRows_
    // limited to the last row.
    const int headerRow = grid_->FixedRows();
    for (int c = 0; c < cols_; ++c) {
        if (CellAt(c, headerRow).cell.IsStop())
            store.WriteInteger(cmcSettingsRoot::CurrentUser, path, std::to_string(c), grid_->ColWidth(c));
    }
}

// Deletes the stored widths of every sheet in the list, not only this sheet's. The list is walked
// with the same stop rule as widthSubkey.
void cuiSheet::resetStoredWidths()
{
    cmcGTex& main = MainText();
    cmcSettingsStore& store = cmcSettings();
    for (int i = 0;; ++i) {
        const std::string line = main.GetEntry(widthListKey, i);
        const std::size_t colon = line.find(':');
        if (line.empty() || line[0] == '#' || colon == std::string::npos)
            break;
        store.DeleteKey(cmcSettingsRoot::CurrentUser, indSettingsRoot,
                        "Display\\" + line.substr(colon + 1) + "\\colwidth");
    }
}

void cuiSheet::clampColumnWidths(bool loading)
{
    if (cells_.empty())
        return;
    int limit = maxWidth;
    // Example: a 500 pixel viewport with 60 pixels of fixed columns gives a limit of 440. A
    // viewport narrower than the fixed part yields 10.
    if (!loading)
        limit = std::clamp(grid_->viewport()->width() - grid_->FixedWidth(), minWidth, maxWidth);
    const int headerRow = grid_->FixedRows();
    for (int c = 0; c < cols_; ++c) {
        if (!CellAt(c, headerRow).cell.IsStop())
            continue;
        const int width = grid_->ColWidth(c);
        if (width < minWidth)
            grid_->SetColWidth(c, minWidth);
        else if (width > limit)
            grid_->SetColWidth(c, limit);
    }
}

void cuiSheet::GridColumnResized()
{
    // The width is clamped before it is saved, so the stored value is always the limited one.
    clampColumnWidths(loadingWidths_);
    SaveColumnWidths();
}

int cuiSheet::textWidth(const std::string& text, const QFont& font) const
{
    if (text.empty())
        return 0;
    const QFontMetricsF metrics(font);
    double width = 0;
    for (const QString& line : QString::fromStdString(text).split('\n'))
        width = std::max(width, metrics.horizontalAdvance(line));
    // The widest line of multi-line text counts, plus 8 pixels of padding scaled by printScale_,
    // then rounded.
    return static_cast<int>(width + 8 * printScale_ + 0.5);
}

void cuiSheet::autoFitColumn(int col)
{
    if (col < 0 || col >= cols_)
        return;
    const int fixedRows = grid_->FixedRows();
    int width = 0;
    for (int r = 0; r < rows_; ++r) {
        cmcCellObj& cell = CellAt(col, r).cell;
        const QFont font = cuiCellStyle::Font(cell.EffectiveFont() != nullptr ? cell.EffectiveFont()
                                                                              : basicCell_.EffectiveFont());
        if (r < fixedRows) {
            // A header cell whose right neighbour has the Joined bit adds nothing to this column's
            // width.
            if (col + 1 < cols_ && (CellAt(col + 1, r).cell.layout & cmcCellObj::Joined) != 0)
                continue;
            width = std::max(width, textWidth(cell.DisplayText(), font));
        } else {
            indActiveCell active(host_);
            // Body cells with logic are measured by the text indActiveCell gives for them, the
            // others by their display text.
            width =
                std::max(width, textWidth(cell.HasLogic() ? active.textOf(&cell) : cell.DisplayText(), font));
        }
    }
    // The widest text becomes the width, then the viewport limit applies and the result is saved.
    // A column of empty cells gets 0 and is raised to 10.
    grid_->SetColWidth(col, width);
    clampColumnWidths(false);
    SaveColumnWidths();
}

// --- events ---------------------------------------------------------------------------------

void cuiSheet::onEvent(void* user, const cmcEvent& event)
{
    auto& sheet = *static_cast<cuiSheet*>(user);
    switch (event.code) {
    case cmcEvCode::AskCurrentCell:
        // The sheet answers only when arg1 is its own menu, so other sheets that get the same
        // event stay silent.
        if (sheet.menu_ && event.arg1 == reinterpret_cast<std::intptr_t>(&sheet.menu_->Menu()) &&
            !sheet.cells_.empty()) {
            // The asker copies the cell at once.
            cmcEvents().Answer(
                reinterpret_cast<std::intptr_t>(&sheet.CellAt(sheet.grid_->Col(), sheet.grid_->Row()).cell));
        }
        break;
    case cmcEvCode::RedrawAll:
    case cmcEvCode::RedrawIndex:
    case cmcEvCode::RedrawFromIndex: {
        cmcCellObj cell;
        cell.category = 0;
        cell.logic = 0;
        // A cell with category and logic 0 carries the redrawn index in arg, or -1 for RedrawAll.
        // Each redraw code passes its own scope value to RedrawRelated.
        cell.arg = event.code == cmcEvCode::RedrawAll ? -1 : static_cast<int>(event.arg2);
        cmcCellCapsule capsule;
        capsule.cell = &cell;
        const int scope = event.code == cmcEvCode::RedrawAll     ? 0x20
                          : event.code == cmcEvCode::RedrawIndex ? 0x08
                                                                 : 0x40;
        sheet.RedrawRelated(capsule, scope);
        break;
    }
    case cmcEvCode::CommitEdits:
        sheet.CommitEditor();
        break;
    case cmcEvCode::RefreshSheetTitle:
        sheet.RefreshTitleEvent();
        break;
    case cmcEvCode::AddRows:
        // A zero count in arg1 means one row.
        sheet.AddRowsEvent(event.arg1 == 0 ? 1 : static_cast<int>(event.arg1));
        break;
    case cmcEvCode::RemoveRows:
        sheet.RemoveRowsEvent(event.arg1 == 0 ? 1 : static_cast<int>(event.arg1));
        break;
    default:
        break;
    }
}
