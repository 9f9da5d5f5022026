/*
 * Runs the repeater settings window: it blocks its owner and holds a strip with the site's area
 * and name, the repeater sheet (iuiSh_Mch), and Load, Save, OK and Cancel buttons. On opening it
 * copies the site used counts and every repeater record place (spans_) into saved_. A close that
 * was not decided (Cancel, Escape, the title bar) compares the bytes again and, once the user
 * confirms, writes the copy back. OK commits the editor, stores the placement through the hooks
 * and closes keeping the changes. The window also listens for events that close it with its owner,
 * commit edits on request and redraw its strip.
 */
#include "ui/iuiRptSetWin.h"

#include "base/cmcEvMan.h"
#include "base/cmcGTex.h"
#include "base/cmcMessageBox.h"
#include "cells/CellHost.h"
#include "cells/clLogic.h"
#include "cells/cmcCellCapsule.h"
#include "cells/cmcCellParser.h"
#include "cells/datCh.h"
#include "cells/datCounts.h"
#include "cells/datMemoryMap.h"
#include "cells/datRecordKind.h"
#include "cells/datRecordLayout.h"
#include "cells/indDocument.h"
#include "cells/indModelData.h"
#include "image/cmcEeprom.h"
#include "platform/cmcScreens.h"
#include "ui/cuiCellStyle.h"
#include "ui/cuiGrid.h"
#include "ui/cuiRadioFont.h"
#include "ui/iuiSh_Mch.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int stripHeight = 24;
constexpr std::uint32_t clTeal = 0x00808000;
constexpr int captionWidth = 70;
constexpr int boxWidth = 180;
constexpr int stripGap = 5;
constexpr int buttonMargin = 5;
constexpr int panelBorder = 8;
constexpr int bevelWidth = 2;
constexpr char siteKind[] = "R 9";
constexpr int siteTextLength = 12;

// Gives line number line of a multi-line overlay entry; the button pairs and the area bar's two
// texts are read at index 0 and 1.
std::string lineOf(cmcGTex& overlay, const char* key, int line)
{
    return overlay.GetEntry(key, line);
}

} // namespace

// The order of steps matters: the sheet is built before applyPlacement, which measures it, and
// saved_ is taken last, so the bytes it keeps are those the window opens with.
iuiRptSetWin::iuiRptSetWin(QWidget* owner, CellHost& host, const std::string& caption, cmcGTex& overlay,
                           const std::string& sheetName, const cuiImageList* images, std::string currentKind,
                           const cmcCellCapsule& opener, Hooks hooks)
    : QWidget(owner, Qt::Window), owner_(owner), host_(host), overlay_(overlay),
      sheetName_(sheetName.empty() ? std::string(DefaultSheet) : sheetName),
      currentKind_(std::move(currentKind)), hooks_(std::move(hooks))
{
    // The window frees itself once a close is accepted, so the destructor runs after closeEvent.
    setAttribute(Qt::WA_DeleteOnClose);
    // The owner takes no input while the window is open.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QString::fromStdString(caption));
    // This family has one site; an opening cell naming another keeps to the sites there are.
    site_ = std::clamp(opener.cell != nullptr ? opener.cell->arg : 0, 0, datSites - 1);

    // Every place of the repeater records, and the used counts of the sites.
    spans_.push_back({datSiteCountPlace, datSites});
    // Each part spans from its base to the end of its last slot: stride 16, 8 slots and size 14
    // give 16 × 7 + 14 = 126 bytes.
    for (const datPartDef& part : datPartsOf(datKindRepeater))
        spans_.push_back({part.base, part.stride * (part.slots - 1) + part.size});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A raised outer panel holds a sunken inner one; mainPanel_ keeps the outer panel so
    // applyPlacement can take the button row's height as what lies below it.
    auto* outer = new QFrame(this);
    outer->setFrameStyle(QFrame::Panel | QFrame::Raised);
    outer->setLineWidth(bevelWidth);
    auto* outerLayout = new QVBoxLayout(outer);
    outerLayout->setContentsMargins(panelBorder, panelBorder, panelBorder, panelBorder);
    auto* inner = new QFrame(outer);
    inner->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    inner->setLineWidth(bevelWidth);
    outerLayout->addWidget(inner);
    auto* innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(bevelWidth, bevelWidth, bevelWidth, bevelWidth);
    innerLayout->setSpacing(0);
    auto* strip = new QWidget(inner);
    buildStrip(*strip);
    innerLayout->addWidget(strip);
    mainPanel_ = outer;
    layout->addWidget(outer, 1);
    auto* bottom = new QWidget(this);
    buildButtons(*bottom);
    layout->addWidget(bottom);

    // The sheet sits under the strip in the inner panel and takes all of its stretch.
    sheet_ = new iuiSh_Mch(inner, host_, &opener, clIndex(clLogic::Flex0), 0, overlay_, sheetName_, images);
    sheet_->SetWidthKey(sheetName_);
    sheet_->SetKind(siteKind);
    innerLayout->addWidget(sheet_, 1);
    sheet_->Build();
    const bool maximised = applyPlacement();
    cmcEvents().Send(cmcEvCode::RefreshSheetTitle);
    refreshStrip();
    cmcEvents().Register(&iuiRptSetWin::onEvent, this);

    if (maximised)
        showMaximized();
    else
        show();
    activateWindow();
    sheet_->Grid().setFocus();
    cmcEvents().Send(cmcEvCode::RefreshCommands);
    saved_ = snapshot();
}

