/*
 * A modal print preview: each page recorded with AddPage is redrawn when shown onto one bitmap the
 * size of the printer page at screen resolution, and shown in a scroll area under a tool bar with
 * print, setting, page navigation and zoom. The caller calls Prepare, adds the pages, then Run,
 * which answers whether Print was pressed. A new font size from the setting dialog makes the print
 * engine count and replay every sheet again. The current page index and the bitmap are shared by
 * drawing, navigation and the status texts.
 */
#include "ui/cuiPreview.h"

#include "base/cmcGTex.h"
#include "base/cmcText.h"
#include "platform/cmcPrinter.h"
#include "platform/cmcScreens.h"
#include "ui/cuiGrid.h"
#include "ui/cuiImageList.h"
#include "ui/cuiPreviewPage.h"
#include "ui/cuiPreviewSetting.h"
#include "ui/cuiPrintPage.h"
#include "ui/cuiPrinter.h"
#include "ui/cuiSheet.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {
constexpr QRgb viewColour = 0x555555;

// Falls back to 96 without a primary screen and never answers below 1.
int screenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? std::max(1, static_cast<int>(std::lround(screen->logicalDotsPerInchY()))) : 96;
}

// Takes d from (or gives it to) the non-zero sizes, a share of each a pass, until d is used
// up; a size taken from keeps at least 1.
void spread(std::vector<int>& sizes, int d, bool grow,
            const std::function<int(int size, int d, int total, int n)>& shareOf)
{
    // Example: growing {10, 0, 30} by 4 with the proportional share: total 40, n 2; the first gets
    // 10·4/40 = 1, the third min(30·4/40, 3) = 3, giving {11, 0, 33}. Zero sizes never change, and
    // a pass that changes nothing ends the loop, so shrinking sizes that are all 1 stops with d
    // left over.
    while (d > 0) {
        int total = 0;
        int n = 0;
        for (const int size : sizes) {
            if (size > 0) {
                total += size;
                ++n;
            }
        }
        if (n == 0)
            return;
        const int passD = d;
        bool changed = false;
        for (int& size : sizes) {
            if (size <= 0 || d <= 0)
                continue;
            // The share comes from the pass's starting d, is at least 1, and is capped by what
            // remains, so a pass never moves more than d.
            int share = std::min(std::max(shareOf(size, passD, total, n), 1), d);
            if (!grow)
                share = std::min(share, size - 1);
            if (share <= 0)
                continue;
            size += grow ? share : -share;
            d -= share;
            changed = true;
        }
        if (!changed)
            return;
    }
}
} // namespace

cuiPreview::cuiPreview(QWidget* owner, cuiPrinter& engine, cmcPrinter& printer, const QRect& margins,
                       const cuiImageList& images)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      owner_(owner), engine_(engine), printer_(printer), margins_(margins), bitmapDpi_(screenDpi())
{
    cmcGTex& texts = engine_.Overlay();
    setWindowTitle(QString::fromStdString(texts.GetText("GI_Sys_AppTitle")));
    // Example: a 4960-dot-wide page at 600 dpi on a 96 dpi screen gives 96·4960/600 = 793 pixels.
    // The bitmap's dots per metre are set to bitmapDpi, so fonts sized in points are drawn at the
    // same scale.
    const int printerDpi = std::max(printer_.DotsPerInch(), 1);
    const QSize page = printer_.PageSize();
    bitmap_ = QImage(std::max(1, bitmapDpi_ * page.width() / printerDpi),
                     std::max(1, bitmapDpi_ * page.height() / printerDpi), QImage::Format_RGB32);
    const int dotsPerMetre = static_cast<int>(std::lround(bitmapDpi_ / 0.0254));
    bitmap_.setDotsPerMeterX(dotsPerMetre);
    bitmap_.setDotsPerMeterY(dotsPerMetre);
    bitmap_.fill(Qt::white);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* panel = new QWidget(this);
    panel->setFixedHeight(ToolPanelHeight);
    buildToolBar(*panel, images);
    layout->addWidget(panel);

    auto* view = new QWidget(this);
    QPalette dark = view->palette();
    dark.setColor(QPalette::Window, QColor(viewColour));
    view->setPalette(dark);
    view->setAutoFillBackground(true);
    auto* viewLayout = new QVBoxLayout(view);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(view);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setPalette(dark);
    scroll_->viewport()->setPalette(dark);
    scroll_->viewport()->setAutoFillBackground(true);
    page_ = new cuiPreviewPage;
    page_->SetImage(&bitmap_);
    scroll_->setWidget(page_);
    // Resizable while not zoomed; setZoomed turns this off, so a zoomed page keeps the bitmap's
    // full size and the scroll bars appear.
    scroll_->setWidgetResizable(true);
    viewLayout->addWidget(scroll_);
    layout->addWidget(view, 1);

    statusBar_ = new QWidget(this);
    auto* statusLayout = new QHBoxLayout(statusBar_);
    statusLayout->setContentsMargins(2, 2, 2, 2);
    statusLayout->setSpacing(2);
    status_ = new QLabel(statusBar_);
    status_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status_->setFixedWidth(StatusPanelWidth);
    auto* rest = new QLabel(statusBar_);
    rest->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusLayout->addWidget(status_);
    statusLayout->addWidget(rest, 1);
    layout->addWidget(statusBar_);

    // Runs once here so the buttons and texts are in a valid state for an empty list before Run.
    updateControls();
}

