/*
 * Carries the main window manager's construction, language change, tree building and pruning,
 * warning marks, the showing and closing of sheets, the periodic tick and event handling. The
 * constructor wires the cell host, clone commands, record service and periodic handler, and
 * registers onEvent with the event manager. Most methods return at once while form_ is null, so
 * BuildWindow must run before tree, sheets or title work. RebuildTree replaces the tree, prunes
 * it, marks it and closes the sheet. CloseSheet stores each sheet's scroll and cursor in views_,
 * which ShowSheet restores when the same reference opens again.
 */
#include "app/cuiMain.h"

#include "app/cuiMainForm.h"
#include "app/iuiCloneCommands.h"
#include "app/iuiMainCellHost.h"
#include "base/cmcEvMan.h"
#include "base/cmcFatal.h"
#include "base/cmcGTex.h"
#include "base/cmcMessageBox.h"
#include "base/cmcOverlayLoading.h"
#include "base/cmcTask.h"
#include "base/cmcText.h"
#include "base/cmcTextTables.h"
#include "cells/cmcCellParser.h"
#include "cells/datMemoryMap.h"
#include "cells/indActiveCell.h"
#include "ui/Segchar.h"
#include "ui/cuiCompareWindow.h"
#include "ui/cuiGrid.h"
#include "ui/cuiIcons.h"
#include "ui/cuiMenu.h"
#include "ui/cuiSheet.h"
#include "ui/cuiSheetFactory.h"
#include "ui/cuiSheetRef.h"
#include "ui/cuiToolBar.h"
#include "ui/iuiTree.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTreeWidget>

namespace {
// periodMs is the period BuildWindow gives the periodic task; recheckMs is how long
// ScheduleRecheck waits before Periodic reruns the warning check.
constexpr int periodMs = 50;
constexpr int recheckMs = 250;
constexpr int minimumTreeWidth = 8;

// The stored folder wins when non-empty; otherwise the Documents location if it exists, else the
// process's current directory, with native separators.
std::string startFolder(const std::string& stored)
{
    if (!stored.empty())
        return stored;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::currentPath();
    return QDir::toNativeSeparators(folder).toStdString();
}
} // namespace

cuiMain::cuiMain(indEnviron& env, std::string overlayBaseName, std::string folder, cmcLinkFactory& links)
    : env_(env), baseName_(std::move(overlayBaseName)), folder_(std::move(folder)),
      treeImages_(cuiIcons::TreeImages()), toolBarImages_(cuiIcons::ToolBarImages()),
      periodic_(std::make_unique<cmcTask>())
{
    // The starting folder of the file dialogs comes from the environment's stored current
    // directory.
    dialogFolder_ = startFolder(env_.currentDirectory);
    host_ = std::make_unique<iuiMainCellHost>(*this);
    clone_ = std::make_unique<iuiCloneCommands>(env_, document_, links);
    records_ = std::make_unique<datRecordService>(cmcEvents(), document_.Working(), document_.Default());
    periodic_->SetHandler([this](cmcTask&) { Periodic(); });
    cmcEvents().Register(&cuiMain::onEvent, this);
}

cuiMain::~cuiMain()
{
    // Unregistering first keeps events from reaching a half-destroyed object; releasing the task
    // stops Periodic from running on it.
    cmcEvents().Unregister(&cuiMain::onEvent, this);
    cmcTask::Release(std::move(periodic_));
    delete compareWindow_.data(); // its rows open pages of this window
    // QPointer data is null once the sheet has gone, and deleting null does nothing.
    delete sheet_.data();
    tree_.reset();
    toolBar_.reset();
    menu_.reset();
}

// --- overlays -------------------------------------------------------------------------------

void cuiMain::LoadOverlays() { cmcLoadOverlays(folder_, baseName_, env_.language); }

void cuiMain::ReloadLanguage() { cmcLoadLanguage(folder_, env_.language); }

int cuiMain::LanguageCount() const { return cmcLanguageCount(); }

void cuiMain::ChangeLanguage()
{
    // Texts are reloaded first, because the menus, tree and title below read them from the main
    // text table.
    ReloadLanguage();
    ClearComparison(); // its list and labels are in the old language
    if (form_.isNull())
        return;
    buildMenus();
    RebuildTree();
    CloseSheet();
    form_->ApplyTexts();
    RefreshTitle();
}

// --- the window -------------------------------------------------------------------------------

