/*
 * Fills a list sheet whose length comes from the memory image. SetKind reads the first kind
 * letter, and for 'R' and 'M' the command's items, into the list state. loopCount turns that
 * letter into the passes of the entry loop, which ApplyDirective starts while the layout is
 * scanned. After the base fill, FillCells hides the other multi tables when one table is printed,
 * then drops the stops of zero-width columns. CurrentEntryCount and FollowsRowEvents let the base
 * class follow the image's count on row events, while GetTitle and RefreshTitleEvent build titles
 * from overlay texts.
 */
#include "ui/iuiSh_Mch.h"

#include "base/cmcGTex.h"
#include "base/cmcOverlayLoading.h"
#include "base/cmcScrBlock.h"
#include "base/cmcText.h"
#include "cells/CellHost.h"
#include "cells/clRecordArg.h"
#include "cells/ctCategory.h"
#include "cells/datCounts.h"
#include "cells/indDocument.h"
#include "ui/cuiGrid.h"
#include "ui/cuiPrintState.h"
#include "ui/iuiDirective.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {

constexpr std::uint32_t clYellow = 0x0000FFFF;
constexpr int multiTableEntries = 16;
constexpr int maxLanguageRows = 255;

// True only for the letters whose list takes new entries. An empty kind gives '\0', which is
// excluded before the search.
bool isListLetter(char c)
{
    return c != '\0' && std::string_view("QRXqx").find(c) != std::string_view::npos;
}

// Counts the banks holding at least one channel, not the highest bank in use. With channels only
// in banks 0 and 3 the result is 2.
int banksInUse(const cmcEeprom& image)
{
    int banks = 0;
    for (int k = 0; k < datBanks; ++k) {
        if (datChannelCount(image, k) > 0)
            ++banks;
    }
    return banks;
}

} // namespace

iuiSh_Mch::iuiSh_Mch(QWidget* parent, CellHost& host, const cmcCellCapsule* source, int startLogic,
                     int startArg, cmcGTex& overlay, std::string sheetName, const cuiImageList* images)
    : iuiSh_List(parent, host, source, startLogic, startArg, overlay, std::move(sheetName), images, RoomRows)
{
    // While printing, repeater_ keeps its default of 0 unless SetKind's 'R' command names a site
    // in argument 1.
    if (!cuiPrintState::Printing() && source != nullptr && source->cell != nullptr)
        repeater_ = source->cell->arg;
}

std::string iuiSh_Mch::SetKind(std::string kind)
{
    // The command is parsed from the string the base returns, not from the argument passed in.
    std::string stored = cuiSheet::SetKind(std::move(kind));
    const cmcScrBlock command(stored);
    const cmcEeprom& image = Host().Document().Working();
    switch (letter()) {
    case 'R':
        // An empty argument 1 keeps the site the constructor took from the opening cell. "R 3"
        // selects site 3, and the first entry and count are then read for that site from the
        // working image.
        if (!command.Item(1).empty())
            repeater_ = std::atoi(command.Item(1).c_str());
        firstEntry_ = datFirstRepeater(image, repeater_);
        entryCount_ = datRepeaterCount(image, repeater_);
        break;
    case 'M':
        firstEntry_ = 0;
        entryCount_ = multiTableEntries;
        // Print mode needs both a first item starting with 'P' and a table number. "M P,2" shows
        // table 2, while "M P" leaves multiTable_ false and table_ 0.
        multiTable_ = command.Item(0).starts_with('P') && !command.Item(1).empty();
        table_ = multiTable_ ? std::atoi(command.Item(1).c_str()) : 0;
        break;
    case 'X':
    case 'Q':
    case 'x':
    case 'q':
        firstEntry_ = 0;
        // Taken here once; on row events the base calls CurrentEntryCount again to follow inserts
        // and deletions.
        entryCount_ = CurrentEntryCount();
        break;
    default:
        break;
    }
    return stored;
}

