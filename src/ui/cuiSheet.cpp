// cuiSheet: construction, Build, the style line, and the two passes over the "_Cells"
// record (ScanRows lays out the rows and loops, FillCells parses the cells).
#include "ui/cuiSheet.h"

#include "base/cmcEvMan.h"
#include "base/cmcFatal.h"
#include "base/cmcGTex.h"
#include "cells/CellHost.h"
#include "cells/cmcCellParser.h"
#include "cells/datCounts.h"
#include "cells/datSettingsMap.h"
#include "cells/indActiveCell.h"
#include "cells/indDocument.h"
#include "ui/cuiCellEditor.h"
#include "ui/cuiCellStyle.h"
#include "ui/cuiGrid.h"
#include "ui/cuiImageList.h"
#include "ui/cuiSheetMenu.h"
#include "ui/iuiDirective.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

// The display-lines setting tells the radio's font type (the "Only_NFont"/"Only_TFont" rows).
bool normalFont(const cmcEeprom& image)
{
    // Any nonzero value of the setting counts as the normal font; 0 selects the rows kept by
    // Only_TFont.
    return datReadSetting(image, datSettingOf(clLogic::CL_KDisp_DispLines), 0) != 0;
}
// The models of this program are not mobile models.
constexpr bool mobileModel = false;

// The text after the first '=' of an item, "" when it has none.
std::string valueOf(const std::string& item)
{
    // "TitleString=Setup" gives "Setup" and "NoPrint" gives "". Only the first '=' splits, so
    // "A=b=c" gives "b=c".
    const std::size_t eq = item.find('=');
    return eq == std::string::npos ? std::string() : item.substr(eq + 1);
}

// The "(...)" items of a style or directive line; text outside parentheses is ignored and
// a ')' that is the second byte of a double-byte character does not close (UTF-8 never
// puts ')' inside a multi-byte sequence, so every ')' closes).
std::vector<std::string> itemsOf(const std::string& line)
{
    // "(A=1) x (B)" gives {"A=1", "B"}. A '(' inside an item stays as text, so "((A)" gives "(A".
    // An unclosed '(' ends the scan.
    std::vector<std::string> items;
    std::size_t at = 0;
    while (true) {
        const std::size_t open = line.find('(', at);
        if (open == std::string::npos)
            break;
        const std::size_t close = line.find(')', open + 1);
        if (close == std::string::npos)
            break;
        items.push_back(line.substr(open + 1, close - open - 1));
        at = close + 1;
    }
    return items;
}

bool startsWith(const std::string& text, std::string_view word)
{
    // A prefix compare, so "FixedCols=2" matches "FixedCols", and so does any longer word that
    // begins with it.
    return std::string_view(text).starts_with(word);
}

// The cells of a row as FillCells parses them: each ended by an unescaped '|', and text
// after the last '|' one more; "" is one empty cell. ("A|B|" holds two cells.)
int cellsOfRow(std::string_view row)
{
    // The do-while counts at least one cell. "A|B|" gives 2: after A the rest is "B|", after B it
    // is "". "A|B" also gives 2, and "" gives 1.
    int count = 0;
    do {
        row = cmcSplitCell(row);
        ++count;
    } while (!row.empty());
    return count;
}

int screenDpiY()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Falls back to 96 when there is no primary screen. The result is rounded to whole dots.
    return screen != nullptr ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

} // namespace

cuiSheet::cuiSheet(QWidget* parent, CellHost& host, const cmcCellCapsule* source, int startLogic,
                   int startArg, cmcGTex& overlay, std::string sheetName, const cuiImageList* images)
    : QWidget(parent), host_(host), overlay_(overlay), name_(std::move(sheetName)),
      images_(images != nullptr ? images : &cuiImageList::Standard()), startLogic_(startLogic),
      startArg_(startArg)
{
    // The capsule is copy-constructed into one the sheet owns, so the caller's object may go away
    // after construction.
    if (source != nullptr)
        source_ = std::make_unique<cmcCellCapsule>(*source);
    updateHighlightColours();
    // Paired with the Unregister in the destructor, so events reach the sheet only while it
    // exists.
    cmcEvents().Register(&cuiSheet::onEvent, this);
}

