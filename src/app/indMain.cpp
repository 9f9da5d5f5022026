/*
 * Gives the main window manager this radio family's behaviour. At construction it wires the clone
 * engine's callbacks to this object; at start it shows the beta notice and applies the
 * command-line words. It tracks the maker and factory adjustment modes. The maker mode is entered
 * from the command line or by typing the stored maker word in the About window, and entering it
 * switches the host, the clone engine and the tree together. Flagged tree nodes pass through
 * KeepsTreeNode, and after an image read the tree is rebuilt to show or hide the adjustment
 * branch. Repeater data files and the repeater window are handled here too, with window placements
 * kept in indEnviron's edit-window positions.
 */
#include "app/indMain.h"

#include "app/cuiMainForm.h"
#include "app/iuiAdjustMode.h"
#include "app/iuiCloneCommands.h"
#include "app/iuiMainCellHost.h"
#include "base/cmcEvMan.h"
#include "base/cmcFileDialog.h"
#include "base/cmcGTex.h"
#include "base/cmcMessageBox.h"
#include "base/cmcText.h"
#include "base/cmcTextTables.h"
#include "cells/clLogic.h"
#include "cells/indRepeaterFile.h"
#include "ui/cuiSheet.h"
#include "ui/iuiRptSetWin.h"
#include "ui/iuiSh_Mch.h"
#include "ui/iuiTree.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {
// updateTree looks for the node with this sheet name to hang the bank branch under it.
constexpr char memoryChannelsSheet[] = "GI_Sheet_Memory_CH_Top";

// Each byte goes through unsigned char because std::tolower on a negative char value is undefined.
std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// True only when the user picks OK; any other result counts as a refusal.
bool confirmed(const char* messageKey)
{
    return cmcMessageBox(MainText().GetMultiLineText(messageKey), MainText().GetText("GI_Sys_AppTitle"),
                         cmcMbButtons::OkCancel, cmcMbIcon::Exclamation) == cmcMbResult::Ok;
}

// The sheet name part of a tree node's reference ("[class]name,kind").
std::string sheetNameOf(const cmcCellObj* cell)
{
    // A null cell or a cell with no argument text gives an empty name.
    if (!cell || !cell->argText)
        return {};
    std::string name = *cell->argText;
    // e.g. "[Top]GI_Sheet_Memory_CH_Top,list" is cut at the comma, and the part after the last ]
    // gives "GI_Sheet_Memory_CH_Top". Text with no comma or bracket is kept whole.
    name = name.substr(0, name.find(','));
    const std::size_t bracket = name.rfind(']');
    return bracket == std::string::npos ? name : name.substr(bracket + 1);
}

} // namespace

indMain::indMain(indEnviron& env, const std::string& folder, cmcLinkFactory& links)
    : cuiMain(env, OverlayBaseName, folder, links)
{
    LoadOverlays();
    Clone().onImageRead = [this] { imageRead(); };
    Clone().onImageWritten = [this] { CloseSheet(); };
    Clone().onShowCloneInfo = [this](const indCloneInfo& info) { ShowCloneInfo(info); };
    // The clone engine gets only the error count. Through this class's override, the check also
    // posts the bank-picture and sheet-title refreshes.
    Clone().countDataErrors = [this] {
        int errors = 0, warnings = 0;
        RunWarningCheck(errors, warnings);
        return errors;
    };
    Clone().pagesShowingDifferences = [this](const cmcEeprom& written, const cmcEeprom& readBack) {
        return PagesShowingDifferences(written, readBack);
    };
    // The host receives a raw pointer to the adjustment mode. The destructor clears it before
    // adjust_ is destroyed, so the host is not left pointing at a destroyed object.
    adjust_ = std::make_unique<iuiAdjustMode>(*this);
    Host().SetAdjustment(adjust_.get());
}

indMain::~indMain()
{
    Host().SetAdjustment(nullptr);
}

void indMain::AdjustWindowClosed()
{
    adjustWindow_ = false;
    // ScheduleRecheck arms the warning check again once the window is gone.
    ScheduleRecheck();
}