cuiPreview::~cuiPreview() = default;

void cuiPreview::buildToolBar(QWidget& panel, const cuiImageList& images)
{
    cmcGTex& texts = engine_.Overlay();
    const auto hint = [&](int n) {
        return QString::fromStdString(texts.GetEntry("GI_Sys_Preview_Hints", n));
    };
    auto* panelLayout = new QHBoxLayout(&panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(&panel);
    bar->setIconSize(QSize(16, 16));
    bar->setMovable(false);
    bar->setFloatable(false);
    panelLayout->addWidget(bar);

    const auto textButton = [&](int n) {
        auto* button = new QToolButton(bar);
        button->setText(QString::fromStdString(texts.GetEntry("GI_Sys_Preview_Buttons", n)));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setFixedWidth(ButtonWidth);
        bar->addWidget(button);
        return button;
    };
    print_ = textButton(0);
    // Print only records the request and closes the dialog; Run's caller does the printing.
    connect(print_, &QToolButton::clicked, this, [this] {
        printRequested_ = true;
        accept();
    });
    bar->addSeparator();
    setting_ = textButton(1);
    connect(setting_, &QToolButton::clicked, this, &cuiPreview::openSetting);
    bar->addSeparator();

    const auto imageAction = [&](int image, int hintLine) {
        QAction* action = bar->addAction(QIcon(images.At(image)), hint(hintLine));
        action->setToolTip(hint(hintLine));
        return action;
    };
    first_ = imageAction(FirstImage, 0);
    connect(first_, &QAction::triggered, this, [this] { ShowPage(0); });
    previous_ = imageAction(FirstImage + 1, 1);
    connect(previous_, &QAction::triggered, this, [this] { ShowPage(current_ - 1); });

    field_ = new QLineEdit(bar);
    // At most three characters, digits only; the page keys are taken by eventFilter before the
    // field sees them.
    field_->setMaxLength(3);
    field_->setFixedWidth(PageFieldWidth);
    field_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), field_));
    field_->setAttribute(Qt::WA_InputMethodEnabled, false);
    field_->installEventFilter(this);
    connect(field_, &QLineEdit::returnPressed, this, &cuiPreview::goToTyped);
    bar->addWidget(field_);
    count_ = new QLabel(bar);
    bar->addWidget(count_);

    next_ = imageAction(FirstImage + 2, 2);
    connect(next_, &QAction::triggered, this, [this] { ShowPage(current_ + 1); });
    last_ = imageAction(FirstImage + 3, 3);
    connect(last_, &QAction::triggered, this, [this] { ShowPage(PageCount() - 1); });
    bar->addSeparator();
    zoom_ = imageAction(FirstImage + 4, 4);
    zoom_->setCheckable(true);
    connect(zoom_, &QAction::toggled, this, &cuiPreview::setZoomed);
}

void cuiPreview::Prepare(int count)
{
    // count only reserves room, and a negative count reserves none.
    pages_.clear();
    pages_.reserve(static_cast<std::size_t>(std::max(count, 0)));
    current_ = 0;
}

void cuiPreview::AddPage(dst_Preview page)
{
    pages_.push_back(std::move(page));
}

bool cuiPreview::Run()
{
    // create() makes the native window before exec, so windowHandle() exists for the transient
    // parent.
    create();
    if (owner_ != nullptr && windowHandle() != nullptr && owner_->window()->windowHandle() != nullptr)
        windowHandle()->setTransientParent(owner_->window()->windowHandle());
    placeWindow();
    printRequested_ = false;
    // The first page is drawn before the dialog appears; exec blocks until the dialog closes, and
    // only Print sets printRequested_.
    ShowPage(0);
    field_->setFocus(Qt::OtherFocusReason);
    (void)exec();
    return printRequested_;
}