cuiSheet::~cuiSheet()
{
    // Unregistering comes first, so no event reaches a sheet that is half destroyed. Widths are
    // saved only for a built, on-screen, non-popup sheet, so printing and popup sheets never
    // overwrite the stored widths.
    cmcEvents().Unregister(&cuiSheet::onEvent, this);
    if (!cells_.empty() && !Printing() && !popupMode_)
        SaveColumnWidths();
    if (grid_ != nullptr)
        cmcEvents().Send(cmcEvCode::ControlDestroyed, 0,
                         reinterpret_cast<std::intptr_t>(static_cast<QWidget*>(grid_)));
    // The menu is released here, while the rest of the sheet's members are still whole.
    menu_.reset();
}

std::string cuiSheet::SetKind(std::string kind)
{
    kind_ = std::move(kind);
    return kind_;
}

void cuiSheet::SetPrinter(QPaintDevice* printer)
{
    printer_ = printer;
    // The ratio is a whole-number division done before the conversion to double: 600 dpi over 96
    // gives 6, not 6.25. A printer with fewer dpi than the screen gives 0, which the next line
    // turns into 1.
    printScale_ =
        printer != nullptr ? static_cast<double>(printer->logicalDpiY() / std::max(screenDpiY(), 1)) : 1.0;
    if (printScale_ <= 0)
        printScale_ = 1.0;
}

void cuiSheet::SetPrintTarget(QPaintDevice* printer, QImage* bitmap)
{
    printer_ = printer;
    printBitmap_ = bitmap;
    // The scale stays 1 here, so auto-sized cells get only the screen padding.
    printScale_ = 1.0;
}

void cuiSheet::SetStartPosition(int col, int row, int leftCol, int topRow)
{
    startCol_ = col;
    startRow_ = row;
    startLeft_ = leftCol;
    startTop_ = topRow;
}

// Measured from the sheet's own frame and margins rather than from the viewport, whose size
// a hidden window does not update until it is shown; scroll bars that are on take their room.
QSize cuiSheet::chromeSize() const
{
    // For example, a panel frame of 2, no margins and a grid frame of 1 give 6 pixels each way,
    // plus one scroll bar extent when the bars show. The title adds its maximum height, which
    // buildPanels sets equal to its fixed height.
    const QMargins margins = panel_->layout()->contentsMargins();
    int width = 2 * panel_->frameWidth() + margins.left() + margins.right() + 2 * grid_->frameWidth();
    int height = 2 * panel_->frameWidth() + margins.top() + margins.bottom() + 2 * grid_->frameWidth();
    if (title_ != nullptr)
        height += title_->maximumHeight();
    if (grid_->ScrollBarsShown()) {
        const int bar = grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        width += bar;
        height += bar;
    }
    return {width, height};
}

int cuiSheet::PreferredWidth() const
{
    // outer is the room the parent uses around the sheet, so the result is a width for the parent
    // window. For example, a parent of 500 holding a sheet of 480 adds 20.
    const int outer = parentWidget() != nullptr ? parentWidget()->width() - width() : 0;
    return outer + chromeSize().width() + grid_->TotalWidth();
}

int cuiSheet::PreferredHeight() const
{
    const int outer = parentWidget() != nullptr ? parentWidget()->height() - height() : 0;
    return outer + chromeSize().height() + grid_->TotalHeight();
}

int cuiSheet::CurrentCol() const
{
    // Returns −1 until buildPanels has made the grid.
    return grid_ != nullptr ? grid_->Col() : -1;
}
int cuiSheet::CurrentRow() const
{
    return grid_ != nullptr ? grid_->Row() : -1;
}

