/*
 * Builds the main window and routes its window events to the cuiMain it is given. The constructor
 * stacks the tool bar row above a horizontal splitter, with the tree pane on the left and the
 * sheet area on the right, and puts the status panel in the status bar. It then restores the
 * stored rectangle, registers the form as the main window and hands itself to BuildWindow, which
 * fills the panes through PlaceTree, PlaceSheet and SetToolBarWidget. The splitter is sized only
 * on the first show, and closing and dropped files are handed to QueryClose and OpenPath.
 */
#include "app/cuiMainForm.h"

#include "app/cuiMain.h"
#include "app/cuiStatusPanel.h"
#include "base/cmcGTex.h"
#include "base/cmcTextTables.h"
#include "cells/cmcCellParser.h"
#include "platform/cmcMainWindow.h"
#include "platform/cmcScreens.h"
#include "ui/cuiCellStyle.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The layout has no margins or spacing and is installed on the widget. It is returned so that
// later widgets can be added to it.
QVBoxLayout* tightLayout(QWidget* widget)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// The dark red of the model's panel.
const QColor modelPanelColour(128, 0, 0);

// Undo and redo keys of the whole window; a cell's open text editor keeps them for its text.
void addHistoryKeys(QWidget& form, cuiMain& main)
{
    // Each row becomes one action. Redo answers to both Ctrl+Y and Ctrl+Shift+Z.
    const struct {
        QList<QKeySequence> keys;
        bool redo;
    } rows[] = {{{QKeySequence(Qt::CTRL | Qt::Key_Z)}, false},
                {{QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}, true}};
    for (const auto& row : rows) {
        auto* action = new QAction(&form);
        action->setShortcuts(row.keys);
        // WindowShortcut makes the keys work wherever focus is inside the main window.
        action->setShortcutContext(Qt::WindowShortcut);
        // redo is copied because row belongs to the loop. main is captured by reference, so it
        // must outlive the form.
        const bool redo = row.redo;
        QObject::connect(action, &QAction::triggered, &form, [&main, redo] { main.StepHistory(redo); });
        form.addAction(action);
    }
}
} // namespace

// splitter_ is declared, and so built, before the two panes created as its children; the tree pane
// is added first, so it sits on the left.
cuiMainForm::cuiMainForm(cuiMain& main)
    : main_(main), splitter_(new QSplitter(Qt::Horizontal)), toolBarRow_(new QWidget),
      treePane_(new QWidget(splitter_)), sheetArea_(new QWidget(splitter_)),
      statusPanel_(new cuiStatusPanel(main))
{
    setObjectName("mainForm");
    treePane_->setObjectName("treePane");
    sheetArea_->setObjectName("sheetArea");
    tightLayout(treePane_);
    tightLayout(sheetArea_);
    // The tool bar row's layout is kept so that SetToolBarWidget can add the builder's bar later.
    toolBarLayout_ = tightLayout(toolBarRow_);
    // The panes can't collapse, and the tree pane keeps at least MinimumTreeWidth.
    splitter_->setChildrenCollapsible(false);
    splitter_->setHandleWidth(3);
    treePane_->setMinimumWidth(MinimumTreeWidth);

    auto* central = new QWidget;
    QVBoxLayout* layout = tightLayout(central);
    layout->addWidget(toolBarRow_);
    layout->addWidget(splitter_, 1);
    setCentralWidget(central);
    statusBar()->addWidget(statusPanel_, 1);
    // This empty label is the last panel, and the model panel is later inserted before it.
    statusBar()->addPermanentWidget(new QLabel);
    setMinimumSize(MinimumWidth, MinimumHeight);
    setAcceptDrops(true);
    addHistoryKeys(*this, main_);

    ApplyTexts();
    const indEnviron& env = main_.Env();
    // The stored rectangle goes through cmcKeepOnScreen with the current work areas.
    setGeometry(cmcKeepOnScreen(QRect(env.windowLeft, env.windowTop, env.windowWidth, env.windowHeight),
                                cmcWorkAreas()));
    // The form is registered as the main window before BuildWindow runs.
    cmcSetMainWindow(this);
    main_.BuildWindow(*this);
}

cuiMainForm::~cuiMainForm()
{
    // Registration is cleared only while it still names this form, so a later main window stays
    // registered.
    if (cmcMainWindow() == this)
        cmcSetMainWindow(nullptr);
}

QWidget* cuiMainForm::MenuBarWidget() { return menuBar(); }

void cuiMainForm::ApplyTexts()
{
    // The form's font is the font of its basic cell.
    const cmcCellObj basic = cmcParseBasicCell(MainText().GetText("GI_Form_Main_BasicCell"), 0, 100);
    setFont(cuiCellStyle::Font(basic.EffectiveFont()));
}