iuiRptSetWin::~iuiRptSetWin()
{
    // The sheet goes first, while the window it sits in still exists.
    delete sheet_.data();
    // The window's address goes in the form that onEvent compares with owner_, so a window whose
    // owner this is can close.
    cmcEvents().Send(cmcEvCode::ControlDestroyed, 0,
                     reinterpret_cast<std::intptr_t>(static_cast<QWidget*>(this)));
    cmcEvents().Unregister(&iuiRptSetWin::onEvent, this);
    cmcEvents().Send(cmcEvCode::RedrawAll);
    host_.AfterEventRun();
    cmcEvents().Send(cmcEvCode::RefreshCommands);
    // When the owner is already gone, the QPointer holds null and nothing is activated.
    if (owner_)
        owner_->activateWindow();
}

// The caption and area labels take the font and colour of the overlay's font entry laid over the
// default cell font; name_ is not styled, because refreshStrip gives it a painted pixmap.
void iuiRptSetWin::buildStrip(QWidget& strip)
{
    strip.setFixedHeight(stripHeight);
    strip.setAutoFillBackground(true);
    QPalette palette = strip.palette();
    palette.setColor(QPalette::Window, cuiCellStyle::Colour(clTeal));
    strip.setPalette(palette);

    cmcCellFont font = cmcDefaultCellFont();
    cmcApplyFontFields(font, overlay_.GetText("GI_AppInd_chSheet_Usable_Font"));
    QPalette text = palette;
    text.setColor(QPalette::WindowText, cuiCellStyle::Colour(font.colour));

    auto* row = new QHBoxLayout(&strip);
    row->setContentsMargins(stripGap, 0, stripGap, 0);
    row->setSpacing(stripGap);
    caption_ = new QLabel(QString::fromStdString(lineOf(overlay_, "GI_AppInd_ChTextSheet", 0)), &strip);
    name_ = new QLabel(&strip);
    area_ = new QLabel(&strip);
    caption_->setFixedWidth(captionWidth);
    name_->setFixedSize(boxWidth, stripHeight - 4);
    area_->setFixedWidth(boxWidth);
    for (QLabel* label : {caption_, area_}) {
        label->setTextFormat(Qt::PlainText);
        label->setFont(cuiCellStyle::Font(&font));
        label->setPalette(text);
    }
    row->addWidget(caption_);
    row->addWidget(name_);
    row->addWidget(area_);
    row->addStretch(1);
}

// No button is made default, so Enter goes to none of them; Cancel goes through close and so
// through closeEvent's question.
void iuiRptSetWin::buildButtons(QWidget& panel)
{
    auto* row = new QHBoxLayout(&panel);
    row->setContentsMargins(buttonMargin, buttonMargin, buttonMargin, buttonMargin);
    row->setSpacing(buttonMargin);
    const auto button = [&](const char* key, int line) {
        auto* b = new QPushButton(QString::fromStdString(lineOf(overlay_, key, line)), &panel);
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };
    load_ = button("GI_AppInd_Button_LoadSave", 0);
    save_ = button("GI_AppInd_Button_LoadSave", 1);
    ok_ = button("GI_AppInd_Button_OkCancel", 0);
    cancel_ = button("GI_AppInd_Button_OkCancel", 1);
    row->addWidget(load_);
    row->addWidget(save_);
    row->addStretch(1);
    row->addWidget(ok_);
    row->addWidget(cancel_);
    connect(ok_, &QPushButton::clicked, this, &iuiRptSetWin::acceptChanges);
    connect(cancel_, &QPushButton::clicked, this, &QWidget::close);
    // Load and Save do nothing when their hook is empty.
    connect(load_, &QPushButton::clicked, this, [this] {
        if (hooks_.load)
            hooks_.load();
    });
    connect(save_, &QPushButton::clicked, this, [this] {
        if (hooks_.save)
            hooks_.save();
    });
}

// The remembered placement, else as wide as the sheet, the panel half the screen high, centred
// over the owner; never narrower than four Cancel buttons; kept on screen.
bool iuiRptSetWin::applyPlacement()
{
    // Four Cancel buttons plus 34 pixels: a Cancel hint of 75 gives a minimum width of 334.
    setMinimumWidth(4 * cancel_->sizeHint().width() + 34);
    const std::optional<Placement> placed =
        hooks_.findPlacement ? hooks_.findPlacement(sheetName_) : std::nullopt;
    if (placed) {
        move(placed->left, placed->top);
        resize(placed->width, placed->height);
    } else {
        sheet_->Grid().SetScrollBarsShown(true);
        const QRect screen = owner_ ? cmcWorkAreaOf(*owner_) : cmcPrimaryWorkArea();
        layout()->activate();
        // around is the width the frames add round the sheet's panel; buttons is the height below
        // the main panel. With a preferred width of 600, around 20, a screen 1000 high and buttons
        // 40, the window becomes 620 × 540.
        const int around = width() - sheet_->parentWidget()->width();
        const int buttons = height() - mainPanel_->height();
        resize(sheet_->PreferredWidth() + around, screen.height() / 2 + buttons);
        cmcCentreOnOwner(*this, owner_);
    }
    cmcKeepWindowOnScreen(*this);
    return placed && placed->maximised;
}

