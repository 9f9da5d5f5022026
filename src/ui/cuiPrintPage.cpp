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
constexpr double inchesPerMillimetre = 0.03937007874015748;

// Field n of a comma-separated list of decimal numbers; 0 when missing or unreadable.
double millimetresAt(std::string_view text, int n)
{
    for (int i = 0; i < n; ++i) {
        const std::size_t comma = text.find(',');
        if (comma == std::string_view::npos)
            return 0;
        text.remove_prefix(comma + 1);
    }
    const std::string field = TrimBlanks(text.substr(0, text.find(',')));
    char* end = nullptr;
    const double value = std::strtod(field.c_str(), &end);
    return end != field.c_str() && value > 0 ? value : 0;
}

std::vector<cuiPrintPage::Chunk> rowChunks(const std::vector<int>& heights, int fixed, int area)
{
    std::vector<cuiPrintPage::Chunk> chunks;
    const int count = static_cast<int>(heights.size());
    int fixedHeight = 0;
    for (int r = 0; r < fixed && r < count; ++r)
        fixedHeight += heights[static_cast<std::size_t>(r)];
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
    return style.substr(start, close == std::string::npos ? std::string::npos : close - start);
}
} // namespace

QRect cuiPrintPage::MarginBox(std::string_view millimetres, int dpi, QSize page)
{
    const auto dots = [&](int n) { return millimetresAt(millimetres, n) * dpi * inchesPerMillimetre; };
    const int left = static_cast<int>(dots(0));
    const int top = static_cast<int>(dots(1));
    const int right = static_cast<int>(page.width() - dots(2));
    const int bottom = static_cast<int>(page.height() - dots(3));
    return {left, top, right - left, bottom - top};
}

QRect cuiPrintPage::GridArea(const QRect& margins, int a)
{
    const int b = RuleWidth(a);
    const int top = margins.y() + a + 6 * b;
    const int bottom = margins.y() + margins.height() - a - 6 * b;
    return {margins.x(), top, margins.width(), bottom - top};
}

QFont cuiPrintPage::FrameFont(cmcGTex& overlay, const std::string& sheetName, int a)
{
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
    const QFontMetricsF metrics(font, painter.device());
    const double ascent = metrics.ascent();
    const auto endingAtRight = [&](const std::string& text) {
        return right - 1 - metrics.horizontalAdvance(QString::fromStdString(text));
    };
    painter.drawText(QPointF(left, top + ascent), QString::fromStdString(title));
    painter.drawText(QPointF(endingAtRight(revision), top + ascent), QString::fromStdString(revision));
    painter.fillRect(QRect(left, top + a + b, margins.width(), b), Qt::black);
    painter.drawText(QPointF(endingAtRight(maker), bottom - a - 1 + ascent), QString::fromStdString(maker));
    painter.fillRect(QRect(left, bottom - a - 2 * b, margins.width(), b), Qt::black);
    painter.restore();
}

std::vector<cuiPrintPage::Chunk> cuiPrintPage::ColumnChunks(const std::vector<int>& widths,
                                                            const std::vector<bool>& groupStarts, int fixed,
                                                            int areaWidth)
{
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
    for (int c = 0; c < grid.ColCount(); ++c) {
        widths.push_back(grid.ColWidth(c));
        bool start = true;
        for (int r = 0; r < grid.FixedRows() && start; ++r)
            start = (sheet.CellAt(c, r).cell.layout & cmcCellObj::Joined) == 0;
        starts.push_back(start);
    }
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

void cuiPrintPage::DrawCells(QPainter& painter, cuiSheet& sheet, QPoint origin, Chunk cols, Chunk rows)
{
    const cuiGrid& grid = sheet.Grid();
    std::vector<int> columns;
    for (int c = 0; c < grid.FixedCols(); ++c)
        columns.push_back(c);
    for (int c = cols.first; c < cols.first + cols.count; ++c)
        columns.push_back(c);
    std::vector<int> lines;
    for (int r = 0; r < grid.FixedRows(); ++r)
        lines.push_back(r);
    for (int r = rows.first; r < rows.first + rows.count; ++r)
        lines.push_back(r);
    int y = origin.y();
    for (const int r : lines) {
        const int height = grid.RowHeight(r);
        int x = origin.x();
        for (const int c : columns) {
            const int width = grid.ColWidth(c);
            painter.save();
            sheet.DrawCell(painter, c, r, QRect(x, y, width, height));
            painter.restore();
            x += width;
        }
        y += height;
    }
}

bool cuiPrintPage::PageExists(cmcGTex& overlay, const std::string& sheetName)
{
    for (const char* part : {"_Style", "_BasicCell", "_Cells"})
        if (!overlay.HasKey(sheetName + part))
            return false;
    return true;
}
