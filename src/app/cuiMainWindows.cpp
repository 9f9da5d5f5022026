// cuiMain: the small windows the main window opens: About, the language window and the
// clone information window.
#include "app/cuiMain.h"

#include "app/cuiMainForm.h"
#include "app/iuiMainCellHost.h"
#include "base/cmcGTex.h"
#include "base/cmcTextTables.h"
#include "ui/cuiAbout.h"
#include "ui/cuiInformation.h"
#include "ui/cuiLanguage.h"

void cuiMain::ShowAbout()
{
    cuiAbout::ShowModal(form_.data(), [this](char key) { AboutKeyPress(key); });
}

void cuiMain::OpenLanguageWindow()
{
    (void)cuiLanguage::Open(form_.data(), MainText().GetText("GI_Sys_AppTitle"), *host_, MainText(),
                            "GI_Sheet_LanguageSel", &treeImages_, [this] { ChangeLanguage(); });
}

void cuiMain::ShowCloneInfo(const indCloneInfo& info)
{
    shownInfo_ = info;
    host_->SetCloneInfo(&shownInfo_);
    (void)cuiInformation::Open(form_.data(), MainText().GetText("GI_Sys_AppTitle"), *host_, MainText(),
                               "GI_Sheet_CloneInfo", &treeImages_);
}