// The bitmap with room around it, within the work area and centred in it.
void cuiPreview::placeWindow()
{
    const QRect area = owner_ != nullptr ? cmcWorkAreaOf(*owner_->window()) : cmcMainWindowWorkArea();
    // The window's frame counts where the window system tells it.
    const QSize frame = frameGeometry().size() - geometry().size();
    // Each size is the bitmap plus its surroundings, clipped to the area less the frame; the
    // window is then centred, with its top left kept inside the area.
    const int width = std::min(bitmap_.width() + Room, area.width() - frame.width());
    const int height = std::min(bitmap_.height() + ToolPanelHeight + statusBar_->sizeHint().height() + Room,
                                area.height() - frame.height());
    resize(width, height);
    move(std::max(area.x(), area.x() + (area.width() - width - frame.width()) / 2),
         std::max(area.y(), area.y() + (area.height() - height - frame.height()) / 2));
}

void cuiPreview::ShowPage(int index)
{
    // The bitmap is cleared and outlined on every call, so nothing of the previous page stays
    // behind, even when the page cannot be drawn.
    bitmap_.fill(Qt::white);
    {
        QPainter outline(&bitmap_);
        outline.setPen(Qt::black);
        outline.drawRect(0, 0, bitmap_.width() - 1, bitmap_.height() - 1);
    }
    if (pages_.empty()) {
        current_ = 0;
    } else {
        // Out-of-range indexes clamp, so navigation can pass current_ ± 1 freely: -1 shows the
        // first page and PageCount() the last.
        current_ = std::clamp(index, 0, PageCount() - 1);
        renderPage(pages_[static_cast<std::size_t>(current_)]);
    }
    page_->update();
    updateControls();
}

// The page drawn as the printer draws it, on the bitmap: the frame, then the chunk's cells
// with the columns and rows nudged so that the page ends where it ends on paper.
void cuiPreview::renderPage(const dst_Preview& page)
{
    // The sheet is rebuilt for each page shown, with the bitmap as its paint device and a font
    // height at the bitmap's resolution; mode is kept alive for the whole drawing.
    const cuiPrinter::CharacterMode mode(page.reference);
    QWidget host; // never shown
    std::unique_ptr<cuiSheet> sheet =
        engine_.MakeSheet(host, page.reference, printer_.Device(), &bitmap_,
                          cuiPrintPage::FontHeight(engine_.FontSize(), bitmapDpi_));
    const cuiPrintPage::Chunk cols{page.firstCol, page.colCount};
    const cuiPrintPage::Chunk rows{page.firstRow, page.rowCount};
    if (cols.first + cols.count > sheet->ColCount() || rows.first + rows.count > sheet->RowCount())
        return; // the sheet changed since it was laid out
    QPainter painter(&bitmap_);
    engine_.DrawFrame(painter, *sheet, page.margins, bitmapDpi_);
    // a is the frame font's height in bitmap pixels; GridArea uses it with the margins to find
    // where the cells begin.
    const int a = std::abs(cuiPrintPage::FontHeight(engine_.FrameFontSize(), bitmapDpi_));
    const QRect area = cuiPrintPage::GridArea(page.margins, a);
    const QSize used = cuiPrintPage::Measure(*sheet, cols, rows);
    cuiGrid& grid = sheet->Grid();

    const int printedRight = page.measured.x() + page.measured.width();
    const int measuredRight = area.x() + used.width();
    // d is how far the cells measured on the bitmap miss the right edge reached on paper. Example:
    // printed right 700, measured right 720, right margin at 750: d = 20 − (750 − 700)/10 = 15, so
    // 15 pixels come off the columns in proportion to their widths; a d at or below 0 leaves them
    // as they are.
    int d = std::abs(printedRight - measuredRight);
    if (measuredRight > printedRight)
        d -= (page.margins.x() + page.margins.width() - printedRight) / 10;
    std::vector<int> widths;
    for (int c = cols.first; c < cols.first + cols.count; ++c)
        widths.push_back(grid.ColWidth(c));
    spread(widths, d, measuredRight < printedRight,
           [](int size, int share, int total, int) { return size * share / std::max(total, 1); });
    for (int i = 0; i < cols.count; ++i)
        grid.SetColWidth(cols.first + i, widths[static_cast<std::size_t>(i)]);

    const int printedBottom = page.measured.y() + page.measured.height();
    const int measuredBottom = area.y() + used.height();
    std::vector<int> heights;
    for (int r = rows.first; r < rows.first + rows.count; ++r)
        heights.push_back(grid.RowHeight(r));
    // Rows get an equal share each pass: growing 3 rows by 7 gives 2 each, then 1 more to the
    // first row in the next pass.
    spread(heights, std::abs(printedBottom - measuredBottom), measuredBottom < printedBottom,
           [](int, int share, int, int n) { return share / std::max(n, 1); });
    for (int i = 0; i < rows.count; ++i)
        grid.SetRowHeight(rows.first + i, heights[static_cast<std::size_t>(i)]);

    // The nudged sizes live only in this sheet, which goes when the function returns, so no other
    // page inherits them.
    cuiPrintPage::DrawCells(painter, *sheet, area.topLeft(), cols, rows);
}