clsSheetCellId& cuiSheet::CellAt(int col, int row)
{
    // Cells are stored row by row: with cols_ = 4, cell (1, 2) is index 9. Any call before
    // BuildCells, or with indices out of range, stops the program.
    if (cells_.empty() || col < 0 || row < 0 || col >= cols_ || row >= rows_)
        cmcFatalStop("Illegal Cell selection");
    return cells_[static_cast<std::size_t>(col + row * cols_)];
}

// The cell is painted as the grid would paint it, on a scratch image, with the handler's
// answer noted on its way to the painter: the text is the paint's own, not a second reading.
std::string cuiSheet::DrawnText(int col, int row)
{
    const cmcCellObj& cell = CellAt(col, row).cell;
    const int width = grid_->ColWidth(col);
    const int height = grid_->RowHeight(row);
    // Returns empty while building, for a cell with no width or height, and for a joined cell that
    // is not in column 0.
    if (building_ || width < 1 || height < 1 || (col > 0 && (cell.layout & cmcCellObj::Joined) != 0))
        return {};
    // The optional tells "the handler answered with an empty text" apart from "no handler
    // answered".
    std::optional<std::string> answered;
    // The real handler is moved out and wrapped for one paint; it must be put back before
    // returning, because the wrapper refers to this local variable.
    CellHandler handler = std::move(handler_);
    handler_ = [&handler, &answered](cmcCellCapsule& capsule, int mode) {
        const int result = handler ? handler(capsule, mode) : 0;
        if (mode == ModePaint)
            answered = capsule.output;
        return result;
    };
    const int wheel = wheelDirection_; // a highlighted paint forgets the wheel's direction
    QImage scratch(width, height, QImage::Format_ARGB32_Premultiplied);
    {
        // The painter is scoped so it finishes with the image before the text is returned.
        QPainter painter(&scratch);
        DrawCell(painter, col, row, QRect(0, 0, width, height));
    }
    wheelDirection_ = wheel;
    handler_ = std::move(handler);
    // Without a logic the paint draws the display text and asks no handler.
    return answered.value_or(cell.DisplayText());
}

std::string cuiSheet::GetTitle()
{
    return titleText_;
}

bool cuiSheet::IsPrintable()
{
    return !noPrint_;
}

void cuiSheet::AddRow(int line, bool selectOn)
{
    // The row table grows by half again whenever it is full.
    if (rowAtr_.size() == rowAtr_.capacity())
        rowAtr_.reserve(rowAtr_.size() + rowAtr_.size() / 2 + 1);
    // Each entry holds the record line and the SelectON state. Loop copies repeat a line number,
    // and FillCells uses that to find repeated rows.
    rowAtr_.push_back({line, selectOn});
}

// --- Build -------------------------------------------------------------------------------

void cuiSheet::Build()
{
    if (!handler_) {
        // Installed only when no handler was set before Build. Each call runs a fresh
        // indActiveCell on the host and passes true only in action mode.
        handler_ = [this](cmcCellCapsule& capsule, int mode) {
            indActiveCell active(host_);
            return active.run(capsule, mode == ModeAction);
        };
    }
    // While building_ is set, DrawnText returns nothing.
    building_ = true;
    // The style line comes first: buildPanels needs the title settings, and BuildCells needs the
    // print font ratio, the multi-select mode and the fixed counts.
    parseStyleLine(overlay_.GetEntry(name_ + "_Style", 0));
    buildPanels();
    BuildCells();

    // Column sizing by the user is turned off when printing.
    grid_->SetColumnSizing(colSizing_ && !Printing());
    // The fixed counts are capped so at least one column and one row can scroll. FixedCols=5 on a
    // 3-column sheet gives 2.
    grid_->SetFixed(std::min(styleFixedCols_, cols_ - 1), std::min(styleFixedRows_, rows_ - 1));
    grid_->SetCurrent(grid_->FixedCols(), grid_->FixedRows(), false, false);
    grid_->SetMouseFollow(popupMode_);

    // These moves run before applyStartPosition, so a start position that is discarded or is not a
    // stop leaves the cursor where they put it.
    PlaceAt(0, 0);
    MoveBy(0, 1);
    MoveBy(0, -1);
    MoveBy(1, 0);
    MoveBy(-1, 0);
    applyStartPosition();

    if (!isStop(grid_->Col(), grid_->Row())) {
        // A sheet without stop cells is read-only and takes no focus.
        grid_->setEnabled(false);
        grid_->setFocusPolicy(Qt::NoFocus);
    }
    // Cleared before the full repaint and the menu refresh, so both see a finished sheet.
    building_ = false;
    grid_->InvalidateAll();
    refreshPopupMenu(grid_->Col(), grid_->Row(), false);
}