void indMain::Start(const std::vector<std::string>& arguments)
{
    // The notice shows when GI_Sys_BRC does not start with a number, or when its number is not 0;
    // e.g. "0" shows nothing, while "2" or "x" shows it.
    const std::string brc = MainText().GetText("GI_Sys_BRC");
    char* end = nullptr;
    const long beta = std::strtol(brc.c_str(), &end, 10);
    if (end == brc.c_str() || beta != 0) {
        const std::string title = MainText().GetText("GI_Sys_AppTitle");
        cmcMessageBox(title + " Beta Version", title + "(Beta)", cmcMbButtons::Ok, cmcMbIcon::Exclamation);
    }
    ApplyCommandLine(arguments);
}

bool indMain::IsProgramWord(const std::string& argument)
{
    const std::string word = lowerCase(argument);
    return word == "/mintaro" || word == "/glimmer_kit";
}

void indMain::ApplyCommandLine(const std::vector<std::string>& arguments)
{
    // Two passes, so every /mintaro is handled before any /glimmer_kit, whatever their order. A
    // repeated word asks again only if the earlier caution was refused, because both Enter methods
    // return early once their mode is on.
    for (const std::string& argument : arguments)
        if (lowerCase(argument) == "/mintaro")
            EnterMakerMode();
    for (const std::string& argument : arguments)
        if (lowerCase(argument) == "/glimmer_kit")
            EnterFactoryAdjustMode();
}

void indMain::EnterMakerMode()
{
    if (makerMode_)
        return;
    if (!confirmed("GI_Mess_Maker_Caution")) {
        // A refused caution restarts the About-window word match, so the word must be typed in
        // full again.
        makerCharsTyped_ = 0;
        return;
    }
    makerMode_ = true;
    // The host and the clone engine switch first. The rebuild then lets KeepsTreeNode keep the
    // maker-only nodes, and the status panel gets the maker text.
    Host().SetMakerMode(true);
    Clone().SetMakerMode(true);
    RebuildTree();
    if (Form())
        Form()->ShowModelPanel(ModelPanelText());
}

std::string indMain::ModelPanelText() const
{
    // Empty outside the maker mode, which leaves the model panel blank.
    return makerMode_ ? MainText().GetText("GI_StatusPanel_Maker") : std::string();
}

void indMain::EnterFactoryAdjustMode()
{
    if (!factoryAdjustMode_ && confirmed("GI_Mess_FactADJMode_Caution"))
        factoryAdjustMode_ = true;
}

void indMain::MakerKeyTyped(char key)
{
    // Once the maker mode is on, keys are ignored and the count no longer changes.
    if (makerMode_)
        return;
    const std::string& word = Env().makerWord;
    const char typed = static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
    // Keys are lower-cased before the match, and a wrong key restarts the match at its first
    // letter. With the word "abc", the keys a, b, a give counts 1, 2, 1, and then b, c give 2, 3.
    // A key that is not the first letter resets the count to 0.
    if (makerCharsTyped_ < static_cast<int>(word.size()) &&
        typed == word[static_cast<std::size_t>(makerCharsTyped_)])
        ++makerCharsTyped_;
    else
        makerCharsTyped_ = !word.empty() && typed == word[0] ? 1 : 0;
    // The count reaches the word's length on the last matching key, and EnterMakerMode then asks
    // the caution.
    if (makerCharsTyped_ >= static_cast<int>(word.size()))
        EnterMakerMode();
}

// Flagged nodes: the adjustment nodes while the adjustment tree is on, the others in the
// maker mode.
bool indMain::KeepsTreeNode(const cmcCellObj& cell) const
{
    // Nodes without the flag are always kept.
    if ((cell.extra & cmcCellObj::ExtraFlag) == 0)
        return true;
    // A flagged node showing AdjustNodeImage follows adjustTree_, and any other flagged node
    // follows makerMode_.
    return cell.imageIndex == AdjustNodeImage ? adjustTree_ : makerMode_;
}

void indMain::AfterTreeBuilt()
{
    iuiTree* tree = Tree();
    if (!tree || !tree->View())
        return;
    // The model name for Env().modelType is appended to the caption of the first top-level item
    // after each tree build.
    if (QTreeWidgetItem* root = tree->View()->topLevelItem(0))
        root->setText(0, root->text(0) + QString::fromStdString(
                                             MainText().GetEntry("GI_AppInd_ModelTree", Env().modelType)));
}

void indMain::RunWarningCheck(int& errors, int& warnings)
{
    // Both refreshes are posted after the base check has filled in the counts.
    cuiMain::RunWarningCheck(errors, warnings);
    cmcEvents().Post(cmcEvCode::RefreshBankImages);
    cmcEvents().Post(cmcEvCode::RefreshSheetTitle);
}

