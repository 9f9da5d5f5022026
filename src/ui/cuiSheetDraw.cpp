// cuiSheet: drawing a cell (runs of joined cells, highlight, rules, text layout, the radio's
// glyphs, warning, error and differs marks) and the derived highlight colours.
#include "base/cmcGTex.h"
#include "cells/CellHost.h"
#include "cells/clLogic.h"
#include "cells/cmcCodecs.h"
#include "cells/indDocument.h"
#include "ui/cuiCellEditor.h"
#include "ui/cuiCellStyle.h"
#include "ui/cuiGrid.h"
#include "ui/cuiImageList.h"
#include "ui/cuiRadioFont.h"
#include "ui/cuiSheet.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr std::uint32_t darkPrintColour = 0x00606060;
constexpr std::uint32_t ruleGrey = 0x00808080;
// The differs mark: violet, apart from the yellow warning, the red error and the highlight.
const QColor differsColour(168, 0, 200);

bool isWhiteish(std::uint32_t colour)
{
    return colour == cuiCellStyle::clWindow || colour == cuiCellStyle::White;
}

// Channel per channel: (a * wa + b * wb + round) >> shift.
QColor blend(const QColor& a, int wa, const QColor& b, int wb, int round, int shift)
{
    return {(a.red() * wa + b.red() * wb + round) >> shift,
            (a.green() * wa + b.green() * wb + round) >> shift,
            (a.blue() * wa + b.blue() * wb + round) >> shift};
}
} // namespace

void cuiSheet::updateHighlightColours()
{
    const QPalette palette = QApplication::palette();
    const QColor text = palette.color(QPalette::Text);
    const QColor window = palette.color(QPalette::Base);
    const QColor face = palette.color(QPalette::Button);
    if (text == baseText_ && window == baseWindow_ && face == baseFace_)
        return;
    baseText_ = text;
    baseWindow_ = window;
    baseFace_ = face;
    selectLineColour_ = blend(text, 1, window, 7, 4, 3);
    inactiveHighlight_ = blend(text, 1, window, 3, 2, 2);
}

void cuiSheet::GridDrawCell(QPainter& painter, int col, int row, const QRect& rect)
{
    DrawCell(painter, col, row, rect);
}

void cuiSheet::DrawCell(QPainter& painter, int col, int row, const QRect& rect)
{
    paintCell(painter, col, row, rect, nullptr, CellParts::All);
}

void cuiSheet::PrintCellFrame(QPainter& painter, int col, int row, const QRect& rect)
{
    paintCell(painter, col, row, rect, nullptr, CellParts::Frame);
}

void cuiSheet::PrintCellText(QPainter& painter, int col, int row, const QRect& rect, const QRect& run)
{
    paintCell(painter, col, row, rect, &run, CellParts::Text);
}

int cuiSheet::RuleWidth() const
{
    return Printing() ? std::max(1, static_cast<int>(std::lround(printScale_))) : 1;
}

// What the drawing stages of one cell share: where the cell and its run lie and how the
// cell is lit.
struct cuiSheet::CellPaint {
    int col = 0;
    int row = 0;
    QRect rect;     // the cell itself
    QRect textRect; // the run's text area (on a page, the part the page holds)
    clsSheetCellId* entry = nullptr;
    cmcCellObj* start = nullptr; // the run's start: it owns text, colour and logic
    int runStart = 0;
    bool printing = false;
    bool highlighted = false;
    bool dark = false;        // printed white on dark grey
    bool onHighlight = false; // on the highlight of the sheet with the focus
    bool onInactive = false;  // on the highlight of a sheet without the focus
};

void cuiSheet::paintCell(QPainter& painter, int col, int row, const QRect& rect, const QRect* run,
                         CellParts parts)
{
    if (building_ || cells_.empty() || rect.width() < 1 || rect.height() < 1)
        return;
    updateHighlightColours();
    CellPaint cell = locateRun(col, row, rect, run);
    cell.highlighted = isHighlighted(cell);
    const bool frame = parts != CellParts::Text;
    paintBackground(painter, cell, frame);
    if (frame)
        paintRules(painter, cell);
    if (parts != CellParts::Frame)
        paintContent(painter, cell);
}

