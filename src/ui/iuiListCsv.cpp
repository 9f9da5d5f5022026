#include "ui/iuiListCsv.h"

#include "base/cmcCsv.h"
#include "base/cmcFatal.h"
#include "base/cmcGTex.h"
#include "base/cmcText.h"
#include "base/cmcTextTables.h"
#include "cells/clLogic.h"
#include "cells/ctCategory.h"
#include "cells/datCounts.h"
#include "cells/datRecordKind.h"
#include "cells/datRecordLayout.h"
#include "cells/indCellDesk.h"
#include "cells/indDocument.h"
#include "cells/indModelData.h"
#include "ui/cuiGrid.h"
#include "ui/cuiSheet.h"
#include "ui/cuiSheetFactory.h"

#include <array>
#include <memory>

namespace {

// This family has one bank and one repeater site: the lists are those of bank 0 and site 0.
constexpr int bankOrSite = 0;

constexpr std::array lists{
    iuiListCsv::List{"channels", "GI_Csv_List_Channels", datKindChannel},
    iuiListCsv::List{"ids", "GI_Csv_List_IndividualIds", datKindIndividualId},
    iuiListCsv::List{"talkgroups", "GI_Csv_List_TalkGroups", datKindTalkGroup},
    iuiListCsv::List{"repeaters", "GI_Csv_List_Repeaters", datKindRepeater},
};

std::string text(const char* key, std::initializer_list<std::string_view> args = {})
{
    return FormatTextArgs(MainText().GetText(key), args);
}

// One shown column of a list page: its heading and its cell on the list's first entry row.
struct Column {
    std::string heading;
    indCellRef cell;
};

// A list page as drawn: the shown columns and the texts of the first entries' rows.
struct Page {
    std::vector<Column> columns;
    std::vector<std::vector<std::string>> entries;
};

// The entries begin on the first row below the fixed rows; the last fixed row holds the
// column headings.
Page layOut(CellHost& host, const std::string& reference, int entries)
{
    const std::unique_ptr<cuiSheet> sheet(cuiCreateSheet(nullptr, host, MainText(), reference, nullptr));
    sheet->Build();
    const cuiGrid& grid = sheet->Grid();
    const int first = grid.FixedRows();
    if (first < 1 || first >= sheet->RowCount())
        cmcFatalStop("The list page " + reference + " has no heading row and entry row");
    Page page;
    std::vector<int> shown;
    for (int col = 0; col < sheet->ColCount(); ++col) {
        if (grid.ColWidth(col) < 1)
            continue;
        shown.push_back(col);
        const cmcCellObj& cell = sheet->CellAt(col, first).cell;
        page.columns.push_back({sheet->DrawnText(col, first - 1), {{}, cell.category, cell.logic, cell.arg}});
    }
    for (int entry = 0; entry < entries && first + entry < sheet->RowCount(); ++entry) {
        std::vector<std::string>& texts = page.entries.emplace_back();
        for (int col : shown)
            texts.push_back(sheet->DrawnText(col, first + entry));
    }
    return page;
}

std::string faultText(cmcCsvFault fault)
{
    switch (fault) {
    case cmcCsvFault::NotUtf8:
        return text("GI_Csv_Err_NotUtf8");
    case cmcCsvFault::QuoteInField:
        return text("GI_Csv_Err_QuoteInField");
    case cmcCsvFault::TextAfterQuote:
        return text("GI_Csv_Err_TextAfterQuote");
    case cmcCsvFault::UnclosedQuote:
        return text("GI_Csv_Err_UnclosedQuote");
    case cmcCsvFault::None:
        break;
    }
    return {};
}

// The import on the scratch copy: the file's lines entered into the page's cells.
class Importer {
public:
    Importer(indDocument& scratch, const iuiListCsv::List& list, const cmcCsvTable& table)
        : scratch_(scratch), desk_(scratch), list_(list), table_(table),
          page_(layOut(desk_.Host(), iuiListCsv::PageOf(list), 0))
    {
        desk_.TakeUnchangedTexts(true);
    }