void cuiMain::loadInitialFile()
{
    env_.modelType = 0; // one model type
    // The file name is entry modelType of GI_App_InitialFile, appended to the overlay folder; any
    // load result but Ok ends the program.
    const std::string path = folder_ + MainText().GetEntry("GI_App_InitialFile", env_.modelType);
    if (document_.LoadInitialFile(path) != cmcIcfResult::Ok)
        cmcFatalStop(Format("Cannot open '%s'.", path.c_str()));
    initialLoaded_ = true;
}

void cuiMain::BuildWindow(cuiMainForm& form)
{
    // form_ is set first: CloseSheet, buildMenus, RebuildTree and RefreshTitle all return early
    // while it is null.
    form_ = &form;
    segchar_ = std::make_unique<Segchar>(MainText());
    loadInitialFile();
    // The last-read image starts equal to the working one, and MarkSaved shows the title as
    // unmodified.
    document_.LastRead().CopyFrom(document_.Working());
    MarkSaved();
    CloseSheet();
    buildMenus();
    RebuildTree();
    // The period is set last, so Periodic runs only once menus and tree exist.
    periodic_->SetPeriod(periodMs);
}

void cuiMain::buildMenus()
{
    // Menu and tool bar are built anew on each call, replacing the old ones; RefreshCommands then
    // reaches HandleEvent, which sends RefreshMenus and RefreshToolBar.
    menu_ = std::make_unique<cuiMenu>(form_, form_->MenuBarWidget(), *host_, MainText(), "GI_Menu_Main");
    menu_->Build();
    toolBar_ = std::make_unique<cuiToolBar>(form_, *host_, MainText(), "GI_ToolBar_Main", toolBarImages_);
    toolBar_->BuildButtons();
    form_->SetToolBarWidget(toolBar_->Bar(), env_.toolBarVisible != 0);
    cmcEvents().Send(cmcEvCode::RefreshCommands);
}

cuiSheet* cuiMain::CurrentSheet() const { return sheet_.data(); }

cuiMainForm* cuiMain::Form() const { return form_.data(); }

QWidget* cuiMain::TreePane() const { return form_.isNull() ? nullptr : &form_->TreePane(); }

void cuiMain::RebuildTree()
{
    if (form_.isNull())
        return;
    tree_ = std::make_unique<iuiTree>(TreePane(), *host_, MainText(), "GI_Tree_Main", treeImages_);
    QTreeWidget* view = tree_->View();
    // The view stays hidden while it is built, pruned and marked, and is shown only once complete.
    view->hide();
    form_->PlaceTree(view);
    // atoi yields 0 for a missing or non-numeric entry.
    tree_->SetChangeDelay(std::atoi(MainText().GetText("GI_Sys_TreeChangeDelay").c_str()));
    tree_->SetSelectionHandler([this](const cmcCellObj& cell) { treeNodeChosen(cell); });
    tree_->Build();
    pruneTree();
    // Each expand or collapse reruns the whole warning check, clearing and re-marking every node.
    QObject::connect(view, &QTreeWidget::itemExpanded, view, [this] {
        int errors = 0, warnings = 0;
        RunWarningCheck(errors, warnings);
    });
    QObject::connect(view, &QTreeWidget::itemCollapsed, view, [this] {
        int errors = 0, warnings = 0;
        RunWarningCheck(errors, warnings);
    });
    AfterTreeBuilt();
    int errors = 0, warnings = 0;
    RunWarningCheck(errors, warnings);
    CloseSheet();
    view->show();
    cmcEvents().Send(cmcEvCode::UpdateTree);
    // An empty tree leaves no current item.
    if (QTreeWidgetItem* first = view->topLevelItem(0))
        view->setCurrentItem(first);
}

// Nodes the model does not keep are removed with their children.
void cuiMain::pruneTree()
{
    // Depth-first walk on an explicit stack; a removed node's children are not visited, and
    // removal waits until the walk ends so it never touches deleted items. Nodes with no cell
    // stay.
    QTreeWidget* view = tree_->View();
    std::vector<QTreeWidgetItem*> doomed;
    std::vector<QTreeWidgetItem*> pending;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        pending.push_back(view->topLevelItem(i));
    while (!pending.empty()) {
        QTreeWidgetItem* node = pending.back();
        pending.pop_back();
        const cmcCellObj* cell = tree_->CellOf(node);
        if (cell && !KeepsTreeNode(*cell)) {
            doomed.push_back(node);
            continue;
        }
        for (int i = 0; i < node->childCount(); ++i)
            pending.push_back(node->child(i));
    }
    for (QTreeWidgetItem* node : doomed)
        tree_->RemoveNode(node);
}

