/*
 * Runs a fixed-size dialog that gathers a mode byte and one dotted address per edit into a byte
 * record, then hands that record to the writer callback. Each edit change parses its text and
 * copies valid octets into the record, and the radio buttons set the first byte. updateStates
 * enables the edits only in the off mode. It enables write only when no write is running and
 * either the on mode is chosen or every address parses. layOut sizes everything from the
 * text-table texts, so Prepare reapplies texts and layout before each showing.
 */
#include "app/iuiAccessoryDialog.h"

#include "app/cuiLinkOptionRules.h"
#include "base/cmcGTex.h"
#include "base/cmcTextTables.h"
#include "platform/cmcScreens.h"

#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

namespace {
// Pixel spacing used throughout layOut; labelDrop lowers each label so it sits level with its
// edit, which is at least a text line tall.
constexpr int margin = 11;
constexpr int gap = 7;
constexpr int labelToEdit = 18;
constexpr int labelDrop = 3;
constexpr int minButtonWidth = 75;
constexpr int minInnerWidth = 300;
constexpr int editLength = 15;
// Text table key whose entries, in edit order, hold the addresses Prepare presets.
constexpr char valueKey[] = "GI_AppInd_Opt_LanuSetting_EditValue";

QString entry(const char* key, int n)
{
    return QString::fromStdString(MainText().GetEntry(key, n));
}
// Widens a measured text width by 30 % and rounds up: 100 gives 130, and 77 gives 101 because 77 ×
// 1.3 is 100.1.
int scaled(int width)
{
    return static_cast<int>(std::ceil(width * 1.3));
}
} // namespace

iuiAccessoryDialog::iuiAccessoryDialog(QWidget* owner)
    : QDialog(owner), header_(new QFrame(this)), notice_(new QLabel(header_)), group_(new QGroupBox(this)),
      dhcpLabel_(new QLabel(group_)), on_(new QRadioButton(group_)), off_(new QRadioButton(group_)),
      separator_(new QFrame(group_)), bottom_(new QFrame(this)), cancel_(new QPushButton(bottom_)),
      write_(new QPushButton(bottom_)), read_(new QPushButton(bottom_))
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    notice_->setTextFormat(Qt::PlainText);
    separator_->setFrameShape(QFrame::HLine);
    separator_->setFrameShadow(QFrame::Sunken);
    QFont fixed("Courier New");
    fixed.setStyleHint(QFont::TypeWriter);
    // Every edit shares the fixed-pitch font and is named address0, address1 and so on; the lambda
    // captures i, so each edit reports its own index.
    for (int i = 0; i < Addresses; ++i) {
        labels_[static_cast<std::size_t>(i)] = new QLabel(group_);
        QLineEdit* edit = new QLineEdit(group_);
        edit->setFont(fixed);
        edit->setMaxLength(editLength);
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
        edit->setObjectName(QStringLiteral("address%1").arg(i));
        connect(edit, &QLineEdit::textChanged, this, [this, i] { addressChanged(i); });
        edits_[static_cast<std::size_t>(i)] = edit;
    }
    read_->hide(); // the accessory's settings are not read back
    cancel_->setObjectName("cancel");
    write_->setObjectName("write");
    // The dialog starts in the on mode, and record_[0] = 1 matches that before any click.
    on_->setChecked(true);
    record_[0] = 1;
    connect(on_, &QRadioButton::clicked, this, &iuiAccessoryDialog::modeClicked);
    connect(off_, &QRadioButton::clicked, this, &iuiAccessoryDialog::modeClicked);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(write_, &QPushButton::clicked, this, &iuiAccessoryDialog::startWrite);
    applyTexts();
    layOut();
    updateStates();
}

iuiAccessoryDialog::~iuiAccessoryDialog() = default;

