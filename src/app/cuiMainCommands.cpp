// cuiMain: the commands of menu items, tool buttons and tree nodes (the cells' logics hand
// them over through the cell host), and the state those cells show (check marks, captions).
#include "app/cuiMain.h"

#include "app/cuiLinkOptionDialogs.h"
#include "app/cuiMainForm.h"
#include "app/iuiCloneCommands.h"
#include "base/cmcEvMan.h"
#include "cells/clLogic.h"
#include "ui/cuiMenu.h"
#include "ui/cuiSheet.h"
#include "ui/cuiToolBar.h"

#include <QTimer>

namespace {
// Dispatch helper: true when a logic number equals the index of the named logic.
constexpr bool is(int logic, clLogic name) { return logic == clIndex(name); }
} // namespace

// What arg means depends on the command: a list number, a recent-file index, a font percentage, a
// COM port or a speed flag. A logic matching no branch does nothing.
void cuiMain::RunCommand(int logic, int arg, const std::string& text)
{
    // A model's own handling comes first; the base version at the end of this file declines every
    // command, so the chain below decides.
    if (RunModelCommand(logic, arg, text))
        return;
    // This may be null once the form is gone; the dialogs then get no parent, and Exit does
    // nothing.
    QWidget* owner = form_.data();
    if (is(logic, clLogic::CallSheet))
        ShowSheet(text);
    else if (is(logic, clLogic::CL_Menu_File_New))
        NewFile();
    else if (is(logic, clLogic::CL_Menu_File_Open))
        (void)OpenFile();
    else if (is(logic, clLogic::CL_Menu_File_Save))
        (void)Save();
    else if (is(logic, clLogic::CL_Menu_File_SaveAs))
        (void)SaveAs();
    else if (is(logic, clLogic::CL_Menu_File_Print_Current))
        PrintCurrent();
    else if (is(logic, clLogic::CL_Menu_File_Print_All))
        PrintAll();
    else if (is(logic, clLogic::CL_Menu_File_ExportList))
        ExportList(arg);
    else if (is(logic, clLogic::CL_Menu_File_ImportList))
        ImportList(arg);
    else if (is(logic, clLogic::CL_Menu_File_Compare))
        (void)CompareWithFile();
    else if (is(logic, clLogic::CL_Menu_File_Compare_Clear))
        ClearComparison();
    else if (is(logic, clLogic::CL_Menu_File_Recent)) {
        // arg indexes the recent list, and out-of-range values are ignored; with 4 entries, arg 4
        // opens nothing.
        if (arg >= 0 && arg < env_.recent.Count())
            (void)OpenPath(env_.recent.Entry(arg));
    } else if (is(logic, clLogic::CL_Menu_File_Exit)) {
        // Closing goes through the form's closeEvent, so QueryClose can still keep the window
        // open.
        if (owner)
            owner->close();
    } else if (is(logic, clLogic::CL_Menu_View_FontSize))
        setFontSize(arg);
    else if (is(logic, clLogic::CL_Menu_View_ToolBar))
        toggleToolBar();
    else if (is(logic, clLogic::CL_Menu_Port_Com)) {
        // Choosing a COM port makes portSelect 0, so MenuState reports no network link, which it
        // does only for 1.
        env_.comPort = arg;
        env_.portSelect = 0;
    } else if (is(logic, clLogic::CL_Menu_Port_Usb))
        (void)ShowComPortDialog(env_, 0, owner);
    else if (is(logic, clLogic::CL_Menu_Port_ComList2))
        (void)ShowComPortDialog(env_, 1, owner);
    else if (is(logic, clLogic::CL_Menu_Port_SpeedHigh))
        env_.highSpeed = arg;
    else if (is(logic, clLogic::CL_Menu_Tcpip_Address))
        (void)ShowIpAddressDialog(env_, owner);
    else if (is(logic, clLogic::CL_Menu_Tcpip_Port))
        (void)ShowTcpPortDialog(env_, owner);
    else if (is(logic, clLogic::CL_Menu_Clone_Read))
        CloneRead();
    else if (is(logic, clLogic::CL_Menu_Clone_Write))
        CloneWrite();
    else if (is(logic, clLogic::CL_Menu_Clone_Info))
        clone_->ShowCloneInfo();
    else if (is(logic, clLogic::CL_Menu_Clone_Info_Dummy))
        clone_->ShowSampleCloneInfo();
    else if (is(logic, clLogic::CL_Menu_Clone_LanuSetting))
        clone_->ShowAccessorySettings();
    else if (is(logic, clLogic::CL_Menu_Lang))
        OpenLanguageWindow();
    else if (is(logic, clLogic::CL_Menu_View_Ad))
        adjustWindow_ = true; // the model main object opens or closes the window (event 47)
    else if (is(logic, clLogic::CL_PMenu_Undo) || is(logic, clLogic::CL_PMenu_Redo))
        StepHistory(is(logic, clLogic::CL_PMenu_Redo));
}