void cuiMain::treeNodeChosen(const cmcCellObj& cell)
{
    // Choosing the node of the page already shown does nothing.
    if (!sheet_.isNull() && cell.argText && *cell.argText == sheetReference_)
        return;
    // activate takes a non-const cell, so a copy is run.
    cmcCellObj run = cell;
    indActiveCell active(*host_);
    active.activate(run, cmcKey::Enter);
}

void cuiMain::RunWarningCheck(int& errors, int& warnings)
{
    errors = 0;
    warnings = 0;
    std::set<std::string> errorSheets;
    std::set<std::string> warningSheets;
    std::vector<std::string> checks;
    // Entries are read from 0 until one is empty or starts with '#'.
    for (int n = 0;; ++n) {
        std::string entry = MainText().GetEntry("GI_WarningCheckList", n);
        if (entry.empty() || entry[0] == '#')
            break;
        checks.push_back(std::move(entry));
    }
    // The bank 0 channel check is always appended; %% gives a literal percent sign.
    checks.push_back(Format("{(%%CL_Check_Mch:[St_ChBank]GI_Sheet_Mch_%s,Bank %d)}", indModelSheetSuffix, 0));
    indActiveCell active(*host_);
    for (const std::string& text : checks) {
        cmcCellObj cell;
        (void)cmcParseCell(cell, text, nullptr, nullptr);
        cmcCellCapsule capsule;
        capsule.cell = &cell;
        capsule.record = 0;
        active.run(capsule);
        // The page is the cell's argument, or empty when there is none. Sets hold each page once:
        // two errors on one page count 2 but mark one page.
        const std::string sheet = cell.argText.value_or(std::string());
        if (capsule.IsError()) {
            ++errors;
            errorSheets.insert(sheet);
        } else if (capsule.IsWarning()) {
            ++warnings;
            warningSheets.insert(sheet);
        }
    }
    markTree(errorSheets, warningSheets);
}

void cuiMain::markTree(const std::set<std::string>& errors, const std::set<std::string>& warnings)
{
    if (!tree_ || !tree_->View())
        return;
    QTreeWidget* view = tree_->View();
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = view->topLevelItem(i);
        tree_->ClearMarks(top);
        tree_->MarkNodes(top, errors, cuiTree::ErrorOverlay);
        tree_->MarkNodes(top, warnings, cuiTree::WarningOverlay);
    }
}

// --- sheets -------------------------------------------------------------------------------------

void cuiMain::ShowSheet(const std::string& reference)
{
    if (form_.isNull())
        return;
    // The current sheet is closed first, so its view is saved even when the new page is refused.
    CloseSheet();
    if (!pageExists(reference)) {
        // A page the overlay lacks is reported once; ending the program would lose the
        // user's unsaved data.
        if (unavailable_ != reference)
            cmcMessageBox(MainText().GetMultiLineText("GI_AppMess_PageUnavailable"),
                          MainText().GetText("GI_Sys_AppTitle"), cmcMbButtons::Ok, cmcMbIcon::Exclamation);
        // unavailable_ also stops Periodic from asking for this page again on every tick.
        unavailable_ = reference;
        return;
    }
    unavailable_.clear();
    cuiSheet* sheet = cuiCreateSheet(&form_->SheetArea(), *host_, MainText(), reference, &treeImages_);
    // views_ holds at most one entry per reference, so the first match is the only one.
    for (const View& view : views_) {
        if (view.reference != reference)
            continue;
        sheet->SetStartPosition(view.col, view.row, view.leftCol, view.topRow);
        break;
    }
    // Column widths are reset once, on the first sheet shown after a font change.
    sheet->SetResetWidths(fontChanged_);
    fontChanged_ = false;
    form_->PlaceSheet(sheet);
    sheet->Build();
    sheet_ = sheet;
    sheetReference_ = reference;
    markDifferences(*sheet);
    sheet->show();
    // Focus goes to the grid when it was outside the tree before and the grid accepts focus;
    // otherwise to the tree.
    QWidget* focus = focusOutsideTree_ && sheet->Grid().focusPolicy() != Qt::NoFocus
                         ? static_cast<QWidget*>(&sheet->Grid())
                         : (tree_ ? tree_->View() : nullptr);
    if (focus)
        focus->setFocus();
}

bool cuiMain::pageExists(const std::string& reference)
{
    // A reference whose name is X needs the keys X_Style, X_BasicCell and X_Cells in the main text
    // table.
    const std::string name = cuiSheetRef::Parse(reference).name;
    for (const char* part : {"_Style", "_BasicCell", "_Cells"})
        if (!MainText().HasKey(name + part))
            return false;
    return true;
}

