/*
 * Builds a fixed-size dialog for the print font size and lays its controls out by hand from font
 * metrics and the overlay's texts. The list shows 1 to Choices, and item i stands for SmallestSize
 * + i points. The constructor maps the given size to an item, and Chosen maps it back only after
 * OK.
 */
#include "ui/cuiPreviewSetting.h"

#include "base/cmcGTex.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {
constexpr int gap = 10;
} // namespace

cuiPreviewSetting::cuiPreviewSetting(QWidget* parent, cmcGTex& overlay, int fontSize)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QString::fromStdString(overlay.GetEntry("GI_Sys_Preview_Setting", 0)));
    const QFontMetrics metrics(font());
    label_ = new QLabel(QString::fromStdString(overlay.GetEntry("GI_Sys_Preview_Setting", 1)), this);
    label_->adjustSize();
    sizes_ = new QComboBox(this);
    for (int i = 1; i <= Choices; ++i)
        sizes_->addItem(QString::number(i));
    // A size outside 8 to 12 points falls to the nearest end: 14 selects item 5 (12 points), 3
    // selects item 1 (8 points).
    sizes_->setCurrentIndex(std::clamp(fontSize - SmallestSize, 0, Choices - 1));
    const int listWidth = 2 * metrics.horizontalAdvance("WWW");
    sizes_->resize(listWidth, sizes_->sizeHint().height());

    ok_ = new QPushButton(QString::fromStdString(overlay.GetEntry("GI_AppInd_Button_OkCancel", 0)), this);
    cancel_ = new QPushButton(QString::fromStdString(overlay.GetEntry("GI_AppInd_Button_OkCancel", 1)), this);
    ok_->setDefault(true);
    const int buttonWidth = metrics.horizontalAdvance(
        QString::fromStdString(overlay.GetText("GI_AppInd_Opt_ComSel_SizeOfButtons")));
    const int buttonHeight = 2 * metrics.height();
    ok_->resize(buttonWidth, buttonHeight);
    cancel_->resize(buttonWidth, buttonHeight);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    // The label and the list share one row, each centred vertically in the taller of the two.
    const int rowHeight = std::max(label_->height(), sizes_->height());
    label_->move(gap, gap + (rowHeight - label_->height()) / 2);
    sizes_->move(label_->x() + label_->width(), gap + (rowHeight - sizes_->height()) / 2);
    const int buttonsTop = gap + rowHeight + gap;
    // The width is the larger of the row's right end and two buttons with a gap between, plus the
    // right margin: a row ending at 150 with 70-wide buttons gives max(150, 150) + 10 = 160.
    const int width = std::max(sizes_->x() + sizes_->width(), 2 * buttonWidth + gap) + gap;
    // The buttons side by side at the right.
    cancel_->move(width - gap - buttonWidth, buttonsTop);
    ok_->move(cancel_->x() - gap - buttonWidth, buttonsTop);
    setFixedSize(width, buttonsTop + buttonHeight + gap);
    sizes_->setFocus();
}

cuiPreviewSetting::~cuiPreviewSetting() = default;

std::optional<int> cuiPreviewSetting::Chosen() const
{
    // Only OK sets Accepted; Cancel or closing the window leave no size.
    if (result() != QDialog::Accepted)
        return std::nullopt;
    // The item index goes back to points: index 2 gives 10.
    return sizes_->currentIndex() + SmallestSize;
}
