// cuiMain: the file commands. New starts from the default image; Open reads a clone file
// through the model's checks and changes nothing when any of them refuses it; Save and Save
// As prepare, pack and write the working image. Unsaved changes are offered for saving first.
#include "app/cuiMain.h"

#include "app/cuiBusyCursor.h"
#include "app/cuiMainForm.h"
#include "base/cmcEvMan.h"
#include "base/cmcFileDialog.h"
#include "base/cmcGTex.h"
#include "base/cmcMessageBox.h"
#include "base/cmcText.h"
#include "base/cmcTextTables.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {
std::string folderOf(const std::string& path)
{
    return QDir::toNativeSeparators(QFileInfo(QString::fromStdString(path)).absolutePath()).toStdString();
}

bool samePath(const std::string& a, const std::string& b)
{
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

constexpr char cloneFileTypes[] = "GI_Sys_Dialog_FOpen";
} // namespace

void cuiMain::NewFile()
{
    if (ConfirmSave(false) == Confirm::Cancel)
        return;
    document_.New();
    MarkSaved();
    CloseSheet();
    cmcEvents().Post(cmcEvCode::BankNameToCaption, 0, 0);
    afterDocumentReplaced();
}

int cuiMain::OpenFile()
{
    cmcEvents().Send(cmcEvCode::CommitEdits);
    const std::optional<std::string> path =
        cmcFileDialog(cmcFileDialogFor(cloneFileTypes, false, dialogFolder_));
    return path ? OpenPath(*path) : 1;
}

int cuiMain::OpenPath(const std::string& path)
{
    if (ConfirmSave(samePath(path, document_.Path())) == Confirm::Cancel)
        return 1;
    const bool opened = readFile(path);
    afterDocumentReplaced();
    return opened ? 0 : 1;
}

// The clone file's reader shows the message of every refusal; the document changes only
// when all checks passed.
bool cuiMain::readFile(const std::string& path)
{
    cmcIcfResult result = cmcIcfResult::Ok;
    {
        cuiBusyCursor busy;
        result = document_.Open(path);
    }
    if (result != cmcIcfResult::Ok)
        return false;
    dialogFolder_ = folderOf(path);
    env_.currentDirectory = dialogFolder_;
    env_.recent.AddFirst(path);
    MarkSaved();
    CloseSheet();
    cmcEvents().Send(cmcEvCode::UpdateTree);
    return true;
}

int cuiMain::CompareWithFile()
{
    cmcEvents().Send(cmcEvCode::CommitEdits);
    const std::optional<std::string> path = cmcFileDialog(cmcFileDialogFor(cloneFileTypes, false, dialogFolder_));
    return path ? CompareWithPath(*path) : 1;
}

// The same checks and messages as Open, into a scratch document: the program's stays as it is.
bool cuiMain::readFileBeside(const std::string& path, indDocument& scratch)
{
    scratch.CopyFrom(document_);
    if (scratch.Open(path) != cmcIcfResult::Ok)
        return false;
    dialogFolder_ = folderOf(path);
    env_.currentDirectory = dialogFolder_;
    return true;
}

// After New, Open and a read: the adjustment branches go, the tree is built again.
void cuiMain::afterDocumentReplaced()
{
    adjustTree_ = false;
    RebuildTree();
    RefreshTitle();
}

int cuiMain::SaveAs()
{
    const std::optional<std::string> path =
        cmcFileDialog(cmcFileDialogFor(cloneFileTypes, true, dialogFolder_, CurrentFileName()));
    return path ? SavePath(*path) : 1;
}

int cuiMain::SavePath(const std::string& path)
{
    cmcEvents().Send(cmcEvCode::CommitEdits);
    cmcIcfResult result = cmcIcfResult::Ok;
    {
        cuiBusyCursor busy;
        result = document_.Save(path);
    }
    if (result != cmcIcfResult::Ok)
        return 1;
    dialogFolder_ = folderOf(path);
    env_.currentDirectory = dialogFolder_;
    env_.recent.AddFirst(path);
    MarkSaved();
    return 0;
}

int cuiMain::Save() { return document_.Path().empty() ? SaveAs() : SavePath(document_.Path()); }

cuiMain::Confirm cuiMain::ConfirmSave(bool sameFile)
{
    cmcEvents().Send(cmcEvCode::CommitEdits);
    if (!IsModified())
        return Confirm::Yes;
    const std::string text = sameFile ? MainText().GetMultiLineText("GI_Mess_Confirm_WriteAnother")
                                      : FormatTextArgs(MainText().GetMultiLineText("GI_Mess_Confirm_WriteFile"),
                                                       {CurrentFileName()});
    switch (cmcMessageBox(text, MainText().GetText("GI_Sys_AppTitle"), cmcMbButtons::YesNoCancel,
                          cmcMbIcon::Exclamation)) {
    case cmcMbResult::Yes: {
        const int saved = sameFile || document_.Path().empty() ? SaveAs() : SavePath(document_.Path());
        return saved == 0 ? Confirm::Yes : Confirm::Cancel;
    }
    case cmcMbResult::No:
        return Confirm::No;
    default:
        return Confirm::Cancel;
    }
}

bool cuiMain::QueryClose()
{
    if (ConfirmSave(false) == Confirm::Cancel)
        return false;
    if (!form_.isNull())
        form_->StorePlacement();
    return true;
}