void cuiPreview::updateControls()
{
    cmcGTex& texts = engine_.Overlay();
    const int count = PageCount();
    const bool any = count > 0;
    // With no pages the field is empty and the texts get "0" for both numbers.
    const std::string shown = std::to_string(any ? current_ + 1 : 0);
    const std::string total = std::to_string(count);
    field_->setText(any ? QString::fromStdString(shown) : QString());
    field_->setCursorPosition(static_cast<int>(field_->text().size()));
    count_->setText(
        QString::fromStdString(FormatTextArgs(texts.GetText("GI_Sys_Preview_PageCount"), {total})));
    status_->setText(
        QString::fromStdString(FormatTextArgs(texts.GetText("GI_Sys_Preview_Status"), {shown, total})));
    first_->setEnabled(any && current_ > 0);
    previous_->setEnabled(any && current_ > 0);
    next_->setEnabled(any && current_ < count - 1);
    last_->setEnabled(any && current_ < count - 1);
    // Nothing to print: no empty document.
    print_->setEnabled(any);
}

void cuiPreview::goToTyped()
{
    const QString typed = field_->text().trimmed();
    bool ok = false;
    // Text that is not a number, such as an empty field, redraws the current page and so puts its
    // number back; 0 or a number past the end clamps to the first or last page.
    const int page = typed.toInt(&ok);
    ShowPage(ok ? page - 1 : current_);
}

void cuiPreview::openSetting()
{
    // The font size changes only when the dialog reports a chosen size; otherwise the preview
    // stays as it was.
    cuiPreviewSetting dialog(this, engine_.Overlay(), engine_.FontSize());
    (void)dialog.exec();
    if (const std::optional<int> size = dialog.Chosen())
        ApplyFontSize(*size);
    field_->setFocus(Qt::OtherFocusReason);
}

void cuiPreview::ApplyFontSize(int points)
{
    engine_.SetFontSize(points);
    // Each sheet reference is replayed once, in the order of its first page, though several pages
    // may share it.
    std::vector<std::string> references;
    for (const dst_Preview& page : pages_)
        if (std::find(references.begin(), references.end(), page.reference) == references.end())
            references.push_back(page.reference);
    int count = 0;
    // The Count pass only totals the pages for Prepare; the Preview pass then runs each sheet
    // again after pages_ has been emptied.
    for (const std::string& reference : references)
        count += engine_.PrintSheet(printer_, reference, margins_, cuiPrinter::Pass::Count);
    Prepare(count);
    for (const std::string& reference : references)
        (void)engine_.PrintSheet(printer_, reference, margins_, cuiPrinter::Pass::Preview);
    ShowPage(0);
}

bool cuiPreview::Zoomed() const
{
    return page_->Zoomed();
}

void cuiPreview::setZoomed(bool zoomed)
{
    page_->SetZoomed(zoomed);
    scroll_->setWidgetResizable(!zoomed);
    if (zoomed)
        page_->resize(bitmap_.size());
}

void cuiPreview::scrollBy(Qt::Orientation orientation, int steps)
{
    QScrollBar* bar =
        orientation == Qt::Vertical ? scroll_->verticalScrollBar() : scroll_->horizontalScrollBar();
    // Only the sign of steps counts: each call moves one single step.
    bar->triggerAction(steps < 0 ? QAbstractSlider::SliderSingleStepSub
                                 : QAbstractSlider::SliderSingleStepAdd);
}

// Page Up and Page Down always page; Up and Down scroll while zoomed and page otherwise; Left and
// Right only scroll, and while not zoomed go unhandled so the field can still move its cursor.
bool cuiPreview::handleKey(int key)
{
    const bool zoomed = Zoomed();
    switch (key) {
    case Qt::Key_PageUp:
        ShowPage(current_ - 1);
        return true;
    case Qt::Key_PageDown:
        ShowPage(current_ + 1);
        return true;
    case Qt::Key_Up:
        if (zoomed)
            scrollBy(Qt::Vertical, -1);
        else
            ShowPage(current_ - 1);
        return true;
    case Qt::Key_Down:
        if (zoomed)
            scrollBy(Qt::Vertical, 1);
        else
            ShowPage(current_ + 1);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!zoomed)
            return false;
        scrollBy(Qt::Horizontal, key == Qt::Key_Left ? -1 : 1);
        return true;
    default:
        return false;
    }
}

void cuiPreview::keyPressEvent(QKeyEvent* event)
{
    if (handleKey(event->key())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The page field keeps its digits; the page keys act on the preview even while it has the
// focus.
bool cuiPreview::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps a handled key from reaching the field.
    if (watched == field_ && event->type() == QEvent::KeyPress &&
        handleKey(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}
