/*
 * A character editor window: a zoomed grid of dots and an actual-size preview, both drawn from
 * cuiCEditPlanes. Mouse events on the grid pass through eventFilter to the planes' Press, Move and
 * Release, which return the indices of changed dots; repaintDots redraws just those in both views.
 * The tool bar picks the Pen, Rectangle or Slider tool or asks to clear. Accept commits the planes
 * and runs the opening cell with the text as a popup choice; Cancel and the close button give no
 * result. While an editor exists its owner's window is disabled, and openEditors counts the live
 * editors.
 */
#include "ui/cuiCEdit.h"

#include "base/cmcEvMan.h"
#include "base/cmcGTex.h"
#include "base/cmcMessageBox.h"
#include "base/cmcTextTables.h"
#include "cells/CellHost.h"
#include "cells/clLogic.h"
#include "cells/indActiveCell.h"
#include "platform/cmcScreens.h"
#include "ui/cuiIcons.h"
#include "ui/cuiPopupPlacement.h"
#include "ui/cuiToolBar.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr const char* toolBarName = "GI_ToolBar_CEdit";
// Image indices that identify the tool buttons; toolClicked and ToolButton compare a cell's
// imageIndex with them.
constexpr int imageClear = 0;
constexpr int imagePen = 10;
constexpr int imageRectangle = 11;
constexpr int imageSlider = 12;
constexpr int panelBorder = 5;
constexpr int buttonGap = 4;
// The grid box leaves this much silver around the grid's outline.
constexpr int gridInset = 2;
// The preview box's border around the outline of the actual-size dots.
constexpr int previewInset = 6;

const QColor silver(0xC0, 0xC0, 0xC0);
const QColor marginGrey(0x80, 0x80, 0x80);

// Raised in the constructor and lowered in the destructor; OpenCount reports it.
int openEditors = 0;

// Division that rounds towards minus infinity: a point left of the grid is column -1, not 0.
int floorDiv(int value, int divisor)
{
    // C++ division truncates towards zero, so with step 11: floorDiv(-3, 11) gives -1 instead of
    // 0, and floorDiv(25, 11) gives 2.
    const int q = value / divisor;
    return (value % divisor != 0 && value < 0) ? q - 1 : q;
}
} // namespace