void cuiSheet::parseStyleLine(const std::string& line)
{
    // Items apply in order, so a later item of the same kind replaces an earlier one; two
    // FixedCols items keep the second.
    for (const std::string& item : itemsOf(line))
        ApplyStyleItem(item);
}

void cuiSheet::ApplyStyleItem(const std::string& item)
{
    const std::string value = valueOf(item);
    // Matching is by prefix, except NoPrint, which must match exactly. An empty TitleString keeps
    // the previous title.
    if (startsWith(item, "TitleString")) {
        if (!value.empty())
            titleText_ = value;
    } else if (startsWith(item, "TitleColor")) {
        cmcCellObj probe;
        // The colour value is wrapped in a one-item cell text, so it accepts the same syntax as a
        // cell's Color item.
        cmcParseCell(probe, "{(Color=" + value + ")}", nullptr, nullptr);
        titleColour_ = probe.colour;
    } else if (startsWith(item, "TitleFont")) {
        titleFont_ = std::make_unique<cmcCellFont>(cmcDefaultCellFont());
        cmcApplyFontFields(*titleFont_, value);
    } else if (startsWith(item, "FixedCols")) {
        // atoi gives 0 for text that is not a number, and negative values are raised to 0.
        styleFixedCols_ = std::max(0, std::atoi(value.c_str()));
    } else if (startsWith(item, "FixedRows")) {
        styleFixedRows_ = std::max(0, std::atoi(value.c_str()));
    } else if (item == "NoPrint") {
        noPrint_ = true;
    } else if (startsWith(item, "PrintFontRatio")) {
        // Not range-checked here; LoadBasicCell uses it only when printing and when it differs
        // from 100.
        printFontRatio_ = std::atoi(value.c_str());
    } else if (startsWith(item, "MultiSelect")) {
        // Any value other than Cell or Line leaves the mode unchanged.
        if (value == "Cell")
            multiSelect_ = MultiSelect::Cell;
        else if (value == "Line")
            multiSelect_ = MultiSelect::Line;
    } else if (startsWith(item, "TableNum") || startsWith(item, "TableText")) {
        // accepted, no effect
    } else if (startsWith(item, "ColSizing")) {
        // The value is ignored, so "ColSizing=0" still turns sizing on; ColorSelectLine works the
        // same way.
        colSizing_ = true;
    } else if (startsWith(item, "ColorSelectLine")) {
        colorSelectLine_ = true;
    }
}

