/*
 * Splits a sheet into printed pages and draws them. Columns and rows are cut into chunks that each
 * fill the grid area, with the fixed columns and rows repeated on every page. A page is one row
 * chunk paired with one column chunk, and it is kept only if it shows content. The frame code
 * works in printer dots: MarginBox gives the margin box, DrawFrame puts a text line and a rule at
 * its top and bottom, and GridArea leaves the space between them for the cells that DrawCells
 * paints.
 */
#include "ui/cuiPrintPage.h"

#include "base/cmcGTex.h"
#include "base/cmcText.h"
#include "cells/cmcCellParser.h"
#include "ui/cuiGrid.h"
#include "ui/cuiSheet.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <cstdlib>

namespace {
// One millimetre in inches, 1/25.4.
constexpr double inchesPerMillimetre = 0.03937007874015748;

// Field n of a comma-separated list of decimal numbers; 0 when missing or unreadable.
double millimetresAt(std::string_view text, int n)
{
    // Each step skips one comma; with fewer than n commas the field is missing, so "10,15" with n
    // 2 gives 0.
    for (int i = 0; i < n; ++i) {
        const std::size_t comma = text.find(',');
        if (comma == std::string_view::npos)
            return 0;
        text.remove_prefix(comma + 1);
    }
    const std::string field = TrimBlanks(text.substr(0, text.find(',')));
    char* end = nullptr;
    const double value = std::strtod(field.c_str(), &end);
    // strtod must read at least one character, and only positive values count: "12mm" gives 12,
    // while "-3" or "abc" give 0.
    return end != field.c_str() && value > 0 ? value : 0;
}

std::vector<cuiPrintPage::Chunk> rowChunks(const std::vector<int>& heights, int fixed, int area)
{
    std::vector<cuiPrintPage::Chunk> chunks;
    const int count = static_cast<int>(heights.size());
    int fixedHeight = 0;
    for (int r = 0; r < fixed && r < count; ++r)
        fixedHeight += heights[static_cast<std::size_t>(r)];
    // The fixed rows belong to no chunk; DrawCells adds them to every page. When fixed is at least
    // the row count, no chunk is made.
    int start = fixed;
    while (start < count) {
        int total = fixedHeight;
        int end = start;
        while (end < count) {
            total += heights[static_cast<std::size_t>(end)];
            if (total > area && end != start)
                break;
            ++end;
        }
        chunks.push_back({start, end - start});
        start = end;
    }
    return chunks;
}

// The value of the "(TitleFont=...)" item of a style line, empty when there is none.
std::string titleFontFields(const std::string& style)
{
    constexpr std::string_view item = "(TitleFont=";
    const std::size_t at = style.find(item);
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + item.size();
    const std::size_t close = style.find(')', start);
    // Without a closing ')' the value runs to the end of the line.
    return style.substr(start, close == std::string::npos ? std::string::npos : close - start);
}
} // namespace

QRect cuiPrintPage::MarginBox(std::string_view millimetres, int dpi, QSize page)
{
    // Field n in millimetres turned into dots: 25.4 mm at 300 dpi gives 300. The right and bottom
    // fields are measured inward from the page's edges.
    const auto dots = [&](int n) { return millimetresAt(millimetres, n) * dpi * inchesPerMillimetre; };
    const int left = static_cast<int>(dots(0));
    const int top = static_cast<int>(dots(1));
    const int right = static_cast<int>(page.width() - dots(2));
    const int bottom = static_cast<int>(page.height() - dots(3));
    return {left, top, right - left, bottom - top};
}

QRect cuiPrintPage::GridArea(const QRect& margins, int a)
{
    // The grid loses a + 6b at top and bottom: the text line, the rule DrawFrame draws from a + b
    // to a + 2b, and a gap of 4b before the cells.
    const int b = RuleWidth(a);
    const int top = margins.y() + a + 6 * b;
    const int bottom = margins.y() + margins.height() - a - 6 * b;
    return {margins.x(), top, margins.width(), bottom - top};
}