// dotSize is clamped to at least 1, so the step is at least 2 and floorDiv never divides by zero.
cuiCEdit::cuiCEdit(const cmcCellCapsule& opener, CellHost& host, int dotSize, int width, int height,
                   const std::string& dots, const indGlyphGeometry& glyph)
    : QWidget(nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      host_(host), opener_(opener), dotSize_(std::max(dotSize, 1)), glyph_(glyph),
      planes_(width, height, dots), images_(cuiIcons::ToolBarImages())
{
    // Closing deletes the window, so after Accept, Cancel or the close button the destructor runs
    // and undoes the registration and the owner's disabling.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(MainText().GetText("GI_AppInd_CharacterEditorCaption")));
    ++openEditors;
    // Registered before the tool bar: the bar's own refresh runs first, then this one puts
    // the tool buttons back into their group.
    cmcEvents().Register(&cuiCEdit::onEvent, this);

    // May be null; it is then left out of placement and focus handling.
    ownerWidget_ = static_cast<QWidget*>(opener.owner);
    if (ownerWidget_ != nullptr)
        ownerWindow_ = ownerWidget_->window();

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(panelBorder, panelBorder, panelBorder, panelBorder);
    outer->setSpacing(panelBorder);

    // The grid on its silver panel.
    auto* gridPanel = new QFrame(this);
    gridPanel->setAutoFillBackground(true);
    QPalette silverPalette = gridPanel->palette();
    silverPalette.setColor(QPalette::Window, silver);
    gridPanel->setPalette(silverPalette);
    auto* gridLayout = new QVBoxLayout(gridPanel);
    gridLayout->setContentsMargins(panelBorder, panelBorder, panelBorder, panelBorder);
    grid_ = new QWidget(gridPanel);
    // Each dot takes dotSize plus a 1-pixel gap, with 2 more pixels for the outline and gridInset
    // on each side: 8 dots of size 10 give 8 × 11 + 2 + 4 = 94 pixels.
    const int step = dotSize_ + 1;
    grid_->setFixedSize(planes_.Width() * step + 2 + 2 * gridInset,
                        planes_.Height() * step + 2 + 2 * gridInset);
    // grid_ is a plain QWidget: its painting and mouse input are done in eventFilter.
    grid_->installEventFilter(this);
    gridLayout->addWidget(grid_);
    gridLayout->addStretch(1);
    outer->addWidget(gridPanel, 0, Qt::AlignTop);

    // The right panel: tool bar, preview, OK and Cancel.
    auto* right = new QWidget(this);
    right->setFixedWidth(PanelWidth);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(buttonGap);
    toolBar_ = std::make_unique<cuiToolBar>(this, host_, MainText(), toolBarName, images_);
    toolBar_->BuildButtons([this](int, const cmcCellObj& cell) { toolClicked(cell); });
    // The bar wraps inside the narrow panel: it takes the height of all its rows.
    QWidget* bar = toolBar_->Bar();
    bar->setFixedWidth(PanelWidth);
    // heightForWidth gives the height of all the wrapped rows at PanelWidth; a bar without a
    // layout keeps its own height.
    if (QLayout* barLayout = bar->layout())
        bar->setFixedHeight(barLayout->heightForWidth(PanelWidth));
    rightLayout->addWidget(bar);
    preview_ = new QWidget(right);
    preview_->setFixedSize(PanelWidth, planes_.Height() * PreviewDot + 2 * previewInset);
    preview_->installEventFilter(this);
    rightLayout->addWidget(preview_);
    rightLayout->addStretch(1);
    const auto caption = [](int line) {
        return QString::fromStdString(MainText().GetEntry("GI_AppInd_Button_OkCancel", line));
    };
    ok_ = new QPushButton(caption(0), right);
    cancel_ = new QPushButton(caption(1), right);
    for (QPushButton* button : {ok_, cancel_}) {
        button->setFixedWidth(PanelWidth);
        // Without autoDefault, a focused button does not take Return, so Return reaches
        // keyPressEvent and accepts.
        button->setAutoDefault(false);
        rightLayout->addWidget(button);
    }
    outer->addWidget(right);
    QObject::connect(ok_, &QPushButton::clicked, this, [this] { Accept(); });
    QObject::connect(cancel_, &QPushButton::clicked, this, [this] { Cancel(); });

    showTool();
    // The size comes from the layout and must be fixed before place, which works from size().
    setFixedSize(sizeHint());
    // The editor does not run a modal loop: the constructor returns with the window shown and the
    // owner's window disabled until the editor closes or is destroyed.
    if (ownerWindow_ != nullptr)
        ownerWindow_->setEnabled(false);
    place();
    show();
    activateWindow();
}

cuiCEdit::~cuiCEdit()
{
    // After this, onEvent can no longer be called with the deleted object.
    cmcEvents().Unregister(&cuiCEdit::onEvent, this);
    toolBar_.reset();
    --openEditors;
    // Re-enabled here too for an editor destroyed without a closeEvent.
    if (ownerWindow_ != nullptr)
        ownerWindow_->setEnabled(true);
}

int cuiCEdit::OpenCount()
{
    return openEditors;
}

void cuiCEdit::place()
{
    const cmcCellRect& r = opener_.rect;
    // The cell's rectangle is in the owner's coordinates; without an owner it is taken as screen
    // coordinates.
    const QPoint topLeft =
        ownerWidget_ != nullptr ? ownerWidget_->mapToGlobal(QPoint(r.left, r.top)) : QPoint(r.left, r.top);
    const QRect cell(topLeft, QSize(r.width, r.height));
    const QRect area = ownerWindow_ != nullptr ? cmcWorkAreaOf(*ownerWindow_) : cmcPrimaryWorkArea();
    // With no valid work area the window keeps the position the system gives it.
    if (area.isValid())
        move(cuiPopupPlacement::Place(size(), cell, area));
}

QToolButton* cuiCEdit::ToolButton(int imageIndex) const
{
    // The first button whose cell has this image index; null when there is none, and showTool then
    // skips that tool.
    for (int i = 0; i < toolBar_->ButtonCount(); ++i) {
        const cmcCellObj* cell = toolBar_->CellAt(i);
        if (cell != nullptr && cell->imageIndex == imageIndex && toolBar_->Button(i) != nullptr)
            return toolBar_->Button(i);
    }
    return nullptr;
}

void cuiCEdit::toolClicked(const cmcCellObj& cell)
{
    switch (cell.imageIndex) {
    case imagePen:
        planes_.SetTool(cuiCEditPlanes::Tool::Pen);
        break;
    case imageRectangle:
        planes_.SetTool(cuiCEditPlanes::Tool::Rectangle);
        break;
    case imageSlider:
        planes_.SetTool(cuiCEditPlanes::Tool::Slider);
        break;
    case imageClear:
        clearAsked();
        break;
    default:
        break;
    }
    // Clicking a checkable button toggles it, so the check states are set again after every click,
    // Clear included, and the current tool stays pressed.
    showTool();
}

// The three tool buttons form a group of check buttons: the current tool's stays pressed,
// clicking it again does not release it.
void cuiCEdit::showTool()
{
    const auto show = [this](int image, cuiCEditPlanes::Tool tool) {
        if (QToolButton* button = ToolButton(image)) {
            button->setCheckable(true);
            button->setChecked(planes_.CurrentTool() == tool);
        }
    };
    show(imagePen, cuiCEditPlanes::Tool::Pen);
    show(imageRectangle, cuiCEditPlanes::Tool::Rectangle);
    show(imageSlider, cuiCEditPlanes::Tool::Slider);
}

void cuiCEdit::clearAsked()
{
    cmcGTex& text = MainText();
    const cmcMbResult answer =
        cmcMessageBox(text.GetMultiLineText("GI_AppMess_Confirm_CEdit_Clear"),
                      text.GetText("GI_Sys_AppTitle"), cmcMbButtons::OkCancel, cmcMbIcon::Exclamation);
    // Cancel, or closing the message box, leaves the dots unchanged.
    if (answer != cmcMbResult::Ok)
        return;
    // Clear returns the indices of the dots it changed, and only those are redrawn.
    repaintDots(planes_.Clear());
}

QRect cuiCEdit::dotRect(int column, int row) const
{
    const int step = dotSize_ + 1;
    // With dotSize 10 (step 11), column 2, row 1 is the 10 × 10 square at (26, 15).
    return {gridInset + 2 + column * step, gridInset + 2 + row * step, dotSize_, dotSize_};
}

QRect cuiCEdit::previewDotRect(int column, int row) const
{
    // The preview's dots are centred in the fixed-size box; an odd leftover pixel goes to the
    // right or bottom.
    const int left = (preview_->width() - PreviewDot * planes_.Width()) / 2;
    const int top = (preview_->height() - PreviewDot * planes_.Height()) / 2;
    return {left + PreviewDot * column, top + PreviewDot * row, PreviewDot, PreviewDot};
}

QPoint cuiCEdit::DotCentre(int column, int row) const
{
    return dotRect(column, row).center();
}

bool cuiCEdit::dotUnder(const QPoint& at, int& column, int& row) const
{
    const int step = dotSize_ + 1;
    // The inverse of dotRect: a pixel in the gap after a dot belongs to that dot, so with step 11
    // x = 14 is column 0. Column and row are set even when the point lies outside the grid.
    column = floorDiv(at.x() - gridInset - 2, step);
    row = floorDiv(at.y() - gridInset - 2, step);
    return planes_.Contains(column, row);
}

void cuiCEdit::repaintDots(const std::vector<int>& changed)
{
    const int width = planes_.Width();
    for (const int i : changed) {
        // Indices are row-major: with width 8, index 19 is column 3, row 2.
        grid_->update(dotRect(i % width, i / width));
        preview_->update(previewDotRect(i % width, i / width));
    }
}

void cuiCEdit::paintGrid()
{
    QPainter painter(grid_);
    painter.fillRect(grid_->rect(), silver);
    const int step = dotSize_ + 1;
    painter.setPen(Qt::black);
    painter.drawRect(QRect(gridInset, gridInset, planes_.Width() * step + 1, planes_.Height() * step + 1));
    const int width = planes_.Width();
    const int height = planes_.Height();
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            QColor colour = Qt::white;
            // A set dot is black even inside the glyph's margin; unset margin dots are grey, all
            // others white.
            if (planes_.Dot(column, row))
                colour = Qt::black;
            else if (glyph_.InMargin(column, row, width, height))
                colour = marginGrey;
            painter.fillRect(dotRect(column, row), colour);
        }
    }
}