void cuiSheet::buildPanels()
{
    // Builds an optional title above a framed panel that holds the grid, with no margins or
    // spacing between them.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!titleText_.empty()) {
        title_ = new QLabel(QString::fromStdString(titleText_), this);
        title_->setTextFormat(Qt::PlainText);
        title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        title_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        title_->setLineWidth(2);
        title_->setAutoFillBackground(true);
        if (titleFont_)
            title_->setFont(cuiCellStyle::Font(titleFont_.get()));
        QPalette palette = title_->palette();
        palette.setColor(QPalette::Window, cuiCellStyle::Colour(titleColour_));
        if (titleFont_)
            palette.setColor(QPalette::WindowText, cuiCellStyle::Colour(titleFont_->colour));
        title_->setPalette(palette);
        // The title's height is its font's line height plus 2 plus 8 pixels.
        title_->setFixedHeight(QFontMetrics(title_->font()).height() + 2 + 8);
        layout->addWidget(title_);
    }
    panel_ = new QFrame(this);
    auto* inner = new QVBoxLayout(panel_);
    // Popups get a raised 1-pixel frame with 2-pixel margins; other sheets get a sunken 2-pixel
    // frame with no margins.
    if (popupMode_) {
        panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel_->setLineWidth(1);
        inner->setContentsMargins(2, 2, 2, 2);
    } else {
        panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel_->setLineWidth(2);
        inner->setContentsMargins(0, 0, 0, 0);
    }
    grid_ = new cuiGrid(panel_);
    // The grid calls back into this sheet for its cells.
    grid_->SetHandler(this);
    // A scroll area asks for room for its scroll bars by default; popups fit their cells.
    grid_->setMinimumSize(1, 1);
    inner->addWidget(grid_);
    layout->addWidget(panel_);
}

void cuiSheet::BuildCells()
{
    // LoadBasicCell uses grid_ and panel_, so it runs after buildPanels. ScanRows sets cols_ and
    // rows_ before the cell table is sized from them.
    LoadBasicCell();
    ScanRows(name_ + "_Cells");
    cells_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), clsSheetCellId{});
    // When printing to a printer rather than to a bitmap, the default size is the whole-number dpi
    // ratio; 600 over 96 gives 6.
    const int size =
        Printing() && !printToBitmap_ ? std::max(1, printer_->logicalDpiY() / std::max(screenDpiY(), 1)) : 1;
    grid_->SetDefaultSizes(size, size);
    grid_->SetSize(cols_, rows_);
    // Starting one past the last column and row marks "no stop yet". FillCells lowers these with
    // min.
    firstStopCol_ = cols_;
    firstStopRow_ = rows_;
    FillCells(name_ + "_Cells");
}

void cuiSheet::LoadBasicCell()
{
    // The print font ratio counts only when printing; on screen the ratio is always 100.
    const int ratio = Printing() && printFontRatio_ != 100 ? printFontRatio_ : 100;
    basicCell_ = cmcParseBasicCell(overlay_.GetEntry(name_ + "_BasicCell", 0), fontHeight_,
                                   host_.MenuState().zoomPercent, ratio);
    grid_->SetBackground(cuiCellStyle::Colour(basicCell_.colour));
    panel_->setFont(cuiCellStyle::Font(basicCell_.EffectiveFont()));
}

void cuiSheet::ScanRows(const std::string& key)
{
    ScanState scan;
    int cols = 0;
    rowAtr_.clear();
    for (int i = 0;; ++i) {
        // Reading stops at the first line that begins with '#'. That check comes before the skip
        // count, so a '#' line ends the record even inside a skipped range.
        const std::string line = overlay_.GetEntry(key, i);
        if (!line.empty() && line[0] == '#')
            break;
        // Lines skipped by an Only_ or Never directive include directive lines.
        if (scan.skip > 0) {
            --scan.skip;
            continue;
        }
        scan.line = i;
        if (!line.empty() && line[0] == ':') {
            for (const std::string& directive : itemsOf(line.substr(1)))
                ApplyDirective(directive, scan);
            if (scan.loopStart >= 0 && scan.loopEnd >= 0 && scan.loopCount > 0) {
                for (int copy = 1; copy < scan.loopCount; ++copy) {
                    for (int k = 0; k < scan.bodyRows; ++k)
                        AddRow(scan.loopStart + 1 + k, scan.selectOn);
                }
                scan.loopStart = scan.loopEnd = scan.loopCount = -1;
                scan.bodyRows = 0;
            }
            continue;
        }
        // The widest row sets cols_. Because cellsOfRow counts at least one cell, the stop below
        // happens only when no row was read.
        cols = std::max(cols, cellsOfRow(line));
        AddRow(i, scan.selectOn);
        // Body rows are counted only while a loop is open, meaning it has a start but no end yet.
        if (scan.loopStart >= 0 && scan.loopEnd < 0)
            ++scan.bodyRows;
        else
            scan.bodyRows = 0;
    }
    if (cols == 0 || rowAtr_.empty())
        cmcFatalStop("Illegal Cell assign");
    cols_ = cols;
    rows_ = static_cast<int>(rowAtr_.size());
}