QFont cuiPrintPage::FrameFont(cmcGTex& overlay, const std::string& sheetName, int a)
{
    // Only the family comes from the TitleFont fields. The size is always a pixels, at least 1,
    // and bold, italic, underline and strike-out are cleared whatever the fields say.
    QFont font = QApplication::font();
    const std::string key = sheetName + "_Style";
    if (overlay.HasKey(key)) {
        const std::string fields = titleFontFields(overlay.GetEntry(key, 0));
        if (!fields.empty()) {
            cmcCellFont title = cmcDefaultCellFont();
            cmcApplyFontFields(title, fields);
            if (!title.face.empty())
                font.setFamily(QString::fromStdString(title.face));
        }
    }
    font.setPixelSize(std::max(a, 1));
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

void cuiPrintPage::DrawFrame(QPainter& painter, const QRect& margins, const QFont& font, int a,
                             const std::string& title, const std::string& revision, const std::string& maker)
{
    const int b = RuleWidth(a);
    const int left = margins.x();
    const int top = margins.y();
    const int right = margins.x() + margins.width();
    const int bottom = margins.y() + margins.height();
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::TransparentMode);
    // Metrics taken for the painter's device, so advances are in that device's dots.
    const QFontMetricsF metrics(font, painter.device());
    const double ascent = metrics.ascent();
    const auto endingAtRight = [&](const std::string& text) {
        // Right-aligned text ends one dot inside the margin box's right edge.
        return right - 1 - metrics.horizontalAdvance(QString::fromStdString(text));
    };
    // With the baseline at top + ascent, the title's top touches the margin box's top.
    painter.drawText(QPointF(left, top + ascent), QString::fromStdString(title));
    painter.drawText(QPointF(endingAtRight(revision), top + ascent), QString::fromStdString(revision));
    painter.fillRect(QRect(left, top + a + b, margins.width(), b), Qt::black);
    // The maker line starts at bottom - a - 1, below the bottom rule at bottom - a - 2b.
    painter.drawText(QPointF(endingAtRight(maker), bottom - a - 1 + ascent), QString::fromStdString(maker));
    painter.fillRect(QRect(left, bottom - a - 2 * b, margins.width(), b), Qt::black);
    painter.restore();
}

std::vector<cuiPrintPage::Chunk> cuiPrintPage::ColumnChunks(const std::vector<int>& widths,
                                                            const std::vector<bool>& groupStarts, int fixed,
                                                            int areaWidth)
{
    // A chunk may end only at a group start after its first column. When the width overflows, it
    // ends at the latest such start, or it runs on until the next one appears. With widths of 40,
    // group starts at columns 0 and 2, and area 100, the sum reaches 120 at column 2, giving
    // chunks {0,2} and {2,2}. groupStarts needs an entry for each width.
    std::vector<Chunk> chunks;
    const int count = static_cast<int>(widths.size());
    int fixedWidth = 0;
    for (int c = 0; c < fixed && c < count; ++c)
        fixedWidth += widths[static_cast<std::size_t>(c)];
    int start = fixed;
    while (start < count) {
        int total = fixedWidth;
        int groupStart = start; // the latest group start seen in this chunk
        int end = count;
        for (int c = start; c < count; ++c) {
            if (groupStarts[static_cast<std::size_t>(c)])
                groupStart = c;
            total += widths[static_cast<std::size_t>(c)];
            if (total > areaWidth && groupStart != start) {
                end = groupStart;
                break;
            }
        }
        chunks.push_back({start, end - start});
        start = end;
    }
    return chunks;
}

std::vector<cuiPrintPage::Chunk> cuiPrintPage::RowChunks(const std::vector<int>& heights, int fixed,
                                                         int areaHeight)
{
    return rowChunks(heights, fixed, areaHeight);
}

std::vector<cuiPrintPage::Chunk> cuiPrintPage::ColumnChunks(cuiSheet& sheet, int areaWidth)
{
    const cuiGrid& grid = sheet.Grid();
    std::vector<int> widths;
    std::vector<bool> starts;
    // The header rows tell where a group of columns starts. A sheet without fixed rows has
    // its headings among its other rows, so there every row does, except a band joined
    // across the whole row (a section's title): it cannot stay whole on a page of a wider
    // sheet, and each page shows its part with the title.
    const bool fixedHeadings = grid.FixedRows() > 0;
    // With fixed rows only those rows decide the groups; otherwise every row does.
    const int headerRows = fixedHeadings ? grid.FixedRows() : grid.RowCount();
    const int cols = grid.ColCount();
    const auto joined = [&](int c, int r) {
        return (sheet.CellAt(c, r).cell.layout & cmcCellObj::Joined) != 0;
    };
    const auto band = [&](int r) {
        // A band needs at least two columns, with every cell after the first joined to its left
        // neighbour.
        for (int c = 1; c < cols; ++c)
            if (!joined(c, r))
                return false;
        return cols > 1;
    };
    // A column starts a group unless a heading row joins it to the column on its left, so such a
    // join is never split between pages.
    starts.assign(static_cast<std::size_t>(cols), true);
    for (int r = 0; r < headerRows; ++r) {
        if (!fixedHeadings && band(r))
            continue;
        for (int c = 0; c < cols; ++c)
            if (joined(c, r))
                starts[static_cast<std::size_t>(c)] = false;
    }
    for (int c = 0; c < cols; ++c)
        widths.push_back(grid.ColWidth(c));
    return ColumnChunks(widths, starts, grid.FixedCols(), areaWidth);
}

std::vector<cuiPrintPage::Chunk> cuiPrintPage::RowChunks(cuiSheet& sheet, int areaHeight)
{
    const cuiGrid& grid = sheet.Grid();
    std::vector<int> heights;
    for (int r = 0; r < grid.RowCount(); ++r)
        heights.push_back(grid.RowHeight(r));
    return rowChunks(heights, grid.FixedRows(), areaHeight);
}

