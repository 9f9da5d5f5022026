// The main window's help: the help window for the Contents command and the cell help popup
// of the popup menu's help commands and of F1, through the cell host's help access.
#include "app/cuiMain.h"

#include "app/iuiMainCellHost.h"
#include "base/cmcGTex.h"
#include "base/cmcTextTables.h"
#include "platform/cmcScreens.h"
#include "ui/cuiHtmlHelp.h"

#include <QCursor>

std::string cuiMain::HelpFile() const
{
    return Folder() + MainText().GetText("GI_Sys_MyHelpFile");
}

void cuiMain::ShowHelp(const std::string& page)
{
    const std::string file = HelpFile();
    (void)Host().HtmlHelp().ShowHelpTopic(page.empty() ? file : file + "::/" + page);
}

void cuiMain::ShowHelpPopup(int topic)
{
    (void)Host().HtmlHelp().ShowHelpPopup(HelpFile(), topic, QCursor::pos(), cmcMainWindowWorkArea());
}