// Letters other than R, X, x, Q and q return the stored entryCount_ unchanged, so 'M' stays at 16.
int iuiSh_Mch::CurrentEntryCount()
{
    const cmcEeprom& image = Host().Document().Working();
    switch (letter()) {
    case 'R':
        return datRepeaterCount(image, repeater_);
    case 'X':
    case 'x':
        return datIndividualIdCount(image);
    case 'Q':
    case 'q':
        return datTalkGroupCount(image);
    default:
        return entryCount_;
    }
}

bool iuiSh_Mch::FollowsRowEvents() const
{
    return isListLetter(letter());
}

// For the editable lists the count is the entryCount_ kept since SetKind, and they get the extra
// new-entry row. C, B, Y, Z and W read the image or the language list on each call, and they are
// the only letters whose empty loop drops its body. 'M' has neither.
std::optional<iuiSh_Mch::LoopCount> iuiSh_Mch::loopCount()
{
    const cmcEeprom& image = Host().Document().Working();
    switch (letter()) {
    case 'R':
    case 'X':
    case 'x':
    case 'Q':
    case 'q':
        return LoopCount{entryCount_, true, false};
    case 'M':
        return LoopCount{entryCount_, false, false};
    case 'C':
        return LoopCount{datChannelCount(image, Host().CurrentBank()), false, true};
    case 'B':
        return LoopCount{banksInUse(image), false, true};
    case 'Y':
        // Capped at 255 rows however many languages there are.
        return LoopCount{std::min(cmcLanguageCount(), maxLanguageRows), false, true};
    case 'Z':
        return LoopCount{datIndividualIdCount(image), false, true};
    case 'W':
        return LoopCount{datTalkGroupCount(image), false, true};
    default:
        return std::nullopt;
    }
}

// "LoopFrom" without a number: the entry loop. On paper it holds the entries only (an empty
// list prints no row); on screen the lists that take new entries get one more row, and the
// loop's last row stays out of block selection.
void iuiSh_Mch::ApplyDirective(const std::string& directive, ScanState& scan)
{
    // On screen the directive skips the number of lines it names; while printing it does nothing
    // and its block is scanned normally.
    if (iuiDirective::Is(directive, "Only_Print")) {
        if (!cuiPrintState::Printing())
            scan.skip = iuiDirective::SkipCount(directive);
        return;
    }
    // A numbered LoopFrom goes to the base class. For a letter without a loop count the directive
    // is consumed with no effect.
    if (iuiDirective::Is(directive, "LoopFrom") && !iuiDirective::Number(directive)) {
        const std::optional<LoopCount> loop = loopCount();
        if (!loop)
            return;
        if (Printing()) {
            // On paper an empty list drops the loop body for every letter, and no new-entry row is
            // added.
            BeginEntryLoop(scan, loop->count, true);
            return;
        }
        // Example: an individual-ID list of 4 entries with NextRow 10 loops 5 times over rows 10
        // to 14, and row 14 (the new entry's) stays out of block selection. With an empty list the
        // count is 1, so the body appears once as the new-entry row.
        const int count = loop->count + (loop->newEntryRow ? 1 : 0);
        const int first = NextRow();
        BeginEntryLoop(scan, count, loop->skipWhenEmpty);
        // The count is 0 only for an empty list without a new-entry row. No row is marked then,
        // since first + count - 1 would name the row before the loop.
        if (count > 0)
            SetUnselectableRow(first + count - 1);
        return;
    }
    iuiSh_List::ApplyDirective(directive, scan);
}

void iuiSh_Mch::FillCells(const std::string& key)
{
    // The base fill runs first so that the cells exist before they are classified. Stops are
    // dropped last so that columns hidden by hideOtherTables lose theirs too.
    cuiSheet::FillCells(key);
    if (multiTable_)
        hideOtherTables();
    DropStopsOfHiddenColumns();
}

