/*
 * Shows one local help page in a tool window, and works out where such a window goes on screen.
 * ShowPage refuses anything that is not an existing local file, then loads, sizes, places and
 * raises the window; Place is pure geometry and needs no window.
 */
#include "ui/cuiHelpPopup.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

cuiHelpPopup::cuiHelpPopup(const QString& title)
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      browser_(new QTextBrowser(this))
{
    setWindowTitle(title);
    setObjectName(QStringLiteral("HelpPopup"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(true);
}

cuiHelpPopup::~cuiHelpPopup() = default;

bool cuiHelpPopup::ShowPage(const QUrl& page, const QRect& rect)
{
    if (!QFileInfo(page.toLocalFile()).isFile())
        return false;
    browser_->setSource(page);
    // The frame's top left corner goes to the place; the page area keeps the size.
    resize(rect.size());
    move(rect.topLeft());
    show();
    raise();
    activateWindow();
    return true;
}

QRect cuiHelpPopup::Place(const QPoint& cursor, const QSize& size, const QRect& workArea)
{
    const int w = size.width();
    const int h = size.height();
    int x = std::max(cursor.x() - w / 2, workArea.left());
    int y = cursor.y();
    // QRect's bottom() and right() are the last pixel inside, so +1 is the edge just past it.
    // Example: cursor (500, 900), size 300×200, area from 0 and 1080 high: 900 + 200 > 1080 and
    // 900 − 200 = 700 ≥ 0, so y becomes 700; x is 500 − 150 = 350.
    if (y + h > workArea.bottom() + 1)
        y = cursor.y() - h >= workArea.top() ? cursor.y() - h : workArea.bottom() + 1 - h;
    if (x + w > workArea.right() + 1)
        x = workArea.right() + 1 - w;
    // A popup larger than the area keeps its top left corner inside it.
    x = std::max(x, workArea.left());
    y = std::max(y, workArea.top());
    return {x, y, w, h};
}

void cuiHelpPopup::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
