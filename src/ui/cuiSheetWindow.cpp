#include "ui/cuiSheetWindow.h"

#include "ui/cuiGrid.h"
#include "ui/cuiSheet.h"

#include "platform/cmcScreens.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QWindow>
#include <qdrawutil.h>

#include <algorithm>

namespace {

// Everything between the panel's edge and its client area: outer bevel, border, inner bevel.
constexpr int panelInset =
    cuiSheetWindow::BevelWidth + cuiSheetWindow::PanelBorder + cuiSheetWindow::BevelWidth;
// The button row adds the button height and this much to the window.
constexpr int buttonRowExtra = 2 * cuiSheetWindow::ButtonMargin;

// The panel: a raised bevel at its edge and a lowered one around its client area.
class BevelPanel final : public QWidget {
public:
    explicit BevelPanel(QWidget* parent) : QWidget(parent)
    {
        setContentsMargins(panelInset, panelInset, panelInset, panelInset);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int border = cuiSheetWindow::BevelWidth;
        qDrawShadePanel(&painter, rect(), palette(), false, border);
        const int inner = border + cuiSheetWindow::PanelBorder;
        qDrawShadePanel(&painter, rect().adjusted(inner, inner, -inner, -inner), palette(), true, border);
    }
};

} // namespace

cuiSheetWindow::cuiSheetWindow(QWidget* owner, const std::string& caption, CellHost& host, cmcGTex& overlay,
                               const std::string& sheetName, const cuiImageList* images)
    : QDialog(nullptr), owner_(owner)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(caption));
    if (owner != nullptr)
        connect(owner, &QObject::destroyed, this, &cuiSheetWindow::ownerDestroyed);

    panel_ = new BevelPanel(this);
    client_ = new QWidget(panel_);
    sheet_ = new cuiSheet(client_, host, nullptr, 0, 0, overlay, sheetName, images);
    // The sheet fills the client area, so its preferred size is the client area it needs.
    client_->resize(400, 300);
    sheet_->setGeometry(client_->rect());
    sheet_->Build();
    cuiGrid& grid = sheet_->Grid();
    grid.SetScrollBarsShown(false);
    grid.installEventFilter(this);

    const QSize wanted(sheet_->PreferredWidth(), sheet_->PreferredHeight());
    panel_->setGeometry(0, 0, wanted.width() + 2 * panelInset, wanted.height() + 2 * panelInset);
    client_->setGeometry(panel_->contentsRect());
    sheet_->setGeometry(client_->rect());
    resize(panel_->size());
}

cuiSheetWindow::~cuiSheetWindow()
{
    hide();
    if (owner_ != nullptr && !ownerGone_) {
        owner_->setEnabled(true);
        QWidget* top = owner_->window();
        top->activateWindow();
        if (top != owner_.data())
            owner_->setFocus(Qt::ActiveWindowFocusReason);
    }
    // The sheet goes before the rest of the window: it saves its state and tells the other
    // windows that its grid is going away while the window is still whole.
    delete sheet_;
    sheet_ = nullptr;
}

QRect cuiSheetWindow::PanelClientRect() const
{
    const QRect client = panel_->contentsRect();
    return client.translated(panel_->pos());
}

QPushButton* cuiSheetWindow::MakeButton(const std::string& caption)
{
    auto* button = new QPushButton(QString::fromStdString(caption), this);
    const QSize hint = button->sizeHint();
    button->resize(std::max(MinButtonWidth, hint.width()), std::max(MinButtonHeight, hint.height()));
    return button;
}

void cuiSheetWindow::Present(const std::vector<QPushButton*>& rightToLeft, int gap)
{
    int rowHeight = 0;
    for (const QPushButton* button : rightToLeft)
        rowHeight = std::max(rowHeight, button->height());
    const QSize client(width(), panel_->height() + rowHeight + buttonRowExtra);
    int right = client.width() - ButtonMargin;
    for (QPushButton* button : rightToLeft) {
        button->move(right - button->width(), client.height() - ButtonMargin - button->height());
        right = button->x() - gap;
    }
    setFixedSize(client);

    // The native window first: where the platform knows the frame at once, the window is
    // centred with it.
    create();
    if (owner_ != nullptr) {
        // Stays above the owner although it is not the owner's child.
        QWidget* top = owner_->window();
        if (windowHandle() != nullptr && top->windowHandle() != nullptr)
            windowHandle()->setTransientParent(top->windowHandle());
    }
    // Centred at its final size, so the button row cannot push it off the screen again.
    cmcCentreOnOwner(*this, owner_.data());
    if (owner_ != nullptr)
        owner_->setEnabled(false);
    show();
    // A window manager may add its frame only now.
    cmcKeepWindowOnScreen(*this);
    activateWindow();
}

void cuiSheetWindow::Cancelled()
{
    close();
}

bool cuiSheetWindow::GridKey(QKeyEvent& event)
{
    // While the in-place editor is open, Escape belongs to it.
    if (event.key() == Qt::Key_Escape && !sheet_->EditorShown()) {
        Cancelled();
        return true;
    }
    return false;
}

void cuiSheetWindow::reject()
{
    Cancelled();
}

// The close box and close() both end here; neither counts as Cancel.
void cuiSheetWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
}

bool cuiSheetWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (sheet_ != nullptr && watched == &sheet_->Grid() && event->type() == QEvent::KeyPress)
        return GridKey(*static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

void cuiSheetWindow::ownerDestroyed()
{
    ownerGone_ = true;
    delete this;
}
