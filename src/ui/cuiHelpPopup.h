#pragma once
// The small help window for one cell: a page of the help file shown at the mouse cursor,
// without minimise and maximise boxes. Links inside it open in it; Escape closes it.
#include <QRect>
#include <QWidget>

class QTextBrowser;
class QUrl;

class cuiHelpPopup final : public QWidget {
    Q_OBJECT
public:
    explicit cuiHelpPopup(const QString& title);
    ~cuiHelpPopup() override;

    // Shows the page with its frame at rect (screen pixels); false when the page cannot be read.
    bool ShowPage(const QUrl& page, const QRect& rect);
    [[nodiscard]] QTextBrowser& Browser() { return *browser_; }

    // Where the popup of this size goes for a cursor: centred on the cursor's x with its top at
    // the cursor; above the cursor when it would reach below the work area and fits there, else
    // against the area's bottom; against the right or left edge when it would reach past it.
    [[nodiscard]] static QRect Place(const QPoint& cursor, const QSize& size, const QRect& workArea);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTextBrowser* browser_;
};