void cuiCEdit::paintPreview()
{
    QPainter painter(preview_);
    const QRect first = previewDotRect(0, 0);
    painter.setPen(Qt::black);
    // The outline leaves one white pixel between itself and the dots on each side.
    painter.drawRect(QRect(first.left() - 2, first.top() - 2, PreviewDot * planes_.Width() + 3,
                           PreviewDot * planes_.Height() + 3));
    for (int row = 0; row < planes_.Height(); ++row)
        for (int column = 0; column < planes_.Width(); ++column)
            painter.fillRect(previewDotRect(column, row), planes_.Dot(column, row) ? Qt::black : Qt::white);
}

bool cuiCEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == preview_ && event->type() == QEvent::Paint) {
        paintPreview();
        // Returning true keeps the widget's own painting from running over this one.
        return true;
    }
    if (watched != grid_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        paintGrid();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Other mouse buttons are swallowed and do nothing.
        if (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton)
            return true;
        int column = 0;
        int row = 0;
        if (dotUnder(mouse->position().toPoint(), column, row))
            repaintDots(planes_.Press(column, row, mouse->button() == Qt::LeftButton));
        return true;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        int column = 0;
        int row = 0;
        (void)dotUnder(mouse->position().toPoint(), column, row);
        repaintDots(planes_.Move(column, row, (mouse->buttons() & Qt::LeftButton) != 0,
                                 (mouse->buttons() & Qt::RightButton) != 0));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // For a release, buttons() no longer includes the released button: these are the buttons
        // still held.
        repaintDots(planes_.Release((mouse->buttons() & Qt::LeftButton) != 0,
                                    (mouse->buttons() & Qt::RightButton) != 0));
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void cuiCEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Cancel();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void cuiCEdit::closeEvent(QCloseEvent* event)
{
    // Closed by the window's own button: no result.
    done_ = true;
    if (ownerWindow_ != nullptr) {
        ownerWindow_->setEnabled(true);
        ownerWindow_->activateWindow();
    }
    if (ownerWidget_ != nullptr)
        ownerWidget_->setFocus(Qt::ActiveWindowFocusReason);
    QWidget::closeEvent(event);
}

void cuiCEdit::Accept()
{
    // Guards against a second result, for example Return pressed just after OK.
    if (done_)
        return;
    done_ = true;
    planes_.Commit();
    // The window is hidden before the cell runs, and its dots are already committed.
    hide();
    // flex and chosen are locals; the capsule points at them only while run executes, which
    // happens before this method returns.
    cmcCellObj flex;
    flex.logic = clIndex(clLogic::Flex0);
    cmcCellCapsule chosen;
    chosen.cell = &flex;
    cmcCellCapsule result = opener_;
    result.source = &chosen;
    result.op = cmcCellCapsule::OpPopupChoice;
    result.key = 0;
    // A copy of the opener, marked as a popup choice made by a Flex0 cell and carrying the edited
    // dots as text.
    result.input = planes_.Text();
    indActiveCell(host_).run(result, true);
    close();
}

void cuiCEdit::Cancel()
{
    done_ = true;
    close();
}

void cuiCEdit::onEvent(void* user, const cmcEvent& event)
{
    // user is the editor passed to Register in the constructor.
    auto& editor = *static_cast<cuiCEdit*>(user);
    switch (event.code) {
    case cmcEvCode::RefreshToolBar:
        editor.showTool();
        break;
    case cmcEvCode::ControlDestroyed:
        // The opening cell goes away: its capsule can no longer take a result.
        if (event.arg2 == reinterpret_cast<std::intptr_t>(editor.opener_.owner)) {
            // Cleared before Cancel, so closeEvent does not give focus to the widget that is going
            // away.
            editor.ownerWidget_ = nullptr;
            editor.Cancel();
        }
        break;
    default:
        break;
    }
}