cuiSheet::CellPaint cuiSheet::locateRun(int col, int row, const QRect& rect, const QRect* run)
{
    CellPaint cell;
    cell.col = col;
    cell.row = row;
    cell.rect = rect;
    cell.entry = &CellAt(col, row);
    cell.printing = Printing();
    // The run of joined cells this cell belongs to.
    int textLeft = rect.left();
    int textRight = rect.left() + rect.width();
    for (int c = col + 1; c < cols_ && (CellAt(c, row).cell.layout & cmcCellObj::Joined) != 0; ++c)
        textRight += grid_->ColWidth(c);
    int runStart = col;
    if ((cell.entry->cell.layout & cmcCellObj::Joined) != 0) {
        while (runStart > 0 && (CellAt(runStart, row).cell.layout & cmcCellObj::Joined) != 0) {
            --runStart;
            textLeft -= grid_->ColWidth(runStart);
        }
    }
    cell.runStart = runStart;
    cell.start = &CellAt(runStart, row).cell;
    // A page shows the part of a run it holds: the printing engine gives that span.
    cell.textRect = run != nullptr ? *run : QRect(textLeft, rect.top(), textRight - textLeft, rect.height());
    return cell;
}

// Selected, marked, current, or the tail of the current stop cell.
bool cuiSheet::isHighlighted(const CellPaint& cell)
{
    const int current = grid_->Col();
    const int currentRow = grid_->Row();
    const clsSheetCellId& entry = *cell.entry;
    if ((entry.multiSelectable && (entry.selected || entry.rowMarked)) ||
        (cell.col == current && cell.row == currentRow))
        return true;
    if ((cell.start->marks & cmcCellObj::Tail) == 0 || cell.row != currentRow)
        return false;
    int owner = cell.runStart - 1;
    while (owner >= 0 && (CellAt(owner, cell.row).cell.marks & cmcCellObj::Tail) != 0)
        --owner;
    return owner >= 0 && owner == current && CellAt(owner, cell.row).cell.IsStop();
}

// Paper shows coloured cells dark grey; the screen shows the cell's colour, the select line
// or the highlight.
void cuiSheet::paintBackground(QPainter& painter, CellPaint& cell, bool frame)
{
    const cmcCellObj& start = *cell.start;
    if (cell.printing) {
        cell.dark = !isWhiteish(start.colour);
        if (cell.dark && frame)
            painter.fillRect(cell.rect, cuiCellStyle::Colour(darkPrintColour));
        return;
    }
    QColor background;
    if (!cell.highlighted || EditorShown()) {
        if (colorSelectLine_ && cell.row == grid_->Row() && cell.col >= grid_->FixedCols() && !popupMode_)
            background = selectLineColour_;
        else
            background = cuiCellStyle::Colour(start.colour);
    } else {
        if (grid_->hasFocus() || popupMode_) {
            background = cuiCellStyle::Colour(cuiCellStyle::clHighlight);
            cell.onHighlight = true;
        } else {
            background = inactiveHighlight_;
            cell.onInactive = true;
        }
        wheelDirection_ = 0;
        if (start.logic == clIndex(clLogic::CL_CloneInfo_Dummy)) {
            background = Qt::white;
            cell.onHighlight = cell.onInactive = false;
        }
    }
    painter.fillRect(cell.rect, background);
}

