/*
 * Shows a tool dialog that blocks every other window and counts a number of seconds down to 0. The
 * constructor builds the icon, message and button, starts a one-second period on the cmcTask and
 * shows the window. Each period runs tick, which lowers the count, redraws the message through the
 * format and accepts at 0. The count, the button (reject) and a close all end in done, which stops
 * the period and runs the finished callback.
 */
#include "ui/iuiRebootWait.h"

#include "base/cmcTask.h"
#include "base/cmcText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <utility>

namespace {
constexpr int secondMs = 1000;
constexpr int iconSize = 32;
} // namespace

iuiRebootWait::iuiRebootWait(QWidget* owner, const std::string& title, std::string message,
                             const std::string& button, int seconds, std::function<void()> finished)
    : QDialog(owner, Qt::Tool), format_(std::move(message)), seconds_(std::max(0, seconds)),
      finished_(std::move(finished)), countdown_(std::make_unique<cmcTask>())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QString::fromStdString(title));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(iconSize, iconSize));
    row->addWidget(icon, 0, Qt::AlignTop);
    message_ = new QLabel(this);
    row->addWidget(message_, 1);
    layout->addLayout(row);
    button_ = new QPushButton(QString::fromStdString(button), this);
    button_->setDefault(true);
    layout->addWidget(button_, 0, Qt::AlignHCenter);
    connect(button_, &QPushButton::clicked, this, &QDialog::reject);
    showSeconds();
    countdown_->SetHandler([this](cmcTask&) { tick(); });
    (void)countdown_->SetPeriod(secondMs);
    show();
    activateWindow();
    // A count of 0, or a negative one clamped in the initialiser, closes at once after the window
    // was shown, and finished runs then.
    if (seconds_ == 0)
        accept();
}

iuiRebootWait::~iuiRebootWait() = default;

void iuiRebootWait::showSeconds()
{
    message_->setText(QString::fromStdString(FormatTextArgs(format_, {std::to_string(seconds_)})));
}

void iuiRebootWait::tick()
{
    seconds_ = std::max(0, seconds_ - 1);
    showSeconds();
    if (seconds_ == 0)
        accept();
}

void iuiRebootWait::done(int result)
{
    (void)countdown_->SetPeriod(-1);
    QDialog::done(result);
    // std::exchange empties finished_ first, so a second call of done cannot run the callback
    // again.
    if (std::function<void()> finished = std::exchange(finished_, nullptr))
        finished();
}