// Nothing is refreshed when the history is already at its end, or when the form is gone.
void cuiMain::StepHistory(bool redo)
{
    // An open edit is committed first, so that it is the step undone.
    cmcEvents().Send(cmcEvCode::CommitEdits);
    const bool changed = redo ? document_.Redo() : document_.Undo();
    // The views are rebuilt on a zero-delay timer, after the current command has returned, not
    // while its caller is still running.
    if (changed && !form_.isNull())
        QTimer::singleShot(0, form_.data(), [this] { refreshAfterHistoryStep(); });
}

// Record counts, bank names and every value may differ now: the sheet is built again at the
// same place, the tree's bank branch follows the image, the other windows redraw.
void cuiMain::refreshAfterHistoryStep()
{
    // The page reference is copied first, so the same page can be reopened whatever CloseSheet
    // does to sheetReference_.
    const std::string reference = sheetReference_;
    CloseSheet();
    // The tree is rebuilt before the page reopens; with no page open, only the tree and redraws
    // follow.
    cmcEvents().Send(cmcEvCode::UpdateTree);
    if (!reference.empty())
        ShowSheet(reference);
    cmcEvents().Send(cmcEvCode::RedrawAll);
    // The command state (check marks, captions) is asked for again, as the undo may have changed
    // it.
    cmcEvents().Send(cmcEvCode::RefreshCommands);
    AfterEventRun();
}

void cuiMain::setFontSize(int percent)
{
    // The percentage is stored before the sheet closes, so the reopened sheet uses the new size.
    env_.fontSizePercentage = percent;
    fontChanged_ = true;
    CloseSheet(); // the periodic handler shows it again in the new size
    cmcEvents().Send(cmcEvCode::RebuildAdjustSheet);
}

void cuiMain::toggleToolBar()
{
    // Any nonzero value counts as shown and is stored back as 0 or 1; a stored 2 becomes 0.
    env_.toolBarVisible = env_.toolBarVisible != 0 ? 0 : 1;
    if (!form_.isNull())
        form_->ShowToolBar(env_.toolBarVisible != 0);
}

// This is a snapshot for the cells. Printing the current page needs an open sheet that can print,
// and the menu fields keep their defaults when there is no menu.
CellMenuState cuiMain::MenuState() const
{
    CellMenuState state;
    state.zoomPercent = env_.fontSizePercentage;
    state.toolBarShown = env_.toolBarVisible != 0;
    state.networkLink = env_.portSelect == 1;
    state.comPort = env_.comPort;
    state.comSpeedHigh = env_.highSpeed;
    state.adjustView = adjustWindow_;
    state.modelVariant = env_.modelType;
    state.verifyWrite = env_.VerifyWriteOn();
    state.logExchanges = env_.logExchanges != 0;
    state.canPrintCurrent = !sheet_.isNull() && sheet_->CanPrint();
    state.comparing = Comparing();
    if (menu_) {
        state.mainMenu = menu_->Identity();
        state.editMenuEmpty = menu_->IsEmptyAt(clIndex(clLogic::CL_Menu_Edit_Top));
    }
    return state;
}

std::optional<std::string> cuiMain::RecentEntry(int n)
{
    // Returns nullopt for an index outside the recent list; otherwise the entry's display name is
    // built with the dialog folder.
    if (n < 0 || n >= env_.recent.Count())
        return std::nullopt;
    return env_.recent.DisplayName(n, dialogFolder_);
}

// This base version declines everything, so RunCommand handles every logic itself.
bool cuiMain::RunModelCommand(int, int, const std::string&) { return false; }

void cuiMain::CloneRead()
{
    // A read replaces the image, so unsaved changes are offered for saving first. Yes and No both
    // go on; only Cancel stops. Writing replaces nothing and asks nothing.
    if (ConfirmSave(false) != Confirm::Cancel)
        clone_->ReadRadio();
}

void cuiMain::CloneWrite() { clone_->WriteRadio(); }
