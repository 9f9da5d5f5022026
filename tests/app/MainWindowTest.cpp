// The main window driven as a dealer drives it: pages from the tree, an edit and the modified
// state, Save As against the command-line tool's result, refused files, the save prompts,
// Exit, recent files, the font size, the maker word, and the clone commands against the
// in-process radio simulator on virtual time.
// The cells' headers come before Qt's: Qt defines "slots" as a macro.
#include "cells/clLogic.h"
#include "cells/cmcCellParser.h"
#include "cells/clPopupMenu.h"
#include "cells/ctCategory.h"
#include "cells/datCh.h"
#include "cells/datCounts.h"
#include "cells/datRecordKind.h"
#include "cells/indDocument.h"
#include "support/ChildProgram.h"
#include "support/ShippedTexts.h"

#include "MainWindowCloneBed.h"
#include "MainWindowTestBed.h"

#include "app/cuiMainForm.h"
#include "app/indMain.h"
#include "app/iuiAccessoryDialog.h"
#include "app/iuiCloneCommands.h"
#include "app/iuiMainCellHost.h"
#include "base/cmcEvMan.h"
#include "base/cmcFileDialog.h"
#include "base/cmcGTex.h"
#include "base/cmcManualTimers.h"
#include "base/cmcMemorySettingsStore.h"
#include "base/cmcScriptedResponder.h"
#include "base/cmcText.h"
#include "base/cmcTextTables.h"
#include "image/cmcIcfFile.h"
#include "link/cmcMemoryLink.h"
#include "link/indWriteImage.h"
#include "platform/cmcQtLinkFactory.h"
#include "platform/cmcQtTimers.h"
#include "radiosim/RadioSim.h"
#include "radiosim/RadioSimMemoryPort.h"
#include "ui/cuiGrid.h"
#include "ui/cuiLanguage.h"
#include "ui/cuiMenu.h"
#include "ui/cuiSheet.h"
#include "ui/iuiRptSetWin.h"
#include "ui/iuiSh_Mch.h"
#include "ui/iuiTree.h"
#include "ui/cuiCellEditor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Reference of the common settings page. Most tests show it to reach the time-out timer cell. The
// bracketed prefix is part of the reference, as the CurrentReference check below shows.
constexpr char commonPage[] = "[St_Common]GI_Sheet_Common";

// Reads the whole file in binary, so clone files compare byte for byte. A file that cannot be
// opened gives an empty string.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the built command-line tool through the shell, with its output thrown away, so only the
// exit status counts. std::system returns 0 only when the tool exits with 0. Arguments travel as
// one string, so callers wrap paths in single quotes themselves.
int runCli(const std::string& arguments)
{
    const std::string command = ShippedTexts::ProgramFolder() + "torvane-cli " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()); // NOLINT: a test runs the built tool
}

TEST_F(MainWindowTest, TheWindowHasItsMenusToolBarTreeAndStatusBar)
{
    // The untitled caption joins "Untitled" with the title text of the loaded overlay, so the
    // check follows whichever texts are shipped.
    EXPECT_EQ(title(), "Untitled - " + MainText().GetText("GI_Sys_AppTitle"));
    ASSERT_NE(model->Menu(), nullptr);
    EXPECT_NE(model->Menu()->FindItemByLogic(clIndex(clLogic::CL_Menu_File_Open)), nullptr);
    EXPECT_TRUE(form->ToolBarShown());
    // The first top-level node must end with the model-tree entry. The check is endsWith rather
    // than equality, so other text may come before the entry.
    QTreeWidget* tree = model->Tree()->View();
    ASSERT_NE(tree->topLevelItem(0), nullptr);
    EXPECT_TRUE(tree->topLevelItem(0)->text(0).endsWith(
        QString::fromStdString(MainText().GetEntry("GI_AppInd_ModelTree", 0))));
    // The memory-channel node holds the bank branch.
    EXPECT_NE(model->Tree()->FindBankNode(0), nullptr);
    EXPECT_NE(model->SegmentCharacters(), nullptr) << "the segment-character table is loaded";

    // Choosing a page's node shows the page.
    QTreeWidgetItem* node = model->Tree()->FindNodeByReference(commonPage);
    ASSERT_NE(node, nullptr);
    // Setting the current item is the path a click on the node takes. settle then advances virtual
    // time so the page is built before it is checked.
    tree->setCurrentItem(node);
    settle();
    ASSERT_NE(model->CurrentSheet(), nullptr);
    EXPECT_EQ(model->CurrentReference(), commonPage);
    EXPECT_TRUE(boxes.Boxes().empty());

    // Cells set the status text and its colours through event 4.
    cmcEvents().Send(cmcEvCode::StatusText, 0x0000FF, 0xFFFFFF, "Checked");
    // The first number sent is the text colour and the second the background. Both come back as
    // optionals carrying those values.
    EXPECT_EQ(model->StatusText(), "Checked");
    EXPECT_EQ(model->StatusTextColour(), std::optional<std::uint32_t>(0x0000FF));
    EXPECT_EQ(model->StatusBackground(), std::optional<std::uint32_t>(0xFFFFFF));
}