void cuiMain::CloseSheet()
{
    if (sheet_.isNull())
        return;
    cuiSheet* sheet = sheet_.data();
    // Removing the old entry before pushing the new one to the front keeps one view per reference,
    // newest first.
    views_.remove_if([this](const View& v) { return v.reference == sheetReference_; });
    const cuiGrid& grid = sheet->Grid();
    views_.push_front(View{sheetReference_, grid.TopRow(), grid.LeftCol(), sheet->CurrentRow(), sheet->CurrentCol()});
    // Focus is read before hiding, since hiding the sheet can move it.
    const QWidget* focus = QApplication::focusWidget();
    focusOutsideTree_ = !(tree_ && tree_->View() && focus == tree_->View());
    // sheet_ is cleared before the delete, so nothing sees a sheet being destroyed as current.
    sheet_.clear();
    sheetReference_.clear();
    sheet->hide();
    delete sheet;
}

// --- periodic work, state and events --------------------------------------------------------

void cuiMain::Periodic()
{
    // What the user changed since the last tick is one undo step.
    (void)document_.Checkpoint();
    // Runs after the checkpoint, so an edit made since the last tick ends the comparison.
    endComparisonOnChange();
    // With no sheet open, the selected tree node is run as if Enter were pressed; a node whose
    // page was just refused is skipped, so its message is not repeated every 50 ms.
    if (sheet_.isNull() && !form_.isNull() && form_->isVisible()) {
        if (tree_ && tree_->View()) {
            cmcCellObj* cell = tree_->SelectedCell();
            if (cell && !(cell->argText && *cell->argText == unavailable_)) {
                cmcCellObj run = *cell;
                indActiveCell active(*host_);
                active.activate(run, cmcKey::Enter);
            }
        } else if (!views_.empty()) {
            ShowSheet(views_.front().reference);
        }
    }
    // The re-check fires once, when the tick set by the last ScheduleRecheck has run out.
    if (recheck_ && recheck_->Remaining() == 0) {
        recheck_.reset();
        int errors = 0, warnings = 0;
        RunWarningCheck(errors, warnings);
    }
}

void cuiMain::ScheduleRecheck()
{
    // Each call replaces the tick, so closely spaced calls restart the 250 ms and give one
    // re-check.
    recheck_ = std::make_unique<cmcTick>();
    recheck_->Start(recheckMs);
}

void cuiMain::AfterEventRun()
{
    ScheduleRecheck();
    (void)IsModified();
}

bool cuiMain::IsModified()
{
    const bool modified = document_.IsModified();
    if (!form_.isNull() && form_->isWindowModified() != modified)
        RefreshTitle();
    return modified;
}

void cuiMain::MarkSaved()
{
    document_.MarkSaved();
    RefreshTitle();
}

void cuiMain::MarkModified()
{
    document_.MarkModified();
    RefreshTitle();
}

std::string cuiMain::CurrentPath() const
{
    if (!document_.Path().empty())
        return document_.Path();
    // With dialog folder /home/user and separator /, an untitled document gives
    // /home/user/Untitled.
    return dialogFolder_ + static_cast<char>(QDir::separator().toLatin1()) + "Untitled";
}

std::string cuiMain::CurrentFileName() const
{
    return QFileInfo(QString::fromStdString(CurrentPath())).fileName().toStdString();
}

std::string cuiMain::TitleText() const { return CurrentFileName() + " - " + MainText().GetText("GI_Sys_AppTitle"); }

void cuiMain::RefreshTitle()
{
    if (form_.isNull())
        return;
    form_->ShowTitle(TitleText(), document_.IsModified());
}

void cuiMain::SetStatusText(const std::string& text, std::uint32_t textColour, std::uint32_t background)
{
    statusText_ = text;
    statusTextColour_ = textColour;
    statusBackground_ = background;
    if (!form_.isNull())
        form_->RepaintStatus();
}

// Static trampoline for the event manager: user is the this pointer registered in the constructor.
void cuiMain::onEvent(void* user, const cmcEvent& event) { static_cast<cuiMain*>(user)->HandleEvent(event); }

void cuiMain::HandleEvent(const cmcEvent& event)
{
    switch (event.code) {
    case cmcEvCode::RefreshCommands:
        cmcEvents().Send(cmcEvCode::RefreshMenus);
        cmcEvents().Send(cmcEvCode::RefreshToolBar);
        break;
    case cmcEvCode::ShowAbout:
        ShowAbout();
        break;
    case cmcEvCode::StatusText:
        // arg1 and arg2 carry the status text colour and background.
        SetStatusText(std::string(event.Text()), static_cast<std::uint32_t>(event.arg1),
                      static_cast<std::uint32_t>(event.arg2));
        break;
    default:
        break;
    }
}
