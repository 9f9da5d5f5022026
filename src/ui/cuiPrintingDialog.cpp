/*
 * A parentless window with a caption, a plain-text message and one default button, shown while
 * pages print. Present makes it transient for the owner's window and centres it. The button or
 * Escape disables the button and calls onAbort, and the window stays open until its owner destroys
 * it.
 */
#include "ui/cuiPrintingDialog.h"

#include "platform/cmcScreens.h"

#include <QLabel>
#include <QPushButton>
#include <QWindow>

cuiPrintingDialog::cuiPrintingDialog(QWidget* owner, const std::string& caption, const std::string& message,
                                     const std::string& button, std::function<void()> onAbort)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), owner_(owner),
      onAbort_(std::move(onAbort))
{
    setWindowTitle(QString::fromStdString(caption));
    message_ = new QLabel(QString::fromStdString(message), this);
    message_->setTextFormat(Qt::PlainText);
    message_->adjustSize();
    button_ = new QPushButton(QString::fromStdString(button), this);
    button_->setDefault(true);
    connect(button_, &QPushButton::clicked, this, &cuiPrintingDialog::reject);

    // Sized from the label: a 200×20 label and 30-dot button give a 400×150 window, the label at
    // (100, 40) and a 240-wide button at y 105.
    const int labelWidth = message_->width();
    const int labelHeight = message_->height();
    const int buttonWidth = static_cast<int>(labelWidth * 1.2);
    const int buttonHeight = button_->sizeHint().height();
    const int width = 2 * labelWidth;
    const int height = 3 * (labelHeight + buttonHeight);
    setFixedSize(width, height);
    message_->move((width - labelWidth) / 2, 2 * labelHeight);
    button_->setGeometry((width - buttonWidth) / 2, static_cast<int>(height - 1.5 * buttonHeight),
                         buttonWidth, buttonHeight);
}

cuiPrintingDialog::~cuiPrintingDialog() = default;

void cuiPrintingDialog::Present()
{
    // windowHandle is null until the native window is created.
    create();
    if (owner_ != nullptr && windowHandle() != nullptr && owner_->window()->windowHandle() != nullptr)
        windowHandle()->setTransientParent(owner_->window()->windowHandle());
    cmcCentreOnOwner(*this, owner_);
    show();
    cmcKeepWindowOnScreen(*this);
    raise();
}

// The button and Escape: the printing stops after the page in hand; the window stays until
// the run ends.
void cuiPrintingDialog::reject()
{
    // Disabled so further presses cannot call onAbort again; QDialog::reject is not called, so the
    // window stays open.
    button_->setEnabled(false);
    if (onAbort_)
        onAbort_();
}