    std::optional<iuiListCsv::Refusal> Run()
    {
        if (table_.records.empty())
            return iuiListCsv::Refusal{1, text("GI_Csv_Err_NoHeadings")};
        if (auto refused = matchHeadings())
            return refused;
        const std::size_t rows = table_.records.size() - 1;
        const std::size_t limit = static_cast<std::size_t>(datSlotsOf(list_.kind));
        if (rows > limit)
            return refusal(table_.records[1 + limit], text("GI_Csv_Err_TooMany", {std::to_string(limit)}));
        const std::size_t fields = table_.records.front().fields.size();
        for (std::size_t i = 1; i < table_.records.size(); ++i) {
            const cmcCsvRecord& record = table_.records[i];
            if (record.fields.size() != fields)
                return refusal(record, text("GI_Csv_Err_FieldCount",
                                            {std::to_string(record.fields.size()), std::to_string(fields)}));
        }
        if (auto refused = deleteSurplus(static_cast<int>(rows)))
            return refused;
        for (std::size_t i = 0; i < rows; ++i)
            if (auto refused = enterRow(static_cast<int>(i), table_.records[i + 1]))
                return refused;
        return std::nullopt;
    }

private:
    static iuiListCsv::Refusal refusal(const cmcCsvRecord& record, std::string reason)
    {
        return {record.line, std::move(reason)};
    }

    // Every heading of the file names a column of the page (a page may show two columns of
    // the same heading: they are matched in order); every column but the entry number is
    // there.
    std::optional<iuiListCsv::Refusal> matchHeadings()
    {
        const cmcCsvRecord& head = table_.records.front();
        fieldOf_.assign(page_.columns.size(), -1);
        for (std::size_t f = 0; f < head.fields.size(); ++f) {
            const std::string heading = TrimBlanks(head.fields[f]);
            bool known = false;
            bool matched = false;
            for (std::size_t c = 0; c < page_.columns.size() && !matched; ++c) {
                if (TrimBlanks(page_.columns[c].heading) != heading)
                    continue;
                known = true;
                if (fieldOf_[c] < 0) {
                    fieldOf_[c] = static_cast<int>(f);
                    matched = true;
                }
            }
            if (!matched)
                return refusal(head, text(known ? "GI_Csv_Err_ColumnTwice" : "GI_Csv_Err_UnknownColumn",
                                          {head.fields[f]}));
        }
        for (std::size_t c = 1; c < page_.columns.size(); ++c)
            if (fieldOf_[c] < 0)
                return refusal(head, text("GI_Csv_Err_MissingColumn", {page_.columns[c].heading}));
        return std::nullopt;
    }

    int count() const { return datUsedCount(scratch_.Working(), list_.kind, bankOrSite); }
    int first() const { return datFirstUsed(scratch_.Working(), list_.kind, bankOrSite); }

    indCellRef cellOf(std::size_t column, int entry) const
    {
        indCellRef cell = page_.columns[column].cell;
        cell.arg += entry;
        return cell;
    }

    // The entries the file has no line for go as the page's Delete takes them: the rows
    // selected together, Delete chosen on the first.
    std::optional<iuiListCsv::Refusal> deleteSurplus(int rows)
    {
        const int entries = count();
        if (rows >= entries)
            return std::nullopt;
        std::size_t owner = 0;
        while (owner < page_.columns.size() && ctRecordKind(page_.columns[owner].cell.category) != list_.kind)
            ++owner;
        if (owner == page_.columns.size())
            cmcFatalStop(std::string("The list page of ") + list_.word + " has no cell of its records");
        const int base = page_.columns[owner].cell.arg;
        const std::optional<std::string> refused = desk_.command(
            cellOf(owner, rows), clIndex(clLogic::CL_PMenu_Delete), base + rows, base + entries - 1);
        // The lines end there: the refusal goes to the line after the last.
        const int line = table_.records.back().line + 1;
        if (refused)
            return iuiListCsv::Refusal{line, *refused};
        if (count() != rows)
            return iuiListCsv::Refusal{line, text("GI_Csv_Err_NotDeleted")};
        return std::nullopt;
    }

    const std::string& fieldText(const cmcCsvRecord& record, std::size_t column) const
    {
        return record.fields[static_cast<std::size_t>(fieldOf_[column])];
    }

    bool shows(const cmcCsvRecord& record, std::size_t column, int entry)
    {
        return TrimBlanks(desk_.draw(cellOf(column, entry)).text) == TrimBlanks(fieldText(record, column));
    }

    std::string columnReason(std::size_t column, const std::string& reason) const
    {
        return text("GI_Csv_Err_Column", {page_.columns[column].heading, reason});
    }

