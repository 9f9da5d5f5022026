/*
 * Hosts one adjustment-mode sheet in a top-level window that deletes itself when closed. The
 * constructor builds the layout (a sheet panel over a right-aligned Update and OK row), then the
 * sheet and the placement. Only then does it register for events and show itself, so no event
 * reaches the window before it has a sheet. buildSheet can run again by event to replace the sheet
 * inside the same panel. closeEvent stores the placement and column widths, and the destructor
 * unregisters and tells the rest of the program the window is gone.
 */
#include "ui/iuiWinAd.h"

#include "base/cmcEvMan.h"
#include "base/cmcGTex.h"
#include "cells/cmcCellCapsule.h"
#include "platform/cmcScreens.h"
#include "ui/cuiGrid.h"
#include "ui/cuiSheet.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdint>

namespace {
constexpr int buttonMargin = 5;
} // namespace

iuiWinAd::iuiWinAd(QWidget* owner, CellHost& host, const std::string& caption, cmcGTex& overlay,
                   const std::string& sheetName, const cuiImageList* images, Hooks hooks)
    : QWidget(owner, Qt::Window), owner_(owner), host_(host), overlay_(overlay),
      sheetName_(sheetName.empty() ? std::string(DefaultSheet) : sheetName), images_(images),
      hooks_(std::move(hooks))
{
    // Every way of closing (OK, Escape, the events) therefore ends in the destructor, which does
    // the unregistering and notifying.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(caption));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    panel_ = new QWidget(this);
    auto* panelLayout = new QVBoxLayout(panel_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel_, 1);

    auto* buttons = new QWidget(this);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(buttonMargin, buttonMargin, buttonMargin, buttonMargin);
    row->addStretch(1);
    update_ = new QPushButton(QString::fromStdString(overlay_.GetText("GI_AppInd_Update")), buttons);
    // The OK caption is entry 0 of the OK/Cancel text. As the default button, it is what Enter
    // presses.
    ok_ = new QPushButton(QString::fromStdString(overlay_.GetEntry("GI_AppInd_Button_OkCancel", 0)), buttons);
    ok_->setDefault(true);
    row->addWidget(update_);
    row->addWidget(ok_);
    layout->addWidget(buttons);
    connect(update_, &QPushButton::clicked, this, [this] {
        // Clicks made while the owner is disabled are ignored.
        if (ownerEnabled() && hooks_.update)
            hooks_.update();
    });
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (ownerEnabled())
            close();
    });

    buildSheet();
    applyPlacement();
    cmcEvents().Register(&iuiWinAd::onEvent, this);
    show();
    activateWindow();
}

iuiWinAd::~iuiWinAd()
{
    // Unregistered before anything is sent, so none of the events below reach onEvent on a window
    // being destroyed.
    cmcEvents().Unregister(&iuiWinAd::onEvent, this);
    // Windows owned by this one compare arg2 with their owner's address, as onEvent does, and
    // close.
    cmcEvents().Send(cmcEvCode::ControlDestroyed, 0, reinterpret_cast<std::intptr_t>(this));
    // The main window forgets the window before the menus are refreshed, so that they show
    // it closed.
    if (hooks_.closed)
        hooks_.closed();
    cmcEvents().Send(cmcEvCode::RedrawAll);
    cmcEvents().Send(cmcEvCode::RefreshCommands);
}

cuiSheet& iuiWinAd::Sheet()
{
    return *sheet_;
}

bool iuiWinAd::ownerEnabled() const
{
    // An owner that no longer exists counts as enabled, so the window can still be closed.
    return owner_.isNull() || owner_->isEnabled();
}

void iuiWinAd::buildSheet()
{
    // The widths are saved before the old sheet is deleted, so the new sheet can read them back
    // under the same width key.
    if (sheet_) {
        sheet_->SaveColumnWidths();
        delete sheet_.data();
    }
    // The sheet has no opening cell and starts at logic and arg 0. Its width key is set before
    // Build.
    sheet_ = new cuiSheet(panel_, host_, nullptr, 0, 0, overlay_, sheetName_, images_);
    sheet_->SetWidthKey(sheetName_);
    panel_->layout()->addWidget(sheet_);
    sheet_->Build();
}

void iuiWinAd::applyPlacement()
{
    const std::optional<cuiWindowPlacement> placed =
        hooks_.placement.find ? hooks_.placement.find(sheetName_) : std::nullopt;
    if (placed) {
        move(placed->left, placed->top);
        resize(placed->width, placed->height);
        if (placed->maximised)
            setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        // Without a stored placement, the layout is activated so the panel and button row have
        // real sizes. The window then takes the sheet's width and half the work area's height plus
        // the button row, so a 900-high work area with a 40-pixel row gives 490.
        sheet_->Grid().SetScrollBarsShown(true);
        const QRect screen = owner_ ? cmcWorkAreaOf(*owner_) : cmcPrimaryWorkArea();
        layout()->activate();
        const int buttons = height() - panel_->height();
        // The sheet fills the panel: what PreferredWidth counts around it before the window
        // was laid out is not there.
        const int around = panel_->width() - sheet_->width();
        resize(sheet_->PreferredWidth() - around, screen.height() / 2 + buttons);
        cmcCentreOnOwner(*this, owner_);
    }
    cmcKeepWindowOnScreen(*this);
}

void iuiWinAd::storePlacement()
{
    if (!hooks_.placement.store)
        return;
    // While the window is maximised, its normal geometry is stored together with the maximised
    // flag, so a reopened window gets its normal size back before it is maximised.
    const QRect normal = isMaximized() ? normalGeometry() : QRect(pos(), size());
    hooks_.placement.store(sheetName_,
                           {normal.left(), normal.top(), normal.width(), normal.height(), isMaximized()});
}

void iuiWinAd::closeEvent(QCloseEvent* event)
{
    storePlacement();
    if (sheet_)
        sheet_->SaveColumnWidths();
    event->accept();
}

void iuiWinAd::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && ownerEnabled()) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void iuiWinAd::onEvent(void* user, const cmcEvent& event)
{
    // user is the window passed to Register, and that registration ends in the destructor.
    auto& window = *static_cast<iuiWinAd*>(user);
    switch (event.code) {
    case cmcEvCode::ControlDestroyed:
        if (event.arg2 == reinterpret_cast<std::intptr_t>(window.owner_.data()))
            window.close();
        break;
    case cmcEvCode::AdjustValuesChanged:
        if (window.sheet_) {
            // The capsule points at this local cell, which lives until RedrawRelated returns.
            cmcCellObj cell;
            cell.arg = -1;
            cmcCellCapsule capsule;
            capsule.cell = &cell;
            window.sheet_->RedrawRelated(capsule, cmcRepaint::All);
        }
        break;
    case cmcEvCode::CloseAdjustWindow:
        // Only a window showing the named sheet closes; others ignore the event.
        if (event.Text() == window.sheetName_)
            window.close();
        break;
    case cmcEvCode::RebuildAdjustSheet:
        window.buildSheet();
        break;
    default:
        break;
    }
}