TEST_F(MainWindowTest, AnEditMarksTheDocumentAndSaveAsWritesWhatTheToolMakes)
{
    model->ShowSheet(commonPage);
    EXPECT_FALSE(model->IsModified());
    // type, from the test bed, enters "60" into the time-out timer cell. That first edit sets both
    // the document's and the window's modified state.
    type(clIndex(clLogic::CL_Comm_Tot_Timer), "60");
    EXPECT_TRUE(model->IsModified());
    EXPECT_TRUE(form->isWindowModified());

    // Each Queue gives the answer to the next file dialog, and Requests records every dialog that
    // was asked for, in order.
    files.Queue(path("edited.icf"));
    // Save on an untitled document goes through the Save As dialog, which offers "Untitled" as the
    // file name.
    model->RunCommand(clIndex(clLogic::CL_Menu_File_Save), 0, {});
    ASSERT_EQ(files.Requests().size(), 1u) << "an untitled document is saved through Save As";
    EXPECT_TRUE(files.Requests()[0].save);
    EXPECT_EQ(files.Requests()[0].fileName, "Untitled");
    EXPECT_FALSE(model->IsModified());
    EXPECT_FALSE(form->isWindowModified());
    // After saving, the caption shows the chosen file name in place of "Untitled".
    EXPECT_EQ(title(), "edited.icf - " + MainText().GetText("GI_Sys_AppTitle"));

    // The same edit made with the command-line tool: a new file, then the timer set to 60 into a
    // separate output. The window's file must match it byte for byte.
    ASSERT_EQ(runCli("new '" + path("new.icf") + "'"), 0);
    ASSERT_EQ(runCli("set '" + path("new.icf") + "' CL_Comm_Tot_Timer=60 -o '" + path("tool.icf") + "'"), 0);
    EXPECT_EQ(readAll(path("edited.icf")), readAll(path("tool.icf")));
    // The saved path becomes recent entry 0.
    EXPECT_EQ(env.recent.Entry(0), path("edited.icf"));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(MainWindowTest, AFileThatFailsTheImageCheckIsRefusedAndNothingChanges)
{
    // A clone file of this model whose image does not carry the model's layout word.
    indDocument source;
    // Starts from the shipped initial file, so every other part of the image is as the program
    // expects.
    ASSERT_EQ(source.LoadInitialFile(ShippedTexts::ProgramFolder() + "RB8826T_Initial.icf"), cmcIcfResult::Ok);
    // This single byte is the only change from the initial image. The refusal therefore comes from
    // the image check, not from the header fields set just below.
    source.Working().SetByte(0x0180, 0x12);
    cmcIcfFile file;
    file.SetImage(source.Working());
    file.SetModelWords(indModelWord1, indModelWord2);
    file.SetMapRev(1);
    // Written through the same clone-file writer the program uses, so only the image content
    // differs from a good file.
    ASSERT_EQ(file.WriteCloneFile(path("bad.icf"), indAddressRanges(2)), cmcIcfResult::Ok);

    model->ShowSheet(commonPage);
    // The edit makes the open ask about saving first, and it gives the test state that must
    // survive the refused open.
    type(clIndex(clLogic::CL_Comm_Tot_Timer), "60");
    // A copy of the edited image, to prove that the refused open changes no byte.
    cmcEeprom before;
    before.CopyFrom(model->Document().Working());
    // Answers are used in the order the boxes appear: No answers the save question, and the error
    // box that follows needs no queued answer.
    boxes.Queue(cmcMbResult::No); // do not save the changes first
    // OpenPath returns 1 for the refused file; the successful open in the next test returns 0.
    EXPECT_EQ(model->OpenPath(path("bad.icf")), 1);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_NE(lastBox().text.find(MainText().GetMultiLineText("GI_Mess_FileErr_Data")), std::string::npos)
        << lastBox().text;
    // The document keeps the edit, stays untitled and modified, and the refused path never enters
    // the recent list.
    EXPECT_FALSE(model->Document().Working().Differs(before));
    EXPECT_TRUE(model->Document().Path().empty());
    EXPECT_TRUE(model->IsModified());
    EXPECT_EQ(env.recent.Count(), 0);
}

TEST_F(MainWindowTest, OpeningTheOpenFileWhileModifiedAsksAndYesGoesThroughSaveAs)
{
    files.Queue(path("first.icf"));
    // Saving first gives the document a name, so the test shows that Yes still goes through Save
    // As. SaveAs returns 0 when the file is written.
    ASSERT_EQ(model->SaveAs(), 0);
    model->ShowSheet(commonPage);
    type(clIndex(clLogic::CL_Comm_Tot_Timer), "60");

    // Yes answers the save question. second.icf answers the Save As dialog that Yes opens.
    boxes.Queue(cmcMbResult::Yes);
    files.Queue(path("second.icf"));
    // Opening the file that is already open still asks, because the document is modified.
    EXPECT_EQ(model->OpenPath(path("first.icf")), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, MainText().GetMultiLineText("GI_Mess_Confirm_WriteAnother"));
    EXPECT_EQ(boxes.Boxes()[0].buttons, cmcMbButtons::YesNoCancel);
    ASSERT_EQ(files.Requests().size(), 2u) << "Yes saves through Save As even though the file has a name";
    EXPECT_TRUE(files.Requests()[1].save);
    // The edit went to the second file; the first is open again, unedited.
    EXPECT_EQ(model->Document().Path(), path("first.icf"));
    EXPECT_FALSE(model->IsModified());
    // The edit lives only in second.icf. first.icf was read back from disk unedited, so the two
    // files differ.
    EXPECT_NE(readAll(path("first.icf")), readAll(path("second.icf")));
}

TEST_F(MainWindowTest, ExitWhileModifiedWithCancelKeepsTheWindowAndThePlacement)
{
    model->ShowSheet(commonPage);
    type(clIndex(clLogic::CL_Comm_Tot_Timer), "60");
    // A value the window never sets, so the check below shows the placement was not stored.
    env.windowLeft = -999;
    // Cancel at the save question makes close return false, and the window stays up.
    boxes.Queue(cmcMbResult::Cancel);
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(env.windowLeft, -999) << "the placement is stored only when the window closes";
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // The question's argument is the document name, here "Untitled".
    EXPECT_EQ(boxes.Boxes()[0].text,
              FormatTextArgs(MainText().GetMultiLineText("GI_Mess_Confirm_WriteFile"), {"Untitled"}));

    // No closes without saving. Only now is the placement stored, replacing the value set above.
    boxes.Queue(cmcMbResult::No);
    EXPECT_TRUE(form->close());
    EXPECT_NE(env.windowLeft, -999);
}

TEST_F(MainWindowTest, RecentEntriesOpenAndShowShortCaptions)
{
    // Two Save As calls make two recent entries, and the later one, b.icf, becomes entry 0.
    for (const char* name : {"a.icf", "b.icf"}) {
        files.Queue(path(name));
        ASSERT_EQ(model->SaveAs(), 0);
    }
    // Entry 0 is the newest; in the dialog folder only the file name shows, with its access key.
    ASSERT_EQ(model->RecentEntry(0), std::optional<std::string>("b.icf"));
    ASSERT_EQ(model->RecentEntry(1), std::optional<std::string>("a.icf"));
    // An index past the last entry gives nullopt, not an empty name.
    EXPECT_EQ(model->RecentEntry(2), std::nullopt);
    // RefreshMenus rebuilds the recent-file items, so the caption reflects the list.
    cmcEvents().Send(cmcEvCode::RefreshMenus);
    QAction* first = model->Menu()->FindItemByLogic(clIndex(clLogic::CL_Menu_File_Recent));
    ASSERT_NE(first, nullptr);
    // Captions number from 1 with an access key, while entries index from 0: entry 0 shows as
    // "&1".
    EXPECT_EQ(first->text(), "&1 b.icf");

    // The second argument picks the entry. Entry 1 opens a.icf, which then moves to the front of
    // the list.
    model->RunCommand(clIndex(clLogic::CL_Menu_File_Recent), 1, {});
    EXPECT_EQ(model->Document().Path(), path("a.icf"));
    EXPECT_EQ(env.recent.Entry(0), path("a.icf"));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(MainWindowTest, AFontSizeChangeReopensThePageAtTheSameCell)
{
    // The page is chosen through the tree, so settle lets the periodic handler show it.
    model->Tree()->View()->setCurrentItem(model->Tree()->FindNodeByReference(commonPage));
    settle();
    cuiSheet* sheet = model->CurrentSheet();
    ASSERT_TRUE(sheet->JumpToCell(nullCategory, clIndex(clLogic::CL_Comm_Tot_Timer), 0));
    const int col = sheet->CurrentCol();
    const int row = sheet->CurrentRow();
    // A row above 0 makes sure a restore to this cell can be told apart from a reset to the top of
    // the page.
    ASSERT_GT(row, 0);

    // The number argument is the font size in percent. The command stores 125 in the environment
    // and closes the page at once.
    model->RunCommand(clIndex(clLogic::CL_Menu_View_FontSize), 125, {});
    EXPECT_EQ(model->CurrentSheet(), nullptr) << "closed; the periodic handler shows it again";
    EXPECT_EQ(env.fontSizePercentage, 125);
    // settle lets the periodic handler rebuild the page at the new size, with the cursor back on
    // the same column and row.
    settle();
    ASSERT_NE(model->CurrentSheet(), nullptr);
    EXPECT_EQ(model->CurrentReference(), commonPage);
    EXPECT_EQ(model->CurrentSheet()->CurrentCol(), col);
    EXPECT_EQ(model->CurrentSheet()->CurrentRow(), row);
    EXPECT_EQ(model->MenuState().zoomPercent, 125);
}

TEST_F(MainWindowTest, APageTheOverlayLacksIsReportedOnceAndTheProgramGoesOn)
{
    model->ShowSheet("GI_Sheet_NoSuchPage");
    // Asking twice for the same missing page gives one message only.
    model->ShowSheet("GI_Sheet_NoSuchPage");
    EXPECT_EQ(model->CurrentSheet(), nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, MainText().GetMultiLineText("GI_AppMess_PageUnavailable"));
    // A known page still opens after the report.
    model->ShowSheet(commonPage);
    EXPECT_NE(model->CurrentSheet(), nullptr);
}

TEST_F(MainWindowTest, TheMakerWordRestartsOnAWrongLetterAndCancelAtTheCautionStartsOver)
{
    // The X breaks the word and the count restarts. "taro" alone never completes it, so no caution
    // box appears.
    for (char c : std::string("minXtaro"))
        model->MakerKeyTyped(c);
    EXPECT_FALSE(model->MakerMode());
    EXPECT_TRUE(boxes.Boxes().empty());
    // After "m", a second m counts as the start of a new try. "mintar" then gives 6 letters typed.
    for (char c : std::string("mmintar")) // a wrong letter equal to the first counts as the first
        model->MakerKeyTyped(c);
    EXPECT_EQ(model->MakerCharsTyped(), 6);

    // The final 'o' completes the word and raises the caution box. Cancel there resets the count
    // to 0 and keeps maker mode off.
    boxes.Queue(cmcMbResult::Cancel);
    model->MakerKeyTyped('o');
    EXPECT_FALSE(model->MakerMode());
    EXPECT_EQ(model->MakerCharsTyped(), 0);
    EXPECT_EQ(form->ModelPanel(), nullptr);

    // Upper-case letters still match the word. With nothing queued, the caution box shows and
    // maker mode is entered.
    for (char c : std::string("MINTARO"))
        model->MakerKeyTyped(c);
    EXPECT_TRUE(model->MakerMode());
    // The model panel exists only in maker mode and carries the maker status text.
    ASSERT_NE(form->ModelPanel(), nullptr);
    EXPECT_EQ(form->ModelPanel()->text().toStdString(), MainText().GetText("GI_StatusPanel_Maker"));
    EXPECT_EQ(boxes.Boxes().back().text, MainText().GetMultiLineText("GI_Mess_Maker_Caution"));
}

TEST_F(MainWindowTest, TheRepeaterWindowOpensFromItsPageAndLoadAndSaveRoundTripItsFile)
{
    model->ShowSheet("GI_Sheet_Rpt");
    cuiSheet* page = model->CurrentSheet();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->JumpToCell(nullCategory, clIndex(clLogic::CL_Rpt_SetWin), 0));
    // Enter on the setting-window cell of the repeater page opens the repeater window.
    page->DoCellAction(page->CurrentCol(), page->CurrentRow(), cmcKey::Enter);
    iuiRptSetWin* window = model->RepeaterWindow();
    ASSERT_NE(window, nullptr);
    // Repeater count of site 0 before any change. Later counts are compared against it.
    const int repeaters = datRepeaterCount(model->Document().Working(), 0);

    // A repeater typed on the window's new-entry row, saved to a repeater data file.
    iuiSh_Mch& sheet = window->Sheet();
    // The last row is the new-entry row. A digit in column 1 opens the editor, and committing
    // 150.5 adds one repeater.
    const int row = sheet.RowCount() - 1;
    sheet.MoveTo(1, row);
    sheet.DoCellAction(1, row, '1');
    ASSERT_TRUE(sheet.EditorShown());
    sheet.Editor()->setText("150.5");
    sheet.CommitEditor();
    settle();
    ASSERT_EQ(datRepeaterCount(model->Document().Working(), 0), repeaters + 1);
    // Rows with the new repeater, kept to show that Load later restores the same list.
    const int rowsWithIt = sheet.RowCount();
    // Save asks for a file through the scripted chooser and writes the repeater data there.
    files.Queue(path("site.icf"));
    QTest::mouseClick(&window->SaveButton(), Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(QString::fromStdString(path("site.icf"))));

    // Cancel with OK at the question restores the site; Load brings the saved repeater back.
    boxes.Queue(cmcMbResult::Ok);
    // Cancel asks a question, answered with the queued Ok. The window closes and the count returns
    // to its value before the window opened.
    QTest::mouseClick(&window->CancelButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(model->RepeaterWindow(), nullptr);
    EXPECT_EQ(datRepeaterCount(model->Document().Working(), 0), repeaters);
    // The page is fetched again after the window closes. Its cursor is still on the setting-window
    // cell, so Enter opens a fresh window.
    page = model->CurrentSheet();
    page->DoCellAction(page->CurrentCol(), page->CurrentRow(), cmcKey::Enter);
    window = model->RepeaterWindow();
    ASSERT_NE(window, nullptr);
    files.Queue(path("site.icf"));
    // Load reads site.icf through the chooser and adds the saved repeater back, which marks the
    // document modified.
    QTest::mouseClick(&window->LoadButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(datRepeaterCount(model->Document().Working(), 0), repeaters + 1);
    EXPECT_EQ(window->Sheet().RowCount(), rowsWithIt) << "the window's list follows the loaded count";
    EXPECT_TRUE(model->IsModified());
    // OK closes the window and keeps what Load brought in.
    QTest::mouseClick(&window->OkButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(datRepeaterCount(model->Document().Working(), 0), repeaters + 1) << "OK keeps the loaded site";
}

TEST_F(MainWindowTest, TheChannelBankGrowsAndShrinksWithItsChannels)
{
    model->ShowSheet("[St_ChBank]GI_Sheet_Mch_Conv_Lmr_VADOR_Rep,Bank 0");
    cuiSheet* sheet = model->CurrentSheet();
    ASSERT_NE(sheet, nullptr);
    // Row count of the empty bank, which already has a blank row for new channels.
    const int rows = sheet->RowCount();
    // A channel typed on the empty bank's row (the digit adds it and opens the editor), then
    // one more inserted as the popup menu's Insert does.
    ASSERT_TRUE(sheet->JumpToCell(static_cast<int>(ctCategory::CT_Mch), clIndex(clLogic::CL_Mch_FreqR), 0));
    // A digit on the blank row adds a channel and opens the editor. The commit then sets its
    // receive frequency.
    sheet->DoCellAction(sheet->CurrentCol(), sheet->CurrentRow(), '4');
    ASSERT_TRUE(sheet->EditorShown());
    sheet->Editor()->setText("440.1");
    sheet->CommitEditor();
    settle();
    EXPECT_EQ(datChannelCount(model->Document().Working(), 0), 1);
    EXPECT_EQ(sheet->RowCount(), rows + 1) << "the channel and the blank row below it";
    // Sends the event the popup menu's Insert sends, which adds a channel and a row.
    cmcEvents().Send(cmcEvCode::InsertChannel, 0, 0);
    settle();
    EXPECT_EQ(datChannelCount(model->Document().Working(), 0), 2);
    EXPECT_EQ(sheet->RowCount(), rows + 2) << "one row more for the inserted channel";
    // The delete event removes one channel's row again.
    cmcEvents().Send(cmcEvCode::DeleteChannel, 0, 0);
    settle();
    EXPECT_EQ(sheet->RowCount(), rows + 1);
    // Built again, the page has the same rows as the page that grew.
    model->CloseSheet();
    // Built from the document once more, the page must have the same rows as the page that grew in
    // place.
    model->ShowSheet("[St_ChBank]GI_Sheet_Mch_Conv_Lmr_VADOR_Rep,Bank 0");
    EXPECT_EQ(model->CurrentSheet()->RowCount(), rows + 1);
}

// A data folder with the shipped files and a second language: the English overlay with its
// own title and File menu caption.
class TwoLanguageFolder {
public:
    TwoLanguageFolder()
    {
        const QString from = QString::fromStdString(ShippedTexts::ProgramFolder());
        // Copies the shipped overlays, the initial file and the glyph file into a temporary
        // folder, so the window can start from that folder.
        for (const char* name : {"RB8826E.OVL", "RB8826H.OVL", "RB8826T_Initial.icf", "RadioGlyphs.txt"})
            QFile::copy(from + name, dir_.filePath(name));
        // The English overlay is copied with two changed entries, the title and the File caption,
        // so a test can tell which overlay is loaded.
        QFile english(from + "RB8826E.OVL");
        english.open(QIODevice::ReadOnly);
        QString second = QString::fromUtf8(english.readAll());
        // Each replacement matches exact text, newline included. If the text is not found, the
        // copy stays equal to English, and the caption checks below fail.
        second.replace("#GI_Sys_AppTitle\nTorvane (NXDN)", "#GI_Sys_AppTitle\nTorvane (NXDN) second");
        second.replace("+&File\n", "+&Second file\n");
        QFile out(dir_.filePath("RB8826X.OVL"));
        out.open(QIODevice::WriteOnly);
        out.write(second.toUtf8());
        // This file is the language list: one tab-separated name and overlay per line. English is
        // index 0 and Second is index 1, the indices SetLanguage takes below.
        QFile list(dir_.filePath("RB8826T.OVL"));
        list.open(QIODevice::WriteOnly);
        list.write("#GI_Sys_Language\nEnglish\tRB8826E.OVL\nSecond\tRB8826X.OVL\n#End_Of_Ovl\n");
    }
    // Ends with a slash so file names can be appended, as with the shipped program folder.
    [[nodiscard]] std::string Path() const { return dir_.path().toStdString() + "/"; }

private:
    // QTemporaryDir deletes the folder and its files when it is destroyed.
    QTemporaryDir dir_;
};

class LanguageSwitchTest : public MainWindowTest {
protected:
    // The test bed is built on the two-language folder in place of the shipped one.
    LanguageSwitchTest() : MainWindowTest(folder().Path()) {}
    static TwoLanguageFolder& folder()
    {
        // A function-local static: the folder is built once on first use and shared by every test
        // of this fixture until the program ends.
        static TwoLanguageFolder shared;
        return shared;
    }
    cuiLanguage* openLanguageWindow()
    {
        // Runs the language command, then looks for a visible language window among the top-level
        // widgets. Returns null if none is shown.
        model->RunCommand(clIndex(clLogic::CL_Menu_Lang), 0, {});
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<cuiLanguage*>(widget); window && window->isVisible())
                return window;
        return nullptr;
    }
    // The first action of the menu bar is taken as the File menu, whose caption the second overlay
    // changes.
    QString fileMenuCaption() const { return form->menuBar()->actions().value(0)->text(); }
};

TEST_F(LanguageSwitchTest, OkSwitchesMenuTreeAndTitleAndCancelRestoresTheSetting)
{
    model->ShowSheet(commonPage);
    const std::string english = MainText().GetText("GI_Sys_AppTitle");
    cuiLanguage* window = openLanguageWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(form->isEnabled()) << "the language window disables the main window";
    // Stores index 1, the second entry, without clicking in the window's list.
    model->Host().SetLanguage(1); // what choosing the second entry in the window's list stores
    // OK reloads the texts: the title and menu change, the shown sheet closes, and the tree is
    // rebuilt under the new texts.
    QTest::mouseClick(&window->OkButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(MainText().GetText("GI_Sys_AppTitle"), english + " second");
    EXPECT_EQ(title(), "Untitled - " + english + " second");
    EXPECT_EQ(fileMenuCaption(), "&Second file");
    EXPECT_EQ(model->CurrentSheet(), nullptr) << "the sheet closed with the old texts";
    EXPECT_NE(model->Tree()->FindNodeByReference(commonPage), nullptr) << "the tree is built again";
    EXPECT_TRUE(form->isEnabled());

    window = openLanguageWindow();
    ASSERT_NE(window, nullptr);
    model->Host().SetLanguage(0);
    // Cancel after storing 0 puts the setting back to 1 and reloads nothing, so the second
    // overlay's title stays.
    QTest::mouseClick(&window->CancelButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(env.language, 1) << "Cancel puts the setting back";
    EXPECT_EQ(MainText().GetText("GI_Sys_AppTitle"), english + " second") << "and reloads nothing";
}

TEST_F(MainWindowTest, FlaggedTreeNodesFollowTheMakerModeAndTheAdjustmentTree)
{
    const auto node = [](const char* text) {
        // Parses tree-node text into a cell object. The parse result is ignored because the texts
        // are fixed here.
        cmcCellObj cell;
        (void)cmcParseCell(cell, text, nullptr, nullptr);
        return cell;
    };
    // The second node differs from the first only by Flag4, and the third differs from the second
    // only by its image index.
    const cmcCellObj plain = node("{(ImageIndex=2)(%CallSheet:GI_Sheet_A)}");
    const cmcCellObj maker = node("{(ImageIndex=2)(Flag4=1)(%CallSheet:GI_Sheet_B)}");
    const cmcCellObj adjust = node("{(ImageIndex=12)(Flag4=1)(%CallSheet:GI_Sheet_C)}");
    EXPECT_TRUE(model->KeepsTreeNode(plain));
    EXPECT_FALSE(model->KeepsTreeNode(maker));
    EXPECT_FALSE(model->KeepsTreeNode(adjust));
    // Ok answers the caution box that entering maker mode raises.
    boxes.Queue(cmcMbResult::Ok);
    model->EnterMakerMode();
    EXPECT_TRUE(model->KeepsTreeNode(maker));
    EXPECT_FALSE(model->KeepsTreeNode(adjust)) << "adjustment nodes wait for an adjustment read";
}

TEST_F(MainWindowTest, TheShippedGermanChangesMenusTreePagesAndMessagesAndBack)
{
    const auto fileMenu = [this] { return form->menuBar()->actions().value(0)->text().toStdString(); };
    // Shows the common page, moves to the timer cell, and returns the text drawn in column 0 of
    // its row, which is the cell's label.
    const auto timeOutLabel = [this] {
        model->ShowSheet(commonPage);
        cuiSheet* sheet = model->CurrentSheet();
        EXPECT_TRUE(sheet->JumpToCell(nullCategory, clIndex(clLogic::CL_Comm_Tot_Timer), 0));
        return sheet->DrawnText(0, sheet->CurrentRow());
    };
    ASSERT_EQ(fileMenu(), "&File");
    ASSERT_EQ(timeOutLabel(), "Time-out timer (s)");
    // In the shipped folder, index 1 is German. ChangeLanguage applies it without opening the
    // language window.
    model->Host().SetLanguage(1);
    model->ChangeLanguage();
    settle();
    EXPECT_EQ(fileMenu(), "&Datei");
    EXPECT_EQ(model->Tree()->FindNodeByReference(commonPage)->text(0).toStdString(), "Allgemeine Einstellungen");
    EXPECT_EQ(timeOutLabel(), "Zeitbegrenzung (s)");
    type(clIndex(clLogic::CL_Comm_Tot_Timer), "60");
    // An edit followed by a cancelled close brings up the save question. Only its start is
    // compared, since the rest carries the document name.
    boxes.Queue(cmcMbResult::Cancel);
    EXPECT_FALSE(form->close());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text.rfind("Die Daten von", 0), 0u) << boxes.Boxes()[0].text;

    // Index 0 restores English, and the labels and menu read as before.
    model->Host().SetLanguage(0);
    model->ChangeLanguage();
    settle();
    EXPECT_EQ(fileMenu(), "&File");
    EXPECT_EQ(timeOutLabel(), "Time-out timer (s)");
}

TEST_F(MainWindowTest, TheAccessoryDialogGoesWithTheMainWindow)
{
    // The dialog belongs to the main window; the program ending (the window first, then the
    // clone commands) must free it exactly once.
    iuiAccessoryDialog& dialog = model->Clone().AccessoryDialog();
    EXPECT_EQ(dialog.parentWidget(), form.get());
    // The form goes first and the model second, the same order as at program end.
    form.reset();
    model.reset();
}

TEST_F(MainWindowCloneTest, ReadFromTheMenuTakesTheRadiosImageUntitledAndModified)
{
    // Naming the document first shows that the read drops the name.
    files.Queue(path("named.icf"));
    ASSERT_EQ(model->SaveAs(), 0);
    // The read disables the main window until the manager is idle. runUntilIdle advances virtual
    // time in 10 ms steps, for up to 120 seconds.
    model->RunCommand(clIndex(clLogic::CL_Menu_Clone_Read), 0, {});
    EXPECT_FALSE(form->isEnabled()) << "the main window is disabled while memory moves";
    runUntilIdle();
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(boxes.Boxes().empty());
    const cmcEeprom& working = model->Document().Working();
    EXPECT_EQ(std::memcmp(working.Bytes(), radioImage.Bytes(), 0xFF80), 0);
    // The image read from the radio becomes an untitled, modified document.
    EXPECT_TRUE(model->Document().Path().empty());
    EXPECT_TRUE(model->IsModified());
    EXPECT_EQ(title(), "Untitled - " + MainText().GetText("GI_Sys_AppTitle"));
}

TEST_F(MainWindowCloneTest, EveryReadIsArchivedAsReadUnderTheSerialNumberAndNeverReplaced)
{
    // The archive is emptied first, so only this test's two reads are counted.
    const QDir archive(QString::fromStdString(indMain::ArchiveFolder()));
    for (const QString& old : archive.entryList(QDir::Files))
        QFile::remove(archive.filePath(old));
    for (int read = 0; read < 2; ++read) {
        // The first read left the document modified, so the second asks about saving. No skips the
        // save and the read goes on.
        if (read > 0)
            boxes.Queue(cmcMbResult::No); // the first read is not saved
        model->RunCommand(clIndex(clLogic::CL_Menu_Clone_Read), 0, {});
        runUntilIdle();
    }
    ASSERT_EQ(boxes.Boxes().size(), 1u) << "only the question about the first read";
    const QStringList kept = archive.entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(kept.size(), 2) << "two reads, two files";
    // Archived names begin with the radio's serial number text and an underscore.
    const std::optional<std::string> serial = clSerialNumberText(model->Clone().Manager().Info().SerialNumber());
    ASSERT_TRUE(serial.has_value());
    for (const QString& name : kept) {
        EXPECT_TRUE(name.startsWith(QString::fromStdString(*serial + "_"))) << name.toStdString();
        indDocument opened;
        // Each archived file is opened over the initial file, and LastRead must hold the radio's
        // image.
        ASSERT_EQ(opened.LoadInitialFile(ShippedTexts::ProgramFolder() + "RB8826T_Initial.icf"), cmcIcfResult::Ok);
        ASSERT_EQ(opened.Open(archive.filePath(name).toStdString()), cmcIcfResult::Ok);
        EXPECT_EQ(std::memcmp(opened.LastRead().Bytes(), radioImage.Bytes(), 0xFF80), 0);
    }
}

TEST_F(MainWindowCloneTest, WriteFromTheMenuLeavesThePreparedImageInTheRadio)
{
    // A programmed channel of our own, so the write is allowed.
    datCh channel(model->Document().Working());
    // decode loads channel 0's record, Set changes its receive frequency, and encode writes it
    // back. Setting the count to 1 then makes the channel count as programmed.
    channel.decode(datKindChannel, 0);
    channel.Set(datField::ChRxFreq, 440'000'000);
    channel.encode(datKindChannel, 0);
    datSetChannelCount(model->Document().Working(), 0, 1);

    model->RunCommand(clIndex(clLogic::CL_Menu_Clone_Write), 0, {});
    runUntilIdle();
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(lastBox().text, MainText().GetMultiLineText("GI_Mess_CloneWrite_Succeeded"));
    cmcEeprom expected;
    AddressRangeList ranges;
    // The expected image is built by the same preparation the write uses, and compared from offset
    // 0x02A0 up.
    ASSERT_TRUE(indPrepareWriteImage(model->Document(), model->Clone().Manager().Info(), false, expected, ranges));
    EXPECT_EQ(std::memcmp(sim.Memory().Bytes() + 0x02A0, expected.Bytes() + 0x02A0, 0xFF80 - 0x02A0), 0);
}

TEST_F(MainWindowCloneTest, AWriteWithoutProgrammedChannelsIsRefused)
{
    // A new document with zero channels in bank 0 is refused before anything is sent. One message
    // appears.
    model->Document().New();
    datSetChannelCount(model->Document().Working(), 0, 0);
    model->RunCommand(clIndex(clLogic::CL_Menu_Clone_Write), 0, {});
    runUntilIdle();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, MainText().GetMultiLineText("GI_AppMess_CloneErr_NoActualCh"));
}

class SilentRadioTest : public MainWindowCloneTest {
protected:
    SilentRadioTest() : MainWindowCloneTest(silentRadio()) {}
    static RadioSimConfig silentRadio()
    {
        RadioSimConfig config;
        // With this fault set, the simulator never answers.
        config.faults.silent = true;
        return config;
    }
};

TEST_F(SilentRadioTest, AReadFromARadioThatDoesNotAnswerGivesOneMessageAndChangesNothing)
{
    files.Queue(path("kept.icf"));
    ASSERT_EQ(model->SaveAs(), 0);
    cmcEeprom before;
    before.CopyFrom(model->Document().Working());
    model->RunCommand(clIndex(clLogic::CL_Menu_Clone_Read), 0, {});
    runUntilIdle();
    // One message, no byte changed, the name and the unmodified state kept, and the window enabled
    // again.
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_FALSE(model->Document().Working().Differs(before));
    EXPECT_EQ(model->Document().Path(), path("kept.icf"));
    EXPECT_FALSE(model->IsModified());
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(MainWindowCloneTest, InformationFromTheMenuOpensTheInformationWindow)
{
    model->RunCommand(clIndex(clLogic::CL_Menu_Clone_Info), 0, {});
    runUntilIdle();
    EXPECT_TRUE(boxes.Boxes().empty());
    // The information window shows the record the manager read, including the same serial number.
    ASSERT_NE(model->Host().CloneInfo(), nullptr);
    EXPECT_EQ(model->Host().CloneInfo()->SerialNumber(), model->Clone().Manager().Info().SerialNumber());
    EXPECT_FALSE(form->isEnabled()) << "the information window disables the main window while open";
}

} // namespace

namespace {

// The clone commands of the menus against torvane-radiosim on a real TCP connection, on the
// program's own timers and links.
class MainWindowTcpTest : public testing::Test {
protected:
    // The model and form are made in start, once the simulator's address is known.
    MainWindowTcpTest() : previous_(cmcSetEvMan(&events)) {}
    ~MainWindowTcpTest() override
    {
        // Form before model, then the previous event manager is restored.
        form.reset();
        model.reset();
        cmcSetEvMan(previous_);
    }
    void start(const std::string& where)
    {
        env.portSelect = 1;
        env.ipAddress = where.substr(0, where.find(':'));
        env.tcpPort = std::stoi(where.substr(where.find(':') + 1));
        model = std::make_unique<indMain>(env, ShippedTexts::ProgramFolder(), links);
        form = std::make_unique<cuiMainForm>(*model);
        form->show();
    }
    bool finished() const
    {
        // Spins the real event loop until the manager is idle, and returns false after 60 seconds.
        return QTest::qWaitFor([this] { return !model->Clone().Manager().IsBusy(); }, 60000);
    }
    std::string path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }

    ShippedTexts texts;
    // Real Qt timers and links, so waiting happens in wall time, not virtual time.
    cmcQtTimers timers;
    cmcScriptedResponder boxes;
    cmcScriptedFileChooser files;
    cmcEvMan events;
    cmcEvMan* previous_;
    cmcMemorySettingsStore store;
    indEnviron env{"Torvane Main Window TCP Test Mutex", "Software\\Test", store, {0, 0, 1280, 1024}};
    cmcQtLinkFactory links;
    // Declared before model and form, so it is destroyed after them.
    QTemporaryDir dir;
    std::unique_ptr<indMain> model;
    std::unique_ptr<cuiMainForm> form;
};

TEST_F(MainWindowTcpTest, InformationAndReadFromTheMenusOverTcp)
{
    // The radio holds a file with one programmed channel.
    indDocument radio;
    ASSERT_EQ(radio.LoadInitialFile(ShippedTexts::ProgramFolder() + "RB8826T_Initial.icf"), cmcIcfResult::Ok);
    datCh channel(radio.Working());
    channel.decode(datKindChannel, 0);
    channel.Set(datField::ChRxFreq, 151'625'000);
    channel.encode(datKindChannel, 0);
    datSetChannelCount(radio.Working(), 0, 1);
    ASSERT_EQ(radio.Save(path("radio.icf")), cmcIcfResult::Ok);
    // The simulator listens on port 0, so the system picks a free port. Its first line reports the
    // address, which Where passes to start.
    ChildProgram sim("torvane-radiosim", {"--tcp", "127.0.0.1:0", "--image", path("radio.icf")});
    ASSERT_EQ(sim.FirstLine().rfind("listening 127.0.0.1:", 0), 0u) << sim.FirstLine();
    start(sim.Where());

    model->RunCommand(clIndex(clLogic::CL_Menu_Clone_Info), 0, {});
    ASSERT_TRUE(finished());
    EXPECT_TRUE(boxes.Boxes().empty());
    ASSERT_NE(model->Host().CloneInfo(), nullptr) << "the information window shows the radio's record";

    // The information window keeps the main window disabled, so it is closed before the read is
    // started.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != form.get() && widget->isVisible() && widget->inherits("cuiInformation"))
            widget->close();
    QCoreApplication::processEvents();
    model->RunCommand(clIndex(clLogic::CL_Menu_Clone_Read), 0, {});
    ASSERT_TRUE(finished());
    // Lets events still queued when the manager goes idle run before the document is checked.
    QTest::qWait(50);
    EXPECT_TRUE(boxes.Boxes().empty());
    datCh read(model->Document().Working());
    read.decode(datKindChannel, 0);
    // Channel 0 decoded from the working image carries the frequency saved into the radio's file.
    EXPECT_EQ(read.Get(datField::ChRxFreq), 151'625'000u);
    EXPECT_EQ(std::memcmp(model->Document().Working().Bytes(), radio.Working().Bytes(), 0xFF80), 0)
        << "the radio memory area is the radio's";
    EXPECT_TRUE(model->IsModified());
    EXPECT_TRUE(model->Document().Path().empty());
}

} // namespace