void indMain::HandleEvent(const cmcEvent& event)
{
    // Every event, the idle one included, gives the adjustment mode its turn.
    if (adjust_)
        adjust_->Poll();
    switch (event.code) {
    case cmcEvCode::ToggleAdjustWindow:
        adjust_->ToggleWindow();
        break;
    case cmcEvCode::RebuildTree:
        RebuildTree();
        break;
    case cmcEvCode::UpdateTree:
        updateTree();
        break;
    default:
        cuiMain::HandleEvent(event);
        break;
    }
}

// The bank branch under the memory-channel node: one bank, its caption the bank's sheet.
void indMain::updateTree()
{
    iuiTree* tree = Tree();
    if (!tree || !tree->View())
        return;
    QTreeWidget* view = tree->View();
    // The selected sheet is remembered before the bank branch is cleared, because clearing the
    // children can remove the selected node.
    const std::string selectedBefore = sheetNameOf(tree->SelectedCell());
    QTreeWidgetItem* memory = nullptr;
    // The first node in tree order whose sheet name matches; the loop stops at the first match.
    for (QTreeWidgetItemIterator it(view); *it && !memory; ++it)
        if (sheetNameOf(tree->CellOf(*it)) == memoryChannelsSheet)
            memory = *it;
    if (memory) {
        // The memory node's children are replaced by a single bank node, captioned from
        // GI_Tree_Branch_Mch_Bank filled with the model suffix and bank 0.
        tree->ClearChildren(memory);
        tree->AddNode(memory, FormatTextArgs(MainText().GetText("GI_Tree_Branch_Mch_Bank"),
                                             {indModelSheetSuffix, "0"}));
        // Bank 0's caption becomes the no-bank sheet name.
        cmcEvents().Post(cmcEvCode::SetBankCaption, 0, 0,
                         MainText().GetText("GI_Tree_Branch_NoBankMch_SheetName"));
    }
    // If the selection now points at another sheet, the current item moves one row down.
    if (sheetNameOf(tree->SelectedCell()) != selectedBefore)
        if (QTreeWidgetItem* current = view->currentItem())
            if (QTreeWidgetItem* next = view->itemBelow(current))
                view->setCurrentItem(next);
    cmcEvents().Send(cmcEvCode::RefreshSheetTitle);
}

void indMain::imageRead()
{
    // The image is archived, the document marked modified and the open sheet closed before the
    // adjustment-tree flag is set.
    archiveRead();
    MarkModified();
    CloseSheet();
    // The adjustment branches show after the adjustment read, and go with any other read.
    adjustTree_ = adjust_->ReadingForAdjustment();
    // The rebuild is posted, so HandleEvent's RebuildTree case runs later, and KeepsTreeNode then
    // reads the new adjustTree_.
    cmcEvents().Post(cmcEvCode::RebuildTree);
}

bool indMain::RunModelCommand(int logic, int, const std::string&)
{
    // Each recognised logic returns true; false leaves the command as not handled here.
    if (logic == clIndex(clLogic::CL_Model_Conv_Lmr_VADOR_Rep)) {
        ChangeModel(0, true);
        return true;
    }
    if (logic == clIndex(clLogic::CL_Menu_Ad_Read)) {
        adjust_->Enter();
        return true;
    }
    if (logic == clIndex(clLogic::CL_Menu_View_Ad_Update)) {
        (void)adjust_->ReadItems();
        return true;
    }
    if (logic == clIndex(clLogic::CL_Menu_Ad_Restore)) {
        adjust_->RestoreBackup();
        return true;
    }
    if (logic == clIndex(clLogic::CL_Menu_Clone_Verify)) {
        // Toggles what the user sees. With verifyWrite at -1 and portSelect 0, VerifyWriteOn is
        // true, so this stores 0, and from then on the value is explicit and no longer follows
        // portSelect.
        Env().verifyWrite = Env().VerifyWriteOn() ? 0 : 1;
        return true;
    }
    if (logic == clIndex(clLogic::CL_Menu_Clone_Log)) {
        // Toggles between 0 and 1.
        Env().logExchanges = Env().logExchanges != 0 ? 0 : 1;
        return true;
    }
    if (logic == clIndex(clLogic::CL_Menu_Clone_Archive)) {
        // Opens the archive folder with the desktop's default handler.
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(ArchiveFolder())));
        return true;
    }
    return false;
}