    // The line's texts go into the entry's cells from the left. A cell that refuses its
    // text may take it once the cells right of it are in (a transmit frequency shown as off
    // by a later column, the cells of a channel on its blank row before the frequency that
    // adds it): the refused ones are entered again while each round takes one more.
    std::optional<iuiListCsv::Refusal> enterRow(int entry, const cmcCsvRecord& record)
    {
        std::vector<std::size_t> pending;
        for (std::size_t c = 1; c < page_.columns.size(); ++c)
            pending.push_back(c);
        std::vector<std::string> reasons(page_.columns.size());
        while (!pending.empty()) {
            std::vector<std::size_t> refused;
            for (std::size_t c : pending) {
                if (std::optional<std::string> reason =
                        desk_.assign({cellOf(c, entry), fieldText(record, c)})) {
                    reasons[c] = *reason;
                    refused.push_back(c);
                }
            }
            const bool progress = refused.size() < pending.size();
            pending = std::move(refused);
            if (!progress)
                break;
        }
        if (!pending.empty())
            return refusal(record, columnReason(pending.front(), reasons[pending.front()]));
        if (count() <= entry)
            return refusal(record, text("GI_Csv_Err_NoEntry"));
        return checkAgreement(entry, record);
    }

    // Two columns may show one value (an ID in decimal and in hexadecimal): a cell that does
    // not show its text after the line is entered once more, and when that changes a cell
    // that showed its own text, the two columns disagree. A cell that shows its value in
    // another form than the file's ("146.52" drawn as "146.520000") is left so.
    std::optional<iuiListCsv::Refusal> checkAgreement(int entry, const cmcCsvRecord& record)
    {
        const std::size_t n = page_.columns.size();
        std::vector<bool> shown(n);
        for (std::size_t c = 1; c < n; ++c)
            shown[c] = shows(record, c, entry);
        for (std::size_t c = 1; c < n; ++c) {
            if (shown[c])
                continue;
            // The text was taken once; entered again, only what it changes counts.
            (void)desk_.assign({cellOf(c, entry), fieldText(record, c)});
            for (std::size_t d = 1; d < n; ++d) {
                if (d == c)
                    continue;
                const bool now = shows(record, d, entry);
                if (shown[d] && !now)
                    return refusal(record, text("GI_Csv_Err_Disagree",
                                                {page_.columns[c].heading, page_.columns[d].heading}));
                shown[d] = now;
            }
            shown[c] = shows(record, c, entry);
        }
        return std::nullopt;
    }

    indDocument& scratch_;
    indCellDesk desk_;
    const iuiListCsv::List& list_;
    const cmcCsvTable& table_;
    Page page_;
    std::vector<int> fieldOf_; // per page column, its field in the file's lines (-1: none)
};

} // namespace

std::span<const iuiListCsv::List> iuiListCsv::Lists()
{
    return lists;
}

const iuiListCsv::List* iuiListCsv::Find(std::string_view word)
{
    for (const List& list : lists)
        if (word == list.word)
            return &list;
    return nullptr;
}

std::string iuiListCsv::PageOf(const List& list)
{
    switch (list.kind) {
    case datKindChannel:
        return Format("[St_ChBank]GI_Sheet_Mch_%s,Bank %d", indModelSheetSuffix, bankOrSite);
    case datKindIndividualId:
        return "GI_Sheet_Digital_Ind_Id,X";
    case datKindTalkGroup:
        return "GI_Sheet_Digital_Grp_Id,Q";
    default:
        // The repeater window's list of the site's repeaters (its kind letter "R").
        return "GI_Sheet_RptSetWin,R";
    }
}

std::string iuiListCsv::Export(indDocument& document, const List& list)
{
    indDeskHost host(document);
    const int entries = datUsedCount(document.Working(), list.kind, bankOrSite);
    const Page page = layOut(host, PageOf(list), entries);
    std::vector<std::string> headings;
    for (const Column& column : page.columns)
        headings.push_back(column.heading);
    std::string csv(cmcUtf8Bom);
    csv += cmcCsvLine(headings);
    for (const std::vector<std::string>& texts : page.entries)
        csv += cmcCsvLine(texts);
    return csv;
}

std::optional<iuiListCsv::Refusal> iuiListCsv::Import(indDocument& document, const List& list,
                                                      std::string_view csv)
{
    const cmcCsvTable table = cmcReadCsv(csv);
    if (table.fault != cmcCsvFault::None)
        return Refusal{table.faultLine, faultText(table.fault)};
    indDocument scratch;
    scratch.CopyFrom(document);
    if (std::optional<Refusal> refused = Importer(scratch, list, table).Run())
        return refused;
    document.Working().CopyFrom(scratch.Working());
    return std::nullopt;
}