bool cuiPrintPage::HasContent(cuiSheet& sheet, Chunk cols, Chunk rows)
{
    const cuiGrid& grid = sheet.Grid();
    // Hidden rows and columns (size under 1) and the joined parts of a run are skipped. Logic or
    // non-blank text counts as content, so a page of only blank cells is dropped.
    for (int r = rows.first; r < rows.first + rows.count; ++r) {
        if (grid.RowHeight(r) < 1)
            continue;
        for (int c = cols.first; c < cols.first + cols.count; ++c) {
            const cmcCellObj& cell = sheet.CellAt(c, r).cell;
            if (grid.ColWidth(c) < 1 || (cell.layout & cmcCellObj::Joined) != 0)
                continue;
            if (cell.HasLogic() || !TrimBlanks(cell.DisplayText()).empty())
                return true;
        }
    }
    return false;
}

std::vector<cuiPrintPage::Page> cuiPrintPage::Pages(cuiSheet& sheet, const QSize& area)
{
    const std::vector<Chunk> columns = ColumnChunks(sheet, area.width());
    const std::vector<Chunk> rows = RowChunks(sheet, area.height());
    std::vector<Page> pages;
    // Pages go row chunk by row chunk, each with all its column chunks left to right.
    for (const Chunk& rowChunk : rows)
        for (const Chunk& colChunk : columns)
            if (HasContent(sheet, colChunk, rowChunk))
                pages.push_back({colChunk, rowChunk});
    return pages;
}

// The fixed columns and rows plus the chunk's own: fixed width 50 with two 40-wide columns gives
// 130.
QSize cuiPrintPage::Measure(cuiSheet& sheet, Chunk cols, Chunk rows)
{
    const cuiGrid& grid = sheet.Grid();
    int width = 0;
    for (int c = 0; c < grid.FixedCols(); ++c)
        width += grid.ColWidth(c);
    for (int c = cols.first; c < cols.first + cols.count; ++c)
        width += grid.ColWidth(c);
    int height = 0;
    for (int r = 0; r < grid.FixedRows(); ++r)
        height += grid.RowHeight(r);
    for (int r = rows.first; r < rows.first + rows.count; ++r)
        height += grid.RowHeight(r);
    return {width, height};
}

// Lays the fixed columns and rows, then the chunk's, edge to edge from origin.
void cuiPrintPage::DrawCells(QPainter& painter, cuiSheet& sheet, QPoint origin, Chunk cols, Chunk rows)
{
    const cuiGrid& grid = sheet.Grid();
    std::vector<int> columns;
    for (int c = 0; c < grid.FixedCols(); ++c)
        columns.push_back(c);
    for (int c = cols.first; c < cols.first + cols.count; ++c)
        columns.push_back(c);
    std::vector<int> lefts;
    int x = origin.x();
    for (const int c : columns) {
        lefts.push_back(x);
        x += grid.ColWidth(c);
    }
    const auto cellRect = [&](std::size_t i, int y, int height) {
        return QRect(lefts[i], y, grid.ColWidth(columns[i]), height);
    };
    const auto joined = [&](int c, int r) {
        return (sheet.CellAt(c, r).cell.layout & cmcCellObj::Joined) != 0;
    };

    std::vector<int> lines;
    for (int r = 0; r < grid.FixedRows(); ++r)
        lines.push_back(r);
    for (int r = rows.first; r < rows.first + rows.count; ++r)
        lines.push_back(r);
    int y = origin.y();
    for (const int r : lines) {
        const int height = grid.RowHeight(r);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            painter.save();
            // Every frame of the row is drawn before any text, so a run's text over several cells
            // is not painted over by a later frame.
            sheet.PrintCellFrame(painter, columns[i], r, cellRect(i, y, height));
            painter.restore();
        }
        // Each run of joined cells the page shows gets its text once, over the run's span.
        for (std::size_t i = 0; i < columns.size();) {
            std::size_t end = i + 1;
            // A run continues only over adjacent column indices, so the step from the fixed
            // columns into the chunk starts a new run.
            while (end < columns.size() && columns[end] == columns[end - 1] + 1 && joined(columns[end], r))
                ++end;
            std::size_t first = i;
            // The text starts at the run's first visible column; a run of only hidden columns gets
            // no text.
            while (first < end && grid.ColWidth(columns[first]) < 1)
                ++first;
            if (first < end) {
                // The span reaches from that column's left edge to the right edge of the run's
                // last column.
                const QRect span(lefts[first], y,
                                 lefts[end - 1] + grid.ColWidth(columns[end - 1]) - lefts[first], height);
                painter.save();
                sheet.PrintCellText(painter, columns[first], r, cellRect(first, y, height), span);
                painter.restore();
            }
            i = end;
        }
        y += height;
    }
}

bool cuiPrintPage::PageExists(cmcGTex& overlay, const std::string& sheetName)
{
    // A sheet counts as present only when all three keys, the sheet name with each suffix, are in
    // the overlay.
    for (const char* part : {"_Style", "_BasicCell", "_Cells"})
        if (!overlay.HasKey(sheetName + part))
            return false;
    return true;
}
