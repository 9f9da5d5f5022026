/*
 * Builds a browser window over a folder of HTML help pages, with a contents button, back and
 * forward buttons, and a search field above a result list. ShowPage records the contents page that
 * both the contents button and Search depend on, so Search finds nothing before a local page has
 * been shown. A search reads every .htm and .html file in the contents page's folder, and picking
 * a result loads that page into the same browser.
 */
#include "ui/cuiHelpWindow.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

cuiHelpWindow::cuiHelpWindow(const QStringList& texts)
    : QWidget(nullptr, Qt::Window), browser_(new QTextBrowser), search_(new QLineEdit),
      results_(new QListWidget), back_(new QToolButton), forward_(new QToolButton)
{
    // A missing caption becomes empty text, so a short list still builds the window.
    const auto text = [&](int n) { return n < texts.size() ? texts[n] : QString(); };
    setWindowTitle(text(0));
    setObjectName(QStringLiteral("HelpWindow"));
    auto* home = new QToolButton;
    home->setText(text(1));
    back_->setText(text(2));
    forward_->setText(text(3));
    search_->setPlaceholderText(text(4));
    search_->setClearButtonEnabled(true);
    browser_->setOpenExternalLinks(true);
    back_->setEnabled(false);
    forward_->setEnabled(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(home);
    bar->addWidget(back_);
    bar->addWidget(forward_);
    bar->addStretch(1);
    auto* side = new QWidget;
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(search_);
    sideLayout->addWidget(results_);
    auto* split = new QSplitter;
    split->addWidget(side);
    split->addWidget(browser_);
    split->setStretchFactor(1, 1);
    split->setSizes({200, 600});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(split, 1);
    resize(820, 600);

    connect(home, &QToolButton::clicked, this, [this] { browser_->setSource(contents_); });
    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    // The browser's own history drives the two buttons; they start disabled because a fresh
    // browser has no history.
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
    connect(search_, &QLineEdit::returnPressed, this, [this] { Search(search_->text()); });
    // Clearing the list in Search can emit this with -1; item(-1) is null, so nothing loads then.
    connect(results_, &QListWidget::currentRowChanged, this, &cuiHelpWindow::openResult);
}

cuiHelpWindow::~cuiHelpWindow() = default;

void cuiHelpWindow::ShowPage(const QUrl& page, const QUrl& contents)
{
    contents_ = contents;
    browser_->setSource(page);
    show();
    raise();
    activateWindow();
}

int cuiHelpWindow::Search(const QString& query)
{
    results_->clear();
    // Words are split on runs of whitespace, so "  a   b " gives two words; a blank query leaves
    // the list empty and returns 0.
    const QStringList words = query.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty() || !contents_.isLocalFile())
        return 0;
    const QDir folder = QFileInfo(contents_.toLocalFile()).dir();
    const QStringList pages =
        folder.entryList({QStringLiteral("*.htm"), QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    for (const QString& name : pages) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Each file is read as UTF-8, parsed as HTML and matched on its plain text, so text inside
        // tags or attributes never matches; matching ignores case and also hits inside longer
        // words.
        QTextDocument document;
        document.setHtml(QString::fromUtf8(file.readAll()));
        const QString plain = document.toPlainText();
        const bool all = std::all_of(words.begin(), words.end(), [&](const QString& word) {
            return plain.contains(word, Qt::CaseInsensitive);
        });
        if (!all)
            continue;
        // A page with no title is listed under its file name; the item keeps the page's URL for
        // openResult.
        QString title = document.metaInformation(QTextDocument::DocumentTitle);
        auto* item = new QListWidgetItem(title.isEmpty() ? name : title);
        item->setData(Qt::UserRole, QUrl::fromLocalFile(folder.filePath(name)));
        results_->addItem(item);
    }
    return results_->count();
}

void cuiHelpWindow::openResult(int row)
{
    if (QListWidgetItem* item = results_->item(row))
        browser_->setSource(item->data(Qt::UserRole).toUrl());
}