void cuiSheet::paintRules(QPainter& painter, const CellPaint& cell)
{
    const QRect& rect = cell.rect;
    const cmcCellObj& own = cell.entry->cell;
    // Right rule: not into a joined neighbour, and only when something follows.
    bool laterWidth = false;
    for (int c = cell.col + 1; c < cols_ && !laterWidth; ++c)
        laterWidth = grid_->ColWidth(c) > 0;
    const bool rightRule =
        laterWidth &&
        !(cell.col + 1 < cols_ && (CellAt(cell.col + 1, cell.row).cell.layout & cmcCellObj::Joined) != 0);
    const QColor ruleColour =
        cell.printing ? QColor(Qt::black)
                      : cuiCellStyle::Colour(isWhiteish(cell.start->colour) ? ruleGrey : cuiCellStyle::White);
    // On paper a rule is as thick as a screen pixel is in printer dots, inside the cell.
    const int thickness = std::min({RuleWidth(), rect.width(), rect.height()});
    const int right = rect.left() + rect.width() - thickness;
    const int bottom = rect.top() + rect.height() - thickness;
    if ((own.layout & cmcCellObj::BottomRule) != 0)
        painter.fillRect(QRect(rect.left(), bottom, rect.width(), thickness), ruleColour);
    if (!rightRule)
        return;
    const int rule = own.marks & cmcCellObj::RightRuleMask;
    if (rule == 1) {
        painter.fillRect(QRect(right, rect.top(), thickness, rect.height()), ruleColour);
    } else if (rule == 2) {
        const int from = rect.top() + (rect.height() * 7) / 10;
        painter.fillRect(QRect(right, from, thickness, bottom + thickness - from), ruleColour);
    }
}

// The text with its font and colour, then the warning, error and differs marks.
void cuiSheet::paintContent(QPainter& painter, CellPaint& cell)
{
    const cmcCellFont* fontSpec = cell.start->EffectiveFont();
    if (fontSpec == nullptr)
        fontSpec = basicCell_.EffectiveFont();
    // Font heights are the device's own (the print font height is given in its dots): the
    // cell is drawn with the font it was measured with.
    const QFont font = cuiCellStyle::Font(fontSpec);
    std::uint32_t fontColour =
        cell.onHighlight ? cuiCellStyle::clHighlightText : cuiCellStyle::FontColour(fontSpec);
    cmcCellCapsule& capsule = paintCapsule_;
    const std::string text = cellText(cell, capsule, fontColour);
    const QColor pen = textPen(cell, fontColour);
    const double penX = paintText(painter, cell, capsule, text, font, pen);

    if ((capsule.state & (cmcCellCapsule::Warning | cmcCellCapsule::Error)) != 0)
        drawMark(painter, cell.rect, capsule, cell.start->HorizontalAlignment() == 2, static_cast<int>(penX));
    capsule.state &= static_cast<std::uint8_t>(~(cmcCellCapsule::Warning | cmcCellCapsule::Error));
    if (cell.entry->differs && !cell.printing)
        drawDiffersMark(painter, cell.rect);
}

// The text, through the cell handler when the run start has a logic; the handler may also
// choose the font colour, the way of painting and the marks.
std::string cuiSheet::cellText(const CellPaint& cell, cmcCellCapsule& capsule, std::uint32_t& fontColour)
{
    cmcCellObj& start = *cell.start;
    std::string text = start.DisplayText();
    capsule.Reset();
    if (!start.HasLogic())
        return text;
    if (text.empty())
        text.assign(1, ' ');
    const QRect& area = cell.textRect;
    capsule.source = source_.get();
    capsule.cell = &start;
    capsule.drawing = true;
    capsule.images = const_cast<cuiImageList*>(images_);
    capsule.rect = {area.left(), area.top(), area.width(), area.height()};
    capsule.state = static_cast<std::uint8_t>((cell.highlighted ? cmcCellCapsule::Current : 0) |
                                              (cell.printing ? cmcCellCapsule::Printing : 0));
    callHandler(capsule, ModePaint);
    if (capsule.fontColour)
        fontColour = *capsule.fontColour;
    return capsule.output;
}

