/*
 * Forwards the cell host's questions and commands to the main window. It keeps locally only the
 * maker mode, clone information record and adjustment access that the main window sets on it. Help
 * opens in a window built on the main text table. A help key is bound to the popup menu's help
 * logic index.
 */
#include "app/iuiMainCellHost.h"

#include "app/cuiMain.h"
#include "base/cmcTextTables.h"
#include "cells/clLogic.h"
#include "ui/cuiHelpKey.h"
#include "ui/cuiHtmlHelp.h"

// The base is given the document and the font size percentage read from the environment at
// construction.
iuiMainCellHost::iuiMainCellHost(cuiMain& main)
    : cuiCellHost(main.Document(), main.Env().fontSizePercentage), main_(main),
      help_(std::make_unique<cuiHtmlHelp>(MainText())),
      helpKey_(std::make_unique<cuiHelpKey>(*this, clIndex(clLogic::CL_PMenu_Help)))
{
}

iuiMainCellHost::~iuiMainCellHost() = default;

bool iuiMainCellHost::MakerMode() const { return makerMode_; }

const indCloneInfo* iuiMainCellHost::CloneInfo() const { return cloneInfo_; }

void iuiMainCellHost::AfterEventRun() { main_.AfterEventRun(); }

void iuiMainCellHost::RunCommand(int logic, int arg, const std::string& text) { main_.RunCommand(logic, arg, text); }

CellMenuState iuiMainCellHost::MenuState() const { return main_.MenuState(); }

std::optional<std::string> iuiMainCellHost::RecentEntry(int n) const { return main_.RecentEntry(n); }

// The language is read and written directly in the environment, so a change is visible to every
// other reader of Env().language.
int iuiMainCellHost::Language() const { return main_.Env().language; }

void iuiMainCellHost::SetLanguage(int language) { main_.Env().language = language; }

void iuiMainCellHost::OpenRepeaterWindow(const cmcCellCapsule& opener) { main_.OpenRepeaterWindow(opener); }

void iuiMainCellHost::OpenHelp(const std::string& topic) { main_.ShowHelp(topic); }

void iuiMainCellHost::OpenHelpPopup(int topic) { main_.ShowHelpPopup(topic); }
