#pragma once
// The help window: the pages of the help folder in a browser, with buttons for the contents
// page, back and forward, and a search through the text of every page of the folder.
#include <QStringList>
#include <QUrl>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QToolButton;

class cuiHelpWindow final : public QWidget {
    Q_OBJECT
public:
    // texts: window title, then the captions of Contents, Back, Forward and Search.
    explicit cuiHelpWindow(const QStringList& texts);
    ~cuiHelpWindow() override;

    // Shows a page of the help; the contents page is the folder's first page shown.
    void ShowPage(const QUrl& page, const QUrl& contents);
    // Lists the pages of the help folder whose text holds every word of the query; the
    // page titles stand in the result list. Returns the number of pages found.
    int Search(const QString& query);

    [[nodiscard]] QTextBrowser& Browser() { return *browser_; }
    [[nodiscard]] QListWidget& Results() { return *results_; }
    [[nodiscard]] QLineEdit& SearchField() { return *search_; }

private:
    void openResult(int row);

    QTextBrowser* browser_;
    QLineEdit* search_;
    QListWidget* results_;
    QToolButton* back_;
    QToolButton* forward_;
    QUrl contents_;
};
