/*
 * A sheet window with a single OK button that closes it. OK is the default and has the focus,
 * Enter on the grid presses it, and every other grid key goes on to the base sheet window.
 */
#include "ui/cuiInformation.h"

#include "base/cmcGTex.h"

#include <QKeyEvent>
#include <QPushButton>

cuiInformation::cuiInformation(QWidget* owner, const std::string& caption, CellHost& host, cmcGTex& overlay,
                               const std::string& sheetName, const cuiImageList* images)
    : cuiSheetWindow(owner, caption, host, overlay, sheetName, images)
{
    ok_ = MakeButton(overlay.GetEntry("GI_AppInd_Button_OkCancel", 0));
    ok_->setObjectName("ok");
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QWidget::close);
    Present({ok_}, 0);
    ok_->setFocus(Qt::OtherFocusReason);
}

cuiInformation::~cuiInformation() = default;

cuiInformation* cuiInformation::Open(QWidget* owner, const std::string& caption, CellHost& host,
                                     cmcGTex& overlay, const std::string& sheetName,
                                     const cuiImageList* images)
{
    // Owned by its window: it deletes itself when closed (or when the owner goes).
    return new cuiInformation(owner, caption, host, overlay, sheetName, images);
}

bool cuiInformation::GridKey(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        // click() emits clicked, so Enter takes the same path to close as a mouse press.
        ok_->click();
        return true;
    }
    return cuiSheetWindow::GridKey(event);
}