void cuiMainForm::SetToolBarWidget(QWidget* bar, bool shown)
{
    // An earlier, different bar is deleted later; passing the same bar again keeps it, and passing
    // null leaves no bar.
    if (!toolBar_.isNull() && toolBar_ != bar)
        toolBar_->deleteLater();
    toolBar_ = bar;
    if (bar) {
        bar->setParent(toolBarRow_);
        toolBarLayout_->addWidget(bar);
    }
    ShowToolBar(shown);
}

void cuiMainForm::ShowToolBar(bool shown)
{
    // Without a bar the row is hidden, so an empty row takes no height.
    toolBarRow_->setVisible(shown && !toolBar_.isNull());
    if (!toolBar_.isNull())
        toolBar_->setVisible(shown);
}

// isVisibleTo reports the row's own state, true even before the form itself is shown.
bool cuiMainForm::ToolBarShown() const { return toolBarRow_->isVisibleTo(this); }

void cuiMainForm::PlaceTree(QWidget* tree)
{
    tree->setParent(treePane_);
    treePane_->layout()->addWidget(tree);
}

void cuiMainForm::PlaceSheet(QWidget* sheet)
{
    sheet->setParent(sheetArea_);
    sheetArea_->layout()->addWidget(sheet);
}

void cuiMainForm::ShowTitle(const std::string& text, bool modified)
{
    // The placeholder follows the file name: "name* - title" while modified.
    QString title = QString::fromStdString(text);
    const int dash = title.indexOf(" - ");
    // "radio.icf - App" becomes "radio.icf[*] - App"; with no " - ", the placeholder goes at the
    // end.
    title.insert(dash < 0 ? title.size() : dash, "[*]");
    setWindowTitle(title);
    setWindowModified(modified);
}

void cuiMainForm::RepaintStatus() { statusPanel_->update(); }

void cuiMainForm::ShowModelPanel(const std::string& text)
{
    // The panel is made on the first call; later calls change only its text and width.
    if (modelPanel_.isNull()) {
        modelPanel_ = new QLabel;
        modelPanel_->setObjectName("modelPanel");
        modelPanel_->setAlignment(Qt::AlignCenter);
        modelPanel_->setAutoFillBackground(true);
        QPalette palette = modelPanel_->palette();
        palette.setColor(QPalette::Window, modelPanelColour);
        palette.setColor(QPalette::WindowText, Qt::white);
        modelPanel_->setPalette(palette);
        // Before the last panel: permanent widgets count after panel 0.
        statusBar()->insertPermanentWidget(1, modelPanel_);
    }
    const QString caption = QString::fromStdString(text);
    modelPanel_->setText(caption);
    // The width is measured in the form's font, for the caption plus "XX".
    modelPanel_->setFixedWidth(fontMetrics().horizontalAdvance(caption + "XX"));
}

void cuiMainForm::StorePlacement()
{
    indEnviron& env = main_.Env();
    // normalGeometry stores the restored rectangle, even when the window is maximized.
    const QRect normal = normalGeometry();
    env.windowLeft = normal.left();
    env.windowTop = normal.top();
    env.windowWidth = normal.width();
    env.windowHeight = normal.height();
    // When the splitter reports no sizes, the stored width stays as it was.
    env.splitter = splitter_->sizes().value(0, env.splitter);
}

void cuiMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    main_.RefreshTitle();
    if (splitterPlaced_)
        return;
    // Sized once the window has its real width, so the tree pane gets exactly the stored width.
    splitterPlaced_ = true;
    // A splitter 800 wide with a 3-pixel handle and a stored width of 200 gets sizes {200, 597}.
    // The second pane gets at least 1.
    const int treeWidth = std::max(MinimumTreeWidth, main_.Env().splitter);
    splitter_->setSizes({treeWidth, std::max(1, splitter_->width() - splitter_->handleWidth() - treeWidth)});
}

void cuiMainForm::closeEvent(QCloseEvent* event)
{
    // QueryClose refuses when the save offer is cancelled; ignoring the event keeps the window
    // open.
    if (main_.QueryClose())
        event->accept();
    else
        event->ignore();
}

void cuiMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only a drag of exactly one local file is accepted; any other drag is refused.
    if (urls.size() == 1 && urls.first().isLocalFile())
        event->acceptProposedAction();
}

void cuiMainForm::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // The drop's own data is checked again before anything is opened.
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return;
    // OpenPath offers to save unsaved changes first; its result is not used here.
    event->acceptProposedAction();
    (void)main_.OpenPath(urls.first().toLocalFile().toStdString());
}