// The multi tables stand side by side and in blocks below each other; a print of one table
// ("M P,t") hides the columns and rows of the others. A row without a table cell (a heading,
// a spacer) goes with the table rows that follow it, else with those before it.
void iuiSh_Mch::hideOtherTables()
{
    // Gives the multi-table number of a cell, or -1 when the cell has no logic, its category is
    // out of range, or its record kind is not the multi table.
    const auto tableOf = [this](int col, int row) {
        const cmcCellObj& cell = CellAt(col, row).cell;
        if (!cell.HasLogic() || cell.category < 0 || cell.category >= ctNoCategory ||
            ctRecordKind(cell.category) != datKindMultiTable)
            return -1;
        return clRecordOfArg(datKindMultiTable, cell.arg);
    };
    // The enum order matters: max() lets Own beat Others and Others beat Nothing, so a row or
    // column holding any cell of the shown table is kept even if other tables share it.
    enum class Shows { Nothing, Others, Own };
    cuiGrid& grid = Grid();
    std::vector<Shows> rows(static_cast<std::size_t>(RowCount()), Shows::Nothing);
    std::vector<Shows> cols(static_cast<std::size_t>(ColCount()), Shows::Nothing);
    for (int r = 0; r < RowCount(); ++r) {
        for (int c = 0; c < ColCount(); ++c) {
            const int table = tableOf(c, r);
            if (table < 0)
                continue;
            const Shows shows = table == table_ ? Shows::Own : Shows::Others;
            for (Shows* seen : {&rows[static_cast<std::size_t>(r)], &cols[static_cast<std::size_t>(c)]})
                *seen = std::max(*seen, shows);
        }
    }
    // Only columns whose table cells all belong to other tables get width 0; columns without table
    // cells keep their width.
    for (int c = 0; c < ColCount(); ++c)
        if (cols[static_cast<std::size_t>(c)] == Shows::Others)
            grid.SetColWidth(c, 0);
    // In this backward pass, a row without table cells takes the class of the nearest classified
    // row below it. For example, a heading above another table's rows is hidden with them.
    Shows following = Shows::Nothing;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (*row == Shows::Nothing)
            *row = following;
        following = *row;
    }
    // After the backward pass, only the rows below the last table row are still Nothing. Here they
    // take the class of the row above, and every row classed Others gets height 0.
    Shows preceding = Shows::Nothing;
    for (int r = 0; r < RowCount(); ++r) {
        Shows& row = rows[static_cast<std::size_t>(r)];
        if (row == Shows::Nothing)
            row = preceding;
        preceding = row;
        if (row == Shows::Others)
            grid.SetRowHeight(r, 0);
    }
}

std::string iuiSh_Mch::GetTitle()
{
    const std::string& name = SheetName();
    // Repeater-site sheets show the printer heading and the site numbered from 1 in a three-wide
    // field, so site 0 prints as "  1".
    if (name == "GI_Sheet_RptSetWin" || name == "GI_Sheet_RptSetWin_POMO") {
        return Format("%s (%s:%3d)", Overlay().GetText("GI_AppInd_RptSheet_Printer_Head").c_str(),
                      Overlay().GetText("GI_AppInd_Sheet_Title_Site").c_str(), repeater_ + 1);
    }
    if (name == "GI_Sheet_Digital_Ind_Id" || name == "GI_Sheet_Digital_Grp_Id" ||
        name == "GI_Sheet_POMO_Ind_Id" || name == "GI_Sheet_POMO_Grp_Id")
        return cuiSheet::GetTitle();
    if (name == "GI_Sheet_MultipleTable")
        return Format("%s - %d", cuiSheet::GetTitle().c_str(), MultiTableNumber() + 1);
    return {};
}

// The site's title band: the sheet's title, the site number and the channels still free.
void iuiSh_Mch::RefreshTitleEvent()
{
    // Only repeater-site sheets have this band.
    if (letter() != 'R')
        return;
    // Free channels are counted over all sites: the maximum less the channels that every site
    // together uses in the working image.
    const int free = datMaxRepeaters - datTotalRepeaters(Host().Document().Working());
    SetTitleBand(Format(" %s - %s:%3d  (%s%4d)", cuiSheet::GetTitle().c_str(),
                        Overlay().GetText("GI_AppInd_Sheet_Title_Site").c_str(), repeater_ + 1,
                        Overlay().GetText("GI_AppInd_RptSheet_Title_Free").c_str(), free),
                 clYellow);
}