// A maximised window stores its normal box from normalGeometry instead of the maximised box, with
// the maximised flag beside it.
void iuiRptSetWin::storePlacement()
{
    if (!hooks_.storePlacement)
        return;
    const QRect normal = isMaximized() ? normalGeometry() : QRect(pos(), size());
    hooks_.storePlacement(sheetName_,
                          {normal.left(), normal.top(), normal.width(), normal.height(), isMaximized()});
}

void iuiRptSetWin::refreshStrip()
{
    const cmcEeprom& image = host_.Document().Working();
    // The site's parts, read through a repeater record of the site.
    datCh record(image);
    // The record index is capped at the last repeater record, so the read stays inside the
    // repeater records.
    record.decode(datKindRepeater, std::min(datFirstRepeater(image, site_), datMaxRepeaters - 1));
    // A set area field picks the bar's second line; otherwise the first line is used.
    const int b = record.Get(datField::RptSiteArea) != 0 ? 1 : 0;
    area_->setText(QString::fromStdString(lineOf(overlay_, "GI_AreaSetBit_Bar", b)));

    QPixmap pixmap(name_->size());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    cuiRadioFont::Layout glyphs;
    glyphs.perLine = siteTextLength;
    glyphs.charCount = siteTextLength;
    (void)cuiRadioFont::Shared().Paint(painter, QRectF(pixmap.rect()), record.Text(datField::RptSiteText),
                                       glyphs, Qt::white, &image, indStartLcdFontSize);
    painter.end();
    name_->setPixmap(pixmap);
}

// The bytes of every span, one after another in spans_ order; restore writes saved_ back in that
// same order.
std::vector<std::uint8_t> iuiRptSetWin::snapshot() const
{
    const cmcEeprom& image = host_.Document().Working();
    std::vector<std::uint8_t> bytes;
    for (const Span& span : spans_) {
        for (int i = 0; i < span.size; ++i)
            bytes.push_back(image.GetByte(span.place + i));
    }
    return bytes;
}

// This is a byte compare: a value that was changed and then set back counts as unchanged.
bool iuiRptSetWin::SettingsChanged() const
{
    return snapshot() != saved_;
}

void iuiRptSetWin::restore()
{
    cmcEeprom& image = host_.Document().Working();
    std::size_t k = 0;
    for (const Span& span : spans_) {
        for (int i = 0; i < span.size; ++i)
            image.SetByte(span.place + i, saved_[k++]);
    }
    // The packed form follows the tables again; they held this much before, so it fits.
    (void)Static2Dynamic(image, false);
}

// The open editor is committed first so its text counts, and the placement is stored before the
// window closes; decided_ then keeps closeEvent from asking.
void iuiRptSetWin::acceptChanges()
{
    sheet_->CommitEditor();
    storePlacement();
    closeKeepingChanges();
}

void iuiRptSetWin::closeKeepingChanges()
{
    decided_ = true;
    close();
}

// Without a decision, changed bytes need the user's OK: OK discards them by writing saved_ back,
// while any other answer ignores the close and the window stays open.
void iuiRptSetWin::closeEvent(QCloseEvent* event)
{
    if (!decided_) {
        sheet_->CommitEditor();
        if (SettingsChanged()) {
            const cmcMbResult answer = cmcMessageBox(overlay_.GetMultiLineText("GI_Mess_Confirm_Repeater"),
                                                     overlay_.GetText("GI_Sys_AppTitle"),
                                                     cmcMbButtons::OkCancel, cmcMbIcon::Exclamation);
            if (answer != cmcMbResult::Ok) {
                event->ignore();
                return;
            }
            restore();
        }
        decided_ = true;
    }
    event->accept();
}

void iuiRptSetWin::keyPressEvent(QKeyEvent* event)
{
    // Escape is the Cancel button's key.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void iuiRptSetWin::onEvent(void* user, const cmcEvent& event)
{
    auto& window = *static_cast<iuiRptSetWin*>(user);
    switch (event.code) {
    // The end of the owner closes the window and keeps the changes, without asking.
    case cmcEvCode::ControlDestroyed:
        if (window.owner_ && event.arg2 == reinterpret_cast<std::intptr_t>(window.owner_.data()))
            window.closeKeepingChanges();
        break;
    case cmcEvCode::CommitEdits:
        // sheet_ is a QPointer and may be null once the sheet is gone.
        if (window.sheet_)
            window.sheet_->CommitEditor();
        window.closeKeepingChanges();
        break;
    case cmcEvCode::RefreshMenus:
    case cmcEvCode::RedrawAll:
    case cmcEvCode::RefreshSheetTitle:
        window.refreshStrip();
        break;
    default:
        break;
    }
}