// Paper prints black, or white on dark grey; on an inactive highlight greyed text turns
// to the window colour so that it stays readable.
QColor cuiSheet::textPen(const CellPaint& cell, std::uint32_t fontColour) const
{
    if (cell.printing)
        return cell.dark ? Qt::white : Qt::black;
    if (cell.onInactive &&
        (fontColour == cuiCellStyle::clBtnFace || fontColour == cuiCellStyle::Silver ||
         fontColour == cuiCellStyle::clGrayText || fontColour == cuiCellStyle::Encode(inactiveHighlight_)))
        fontColour = cuiCellStyle::clWindow;
    return cuiCellStyle::Colour(fontColour);
}

// Paints the text the way the handler chose; returns where the pen stopped, which places a
// warning or error mark after the text.
double cuiSheet::paintText(QPainter& painter, const CellPaint& cell, const cmcCellCapsule& capsule,
                           const std::string& text, const QFont& font, const QColor& pen)
{
    const QRect& area = cell.textRect;
    if (capsule.paintAs == cmcPaint::Custom && cellPainter_) {
        cellPainter_(painter, area, capsule, pen);
        return area.left();
    }
    if (capsule.paintAs == cmcPaint::RadioText) {
        const int inset = static_cast<int>(4 * printScale_ + 0.5);
        const QRectF inner(area.left() + inset, area.top() + 1, std::max(area.width() - 2 * inset, 1),
                           std::max(area.height() - 2, 1));
        const indDocument& document = host_.Document();
        cuiRadioFont::Layout layout;
        layout.maxLines = 2;
        return cuiRadioFont::Shared().Paint(painter, inner, cmcUnescapeText(text), layout, pen,
                                            &document.Working(), document.LcdFontSize());
    }
    if (text.empty())
        return area.left();
    return paintLines(painter, *cell.start, area, text, font, pen);
}

namespace {
// The top of a block of text `height` high in [top, bottom]: 0 top, 1 centred, 2 bottom.
int alignedTop(int alignment, int top, int bottom, double height, double s)
{
    switch (alignment) {
    case 1:
        return top + static_cast<int>((bottom + 1 - top - height) / 2);
    case 2:
        return static_cast<int>(bottom + 1 - top - height - s - 1 + 0.5 + top);
    default:
        return static_cast<int>(top + s + 0.5);
    }
}

// The left of a line `width` wide in [left, right]: 0 left, 1 centred, 2 right.
int alignedLeft(int alignment, int left, int right, double width, double s)
{
    switch (alignment) {
    case 1:
        return left + static_cast<int>((right + 1 - left - width) / 2);
    case 2:
        return static_cast<int>(right + 1 - left - width - 4 * s + 0.5 + left);
    default:
        return static_cast<int>(left + 4 * s + 0.5);
    }
}
} // namespace

// Plain text lines, aligned as the cell says; a line wider than the area is clipped to it.
double cuiSheet::paintLines(QPainter& painter, const cmcCellObj& start, const QRect& area,
                            const std::string& text, const QFont& font, const QColor& pen)
{
    const double s = printScale_;
    const int left = area.left();
    const int right = area.left() + area.width();
    painter.setFont(font);
    painter.setPen(pen);
    const QFontMetricsF metrics(font, painter.device());
    const QStringList lines = QString::fromStdString(text).split('\n');
    const double lineHeight = metrics.height();
    int y = alignedTop(start.VerticalAlignment(), area.top(), area.top() + area.height(),
                       lineHeight * lines.size(), s);
    double penX = left;
    for (const QString& line : lines) {
        const double w = metrics.horizontalAdvance(line);
        const int x = std::max(alignedLeft(start.HorizontalAlignment(), left, right, w, s), left);
        const bool fits = left + w + 1 < right;
        if (fits) {
            painter.drawText(QPointF(x, y + metrics.ascent()), line);
        } else {
            painter.save();
            painter.setClipRect(area, Qt::IntersectClip);
            painter.drawText(QPointF(x, y + metrics.ascent()), line);
            painter.restore();
        }
        penX = fits ? x + w : right;
        y += static_cast<int>(lineHeight);
    }
    return penX;
}