void indMain::ChangeModel(int modelType, bool confirm)
{
    // Choosing the current type does nothing, and no caution is asked.
    if (modelType == Env().modelType)
        return;
    if (confirm && !confirmed("GI_AppMess_ChangeModel"))
        return;
    // This family has model type 0 only; the initial file of another type does not exist.
}

int indMain::OpenRepeaterData()
{
    const std::optional<std::string> path =
        cmcFileDialog(cmcFileDialogFor("GI_Sys_Dialog_FOpenRpt", false, DialogFolder()));
    // A cancelled dialog returns 1, the same as a failed read.
    return path ? OpenRepeaterDataPath(*path) : 1;
}

int indMain::SaveRepeaterData()
{
    const std::optional<std::string> path =
        cmcFileDialog(cmcFileDialogFor("GI_Sys_Dialog_FOpenRpt", true, DialogFolder()));
    return path ? SaveRepeaterDataPath(*path) : 1;
}

int indMain::OpenRepeaterDataPath(const std::string& path)
{
    const indRepeaterFileRead read = indReadRepeaterFile(Document(), path, Host().CurrentSite());
    // A read that succeeds but imports nothing also returns 1 and changes nothing.
    if (read.result != cmcIcfResult::Ok || !read.import.imported)
        return 1;
    // The sheet's rows follow the new count. For example, old 5 and new 8 sends AddRows 3, old 8
    // and new 5 sends RemoveRows 3, and equal counts send neither.
    const int difference = read.import.newCount - read.import.oldCount;
    if (difference > 0)
        cmcEvents().Send(cmcEvCode::AddRows, difference);
    else if (difference < 0)
        cmcEvents().Send(cmcEvCode::RemoveRows, -difference);
    (void)IsModified();
    cmcEvents().Send(cmcEvCode::RedrawAll);
    cmcEvents().Send(cmcEvCode::RefreshSheetTitle);
    // The path is kept only after a successful import.
    repeaterPath_ = path;
    return 0;
}

int indMain::SaveRepeaterDataPath(const std::string& path)
{
    if (indWriteRepeaterFile(Document(), path, Host().CurrentSite()) != cmcIcfResult::Ok)
        return 1;
    // The path is kept only after a successful write.
    repeaterPath_ = path;
    return 0;
}

void indMain::OpenRepeaterWindow(const cmcCellCapsule& opener)
{
    // Only one repeater window at a time. QPointer becomes null when that window is destroyed, so
    // a new one can open after the old one closes; without a form nothing opens.
    if (!repeaterWindow_.isNull() || !Form())
        return;
    iuiRptSetWin::Hooks hooks;
    hooks.load = [this] { (void)OpenRepeaterData(); };
    hooks.save = [this] { (void)SaveRepeaterData(); };
    const cuiPlacementHooks placement = WindowPlacementHooks();
    hooks.findPlacement = placement.find;
    hooks.storePlacement = placement.store;
    cuiSheet* sheet = CurrentSheet();
    // Held in a QPointer, which only tracks the window and does not own it.
    repeaterWindow_ =
        new iuiRptSetWin(Form(), Host(), MainText().GetText("GI_Sys_AppTitle"), MainText(), "", &TreeImages(),
                         sheet ? sheet->Kind() : std::string(), opener, std::move(hooks));
}

iuiRptSetWin* indMain::RepeaterWindow() const
{
    return repeaterWindow_.data();
}

cuiPlacementHooks indMain::WindowPlacementHooks()
{
    cuiPlacementHooks hooks;
    hooks.find = [this](const std::string& name) -> std::optional<cuiWindowPlacement> {
        const cmcFormPosition* stored = Env().FindFormPosition(name);
        if (!stored)
            return std::nullopt;
        // Only the Maximised state maps to maximised; any other stored state shows the window
        // normally.
        return cuiWindowPlacement{stored->left, stored->top, stored->width, stored->height,
                                  stored->windowState == cmcFormPosition::Maximised};
    };
    hooks.store = [this](const std::string& name, const cuiWindowPlacement& p) {
        (void)Env().StoreFormPosition(name, p.left, p.top, p.width, p.height, -1, -1, -1, -1,
                                      p.maximised ? cmcFormPosition::Maximised : cmcFormPosition::Normal, 0);
    };
    return hooks;
}