void cuiSheet::ApplyDirective(const std::string& directive, ScanState& scan)
{
    const cmcEeprom& image = host_.Document().Working();
    // Directives on one line apply in order. A skip count covers the record lines after the
    // directive line.
    const std::optional<int> n = iuiDirective::Number(directive);
    // A loop that begins forgets the end of an earlier loop that never closed (a list loop
    // whose list was empty), so later loops of the record still work.
    const auto beginLoop = [&](int count) {
        scan.loopStart = scan.line;
        scan.loopEnd = -1;
        scan.loopCount = count;
        scan.bodyRows = 0;
    };
    if (startsWith(directive, "Only_NFont")) {
        // With no number the skip is 0, so the directive does nothing.
        if (!normalFont(image))
            scan.skip = n.value_or(0);
    } else if (startsWith(directive, "Only_TFont")) {
        if (normalFont(image))
            scan.skip = n.value_or(0);
    } else if (startsWith(directive, "Only_Handy")) {
        if (mobileModel)
            scan.skip = n.value_or(0);
    } else if (startsWith(directive, "Only_Mob")) {
        if (!mobileModel)
            scan.skip = n.value_or(0);
    } else if (startsWith(directive, "Never")) {
        scan.skip = n.value_or(0);
    } else if (startsWith(directive, "TG List")) {
        beginLoop(datTalkGroupCount(image));
    } else if (startsWith(directive, "Ind List")) {
        beginLoop(datIndividualIdCount(image));
    } else if (startsWith(directive, "LoopFrom")) {
        if (n)
            beginLoop(std::max(*n, 1));
    } else if (startsWith(directive, "LoopTo") || startsWith(directive, "End")) {
        // The end is only marked here. ScanRows expands the loop once it has a start, an end and a
        // positive count.
        scan.loopEnd = scan.line;
    } else if (startsWith(directive, "SelectON")) {
        // SelectON stays on for every following row until a SelectOFF.
        scan.selectOn = true;
    } else if (startsWith(directive, "SelectOFF")) {
        scan.selectOn = false;
    }
}