// A thin frame with a triangle in the top-left corner: it leaves the text and the warning
// and error marks (bottom, left or right of the text) visible.
void cuiSheet::drawDiffersMark(QPainter& painter, const QRect& rect)
{
    const int side = std::clamp(std::min(rect.width(), rect.height()) / 2, 3, 10);
    painter.save();
    painter.setPen(QPen(differsColour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -2, -2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(differsColour);
    painter.drawPolygon(QPolygon({rect.topLeft(), QPoint(rect.left() + side, rect.top()),
                                  QPoint(rect.left(), rect.top() + side)}));
    painter.restore();
}

void cuiSheet::MarkDiffering(int col, int row)
{
    if (cells_.empty() || col < 0 || row < 0 || col >= cols_ || row >= rows_)
        return;
    CellAt(col, row).differs = true;
    grid_->InvalidateCell(col, row);
}

void cuiSheet::ClearDifferingMarks()
{
    for (int row = 0; row < rows_; ++row)
        for (int col = 0; col < cols_; ++col)
            if (std::exchange(CellAt(col, row).differs, false))
                grid_->InvalidateCell(col, row);
}

bool cuiSheet::MarkedDiffering(int col, int row) const
{
    if (cells_.empty() || col < 0 || row < 0 || col >= cols_ || row >= rows_)
        return false;
    return cells_[static_cast<std::size_t>(col + row * cols_)].differs;
}

void cuiSheet::drawMark(QPainter& painter, const QRect& rect, const cmcCellCapsule& capsule,
                        bool rightAligned, int penX)
{
    if (images_ == nullptr)
        return;
    const bool printing = Printing();
    const bool error = capsule.IsError();
    const QPixmap& image = images_->At(error ? cuiImageList::ErrorImage : cuiImageList::WarningImage);
    const int m = printing ? rect.height() / 2 : image.width();
    const int h8 = m / 8;
    const int rectRight = rect.left() + rect.width();
    const int rectBottom = rect.top() + rect.height();
    int position = capsule.markPos;
    if (position == 0)
        position = rightAligned ? 1 : 3;
    const int atRight = std::max(rectRight - m - 1, rect.left());
    int x = atRight;
    if (position == 1)
        x = rect.left() + h8;
    else if (position == 3)
        x = penX < rectRight - m - 1 ? penX : atRight;
    if (!printing) {
        painter.drawPixmap(x, rectBottom - image.height() - 1, image);
        return;
    }
    drawPrintedMark(painter, x, rectBottom - m - h8, m, error);
}

void cuiSheet::drawPrintedMark(QPainter& painter, int x, int y, int m, bool error)
{
    const int h8 = m / 8;
    const int j = m / 2;
    const int k = m - 1;
    painter.save();
    painter.translate(x, y);
    if (error) {
        const QPolygon cross({QPoint(h8, 0), QPoint(j, j - h8), QPoint(k - h8, 0), QPoint(k, h8),
                              QPoint(j + h8, j), QPoint(k, k - h8), QPoint(k - h8, k), QPoint(j, j + h8),
                              QPoint(h8, k), QPoint(0, k - h8), QPoint(j - h8, j), QPoint(0, h8)});
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPolygon(cross);
    } else {
        painter.setPen(QPen(Qt::black, m / 16 + 1));
        painter.setBrush(Qt::white);
        painter.drawPolygon(QPolygon({QPoint(j, 0), QPoint(k, k), QPoint(0, k)}));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPolygon(QPolygon({QPoint(j - h8, m / 3), QPoint(j + h8, m / 3),
                                      QPoint(j + m / 10, 2 * m / 3), QPoint(j - m / 10, 2 * m / 3)}));
        painter.drawRect(QRect(QPoint(j - m / 10, 3 * m / 4), QPoint(j + m / 10, 3 * m / 4 + m / 6)));
    }
    painter.restore();
}