void iuiAccessoryDialog::applyTexts()
{
    setWindowTitle(entry("GI_AppInd_Opt_LanuSetting_Caption", 0));
    notice_->setText(QString::fromStdString(MainText().GetMultiLineText("GI_AppInd_Opt_LanuSetting_Notice")));
    group_->setTitle(entry("GI_AppInd_Opt_LanuSetting_Group", 0));
    cancel_->setText(entry("GI_AppInd_Opt_LanuSetting_Button", 0));
    write_->setText(entry("GI_AppInd_Opt_LanuSetting_Button", 1));
    read_->setText(entry("GI_AppInd_Opt_LanuSetting_Button", 2));
    dhcpLabel_->setText(entry("GI_AppInd_Opt_LanuSetting_RadioLabel", 0));
    on_->setText(entry("GI_AppInd_Opt_LanuSetting_RadioLabel", 1));
    off_->setText(entry("GI_AppInd_Opt_LanuSetting_RadioLabel", 2));
    for (int i = 0; i < Addresses; ++i)
        labels_[static_cast<std::size_t>(i)]->setText(entry("GI_AppInd_Opt_LanuSetting_EditLabel", i));
}

// Reapplies the texts on every showing but takes the preset addresses only on the first call, so
// what the user typed survives later showings.
void iuiAccessoryDialog::Prepare()
{
    applyTexts();
    if (!initialValuesTaken_) {
        initialValuesTaken_ = true;
        // Entries up to one beginning with "#"; an empty entry leaves its edit as it is.
        for (int i = 0; i < Addresses; ++i) {
            const std::string value = MainText().GetEntry(valueKey, i);
            if (!value.empty() && value.front() == '#')
                break;
            if (!value.empty())
                edits_[static_cast<std::size_t>(i)]->setText(QString::fromStdString(value));
        }
    }
    layOut();
    updateStates();
    cancel_->setFocus();
}

// Shows the dialog modally, centred on its owner. The result is exec()'s code; accept() is reached
// only through a finished write, while cancel rejects.
int iuiAccessoryDialog::ShowModal()
{
    Prepare();
    cmcCentreOnOwner(*this, parentWidget());
    return exec();
}

// Positions every child by hand from font metrics. The group box contents come first because the
// group's width decides the dialog's width; the header above and the buttons below follow.
void iuiAccessoryDialog::layOut()
{
    const QFontMetrics metrics(font());
    const QFontMetrics fixed(edits_[0]->font());
    const int line = metrics.height();
    const int editWidth = fixed.horizontalAdvance(QStringLiteral("255W255W255W255WW"));
    const int editHeight = std::max(line, edits_[0]->sizeHint().height());

    // Group box contents.
    const int top = metrics.height() + gap;
    dhcpLabel_->setGeometry(margin, top, scaled(metrics.horizontalAdvance(dhcpLabel_->text())), line);
    on_->setGeometry(dhcpLabel_->geometry().right() + 1 + gap, top - 2,
                     scaled(metrics.horizontalAdvance(on_->text())) + 20, line + 4);
    off_->setGeometry(on_->geometry().right() + 1 + gap, top - 2,
                      scaled(metrics.horizontalAdvance(off_->text())) + 20, line + 4);
    int labelWidth = 0;
    for (const QLabel* label : labels_)
        labelWidth = std::max(labelWidth, scaled(metrics.horizontalAdvance(label->text())));
    int y = top + line + 2 * gap;
    const int editLeft = margin + labelWidth + labelToEdit;
    // Inner width is the largest of three values: 278 (300 less both margins), the label column
    // plus edit plus margin, and the off button's right end plus margin. For example, labels 80
    // wide put the edits at x = 11 + 80 + 18 = 109.
    const int inner = std::max(
        {minInnerWidth - 2 * margin, editLeft + editWidth + margin, off_->geometry().right() + 1 + margin});
    separator_->setGeometry(margin, y, inner - 2 * margin, 2);
    y += gap + 2;
    for (int i = 0; i < Addresses; ++i) {
        edits_[static_cast<std::size_t>(i)]->setGeometry(editLeft, y, editWidth, editHeight);
        labels_[static_cast<std::size_t>(i)]->setGeometry(margin, y + labelDrop, labelWidth, line);
        y += editHeight + gap;
    }
    // Placed at y 0 for now, then moved below the header once the header's height is known.
    group_->setGeometry(margin, 0, inner, y + margin);

    // Header above, buttons below.
    const QSize noticeSize = metrics.boundingRect(QRect(), Qt::TextExpandTabs, notice_->text()).size();
    // Wide enough for the group box and for the notice, whatever the language's texts.
    const int width = std::max({inner + 2 * margin, minInnerWidth, noticeSize.width() + 2 * margin});
    header_->setGeometry(0, 0, width, noticeSize.height() + 2 * margin);
    notice_->setGeometry(margin, margin, noticeSize.width(), noticeSize.height());
    group_->move(margin, header_->geometry().bottom() + 1);
    // Both visible buttons take the same width: the largest of 75 and their scaled texts, so they
    // line up.
    const int buttonWidth = std::max({minButtonWidth, scaled(metrics.horizontalAdvance(cancel_->text())),
                                      scaled(metrics.horizontalAdvance(write_->text()))});
    const int buttonHeight = std::max(line, cancel_->sizeHint().height());
    bottom_->setGeometry(0, group_->geometry().bottom() + 1, width, buttonHeight + 2 * margin);
    cancel_->setGeometry(width - margin - buttonWidth, margin, buttonWidth, buttonHeight);
    write_->setGeometry(cancel_->x() - gap - buttonWidth, margin, buttonWidth, buttonHeight);
    read_->setGeometry(write_->x() - gap - buttonWidth, margin, buttonWidth, buttonHeight);
    setFixedSize(width, bottom_->geometry().bottom() + 1);
}