void cuiSheet::FillCells(const std::string& key)
{
    const double s = printScale_;
    int previousLine = -1;
    for (int r = 0; r < rows_; ++r) {
        const int line = rowAtr_[static_cast<std::size_t>(r)].line;
        const bool selectOn = rowAtr_[static_cast<std::size_t>(r)].selectOn;
        BeforeRow(r);
        // A row counts as a repeat only when its line equals the row just above. That happens only
        // for one-row loop bodies; copies of longer bodies are parsed again from the text.
        const bool repeat = r > 0 && line == previousLine;
        previousLine = line;
        if (repeat) {
            for (int c = 0; c < cols_; ++c) {
                BeforeCell(c, r);
                clsSheetCellId& entry = CellAt(c, r);
                entry.cell = CellAt(c, r - 1).cell;
                // Each copy takes the cell above with arg one higher, so copies of a cell with arg
                // 0 get 1, 2 and so on.
                entry.cell.arg += 1;
                if (entry.cell.IsStop()) {
                    firstStopCol_ = std::min(firstStopCol_, c);
                    firstStopRow_ = std::min(firstStopRow_, r);
                }
                entry.multiSelectable = multiSelect_ != MultiSelect::None && selectOn;
            }
            grid_->SetRowHeight(r, grid_->RowHeight(r - 1));
            continue;
        }
        const std::string text = overlay_.GetEntry(key, line);
        std::string_view rest = text;
        for (int c = 0; c < cols_; ++c) {
            BeforeCell(c, r);
            clsSheetCellId& entry = CellAt(c, r);
            // Cells are parsed left to right from what remains of the line, sharing the sheet's
            // counters and basic cell.
            rest = cmcParseCell(entry.cell, rest, &counters_, &basicCell_);
            cmcCellObj& cell = entry.cell;
            if ((cell.layout & (cmcCellObj::AutoWidth | cmcCellObj::AutoHeight)) != 0) {
                const QFont font = cuiCellStyle::Font(cell.EffectiveFont());
                const QFontMetricsF metrics =
                    printer_ != nullptr ? QFontMetricsF(font, printer_) : QFontMetricsF(font);
                double width = 0;
                int lines = 0;
                // The widest line and the number of lines. For example, "ab\ncde" with widths 12
                // and 20 and a line height of 14 gives width 20 and height 28. With s = 1 the
                // column becomes at least 28 and the row at least 30.
                for (const QString& part : QString::fromStdString(cell.DisplayText()).split('\n')) {
                    width = std::max(width, metrics.horizontalAdvance(part));
                    ++lines;
                }
                const double height = lines * metrics.height();
                // Auto sizes only ever grow a column or row, never shrink it.
                if ((cell.layout & cmcCellObj::AutoWidth) != 0)
                    grid_->SetColWidth(c,
                                       std::max(grid_->ColWidth(c), static_cast<int>(width + 8 * s + 0.5)));
                if ((cell.layout & cmcCellObj::AutoHeight) != 0)
                    grid_->SetRowHeight(
                        r, std::max(grid_->RowHeight(r), static_cast<int>(height + 2 * s + 0.5)));
            }
            if (cell.IsStop()) {
                firstStopCol_ = std::min(firstStopCol_, c);
                firstStopRow_ = std::min(firstStopRow_, r);
            }
            entry.multiSelectable = multiSelect_ != MultiSelect::None && selectOn;
            // Once the text runs out, the remaining cells of the row keep their default value.
            // "A|B" in a 4-column sheet fills only columns 0 and 1.
            if (rest.empty())
                break;
        }
    }

    // Printing only loads stored widths. On screen, a non-popup sheet resets or loads them, then
    // saves them. Popups do neither.
    if (Printing()) {
        LoadColumnWidths();
    } else if (!popupMode_) {
        if (resetWidths_)
            resetStoredWidths();
        else
            LoadColumnWidths();
        SaveColumnWidths();
    }
    // A reset request applies to one build only.
    resetWidths_ = false;
}

void cuiSheet::applyStartPosition()
{
    // If any index is out of range, all four are discarded together.
    if (startCol_ >= cols_ || startRow_ >= rows_ || startLeft_ >= cols_ || startTop_ >= rows_)
        startCol_ = startRow_ = startLeft_ = startTop_ = -1;
    if (startCol_ < 0 || startRow_ < 0) {
        // With no start cell given, the first stop cell in row order whose logic and arg match is
        // chosen. A start logic of 0 means no search.
        if (startLogic_ != 0) {
            for (int r = 0; r < rows_; ++r) {
                for (int c = 0; c < cols_; ++c) {
                    const cmcCellObj& cell = CellAt(c, r).cell;
                    if (cell.IsStop() && cell.logic == startLogic_ && cell.arg == startArg_) {
                        MoveTo(c, r);
                        return;
                    }
                }
            }
        }
        return;
    }
    // A start cell that is not a stop is ignored, and the cursor stays where Build put it.
    if (!isStop(startCol_, startRow_))
        return;
    int left = grid_->LeftCol();
    int top = grid_->TopRow();
    // The stored scroll position is used only along an axis where the content is at least as large
    // as the viewport.
    if (startLeft_ >= 0 && grid_->TotalWidth() >= grid_->viewport()->width())
        left = startLeft_;
    if (startTop_ >= 0 && grid_->TotalHeight() >= grid_->viewport()->height())
        top = startTop_;
    grid_->SetTopLeft(left, top);
    PlaceAt(startCol_, startRow_);
}