// Marks edit i valid or invalid from cuiDottedAddress. Only a valid address is copied, starting at
// record_ offset 1 + 4 × i (byte 5 for edit 1); an invalid edit leaves its earlier bytes in place.
void iuiAccessoryDialog::addressChanged(int i)
{
    const std::size_t n = static_cast<std::size_t>(i);
    const auto octets = cuiDottedAddress(edits_[n]->text().toStdString());
    valid_[n] = octets.has_value();
    if (octets)
        std::copy(octets->begin(), octets->end(), record_.begin() + 1 + 4 * i);
    updateStates();
}

void iuiAccessoryDialog::modeClicked()
{
    record_[0] = on_->isChecked() ? 1 : 0;
    updateStates();
}

void iuiAccessoryDialog::updateStates()
{
    const bool addresses = off_->isChecked();
    const QColor disabled = palette().color(QPalette::Button);
    for (int i = 0; i < Addresses; ++i) {
        QLineEdit* edit = edits_[static_cast<std::size_t>(i)];
        labels_[static_cast<std::size_t>(i)]->setEnabled(addresses);
        edit->setEnabled(addresses);
        QPalette colours = edit->palette();
        colours.setColor(QPalette::Base, addresses ? QColor(Qt::white) : disabled);
        edit->setPalette(colours);
    }
    const bool allValid = std::all_of(valid_.begin(), valid_.end(), [](bool v) { return v; });
    // In the on mode the addresses are ignored, so invalid ones do not block the write button.
    write_->setEnabled(!writing_ && (on_->isChecked() || allValid));
}

// Does nothing unless write is enabled and a writer is set. writing_ disables the button for the
// whole exchange, and the completion callback clears it, accepting the dialog only when written is
// true. A writer that returns false without starting clears it at once.
void iuiAccessoryDialog::startWrite()
{
    if (!write_->isEnabled() || !writer_)
        return;
    writing_ = true;
    updateStates();
    const bool started = writer_(record_, [this](bool written) {
        writing_ = false;
        updateStates();
        if (written)
            accept();
    });
    if (!started) {
        writing_ = false;
        updateStates();
    }
}
