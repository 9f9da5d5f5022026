// "Compare with file...": the file is read with the clone file's checks beside the working
// image, every differing cell is marked on its page and listed; a row of the list shows its
// page and cell; an identical file is said so once; a refused file changes nothing; the
// marks go with an edit or "Clear comparison"; the working image is never changed.
#include "MainWindowTestBed.h"

#include "base/cmcGTex.h"
#include "base/cmcText.h"
#include "base/cmcTextTables.h"
#include "cells/clLogic.h"
#include "ui/cuiCompareWindow.h"

#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <fstream>

namespace {

// Page references used both to show a sheet and to match cuiCellDifference::reference; the common
// page's cells use nullCategory, talk group cells the category below.
constexpr char commonPage[] = "[St_Common]GI_Sheet_Common";
constexpr char talkGroupPage[] = "GI_Sheet_Digital_Grp_Id,Q";
const int talkGroupCategory = static_cast<int>(ctCategory::CT_DIG_Tg);

class CompareTest : public MainWindowTest {
protected:
    // base.icf: the initial data; changed.icf: the time-out timer and talk group 1's ID
    // changed. The program then holds base.icf again.
    void SetUp() override
    {
        // base.icf is saved unchanged, then the timer is set to 60 and group 1's ID to 123 and the
        // result saved as changed.icf; reopening base.icf leaves the program holding the base
        // data. Settling and clearing boxes keeps SetUp's messages out of the tests.
        ASSERT_EQ(model->SavePath(path("base.icf")), 0);
        model->ShowSheet(commonPage);
        type(clIndex(clLogic::CL_Comm_Tot_Timer), "60");
        model->ShowSheet(talkGroupPage);
        cuiSheet* groups = model->CurrentSheet();
        ASSERT_NE(groups, nullptr);
        ASSERT_TRUE(groups->JumpToCell(talkGroupCategory, clIndex(clLogic::CL_Digi_Grp_Id_Dec), 0));
        const std::string id = "123";
        // The ID text is passed to the current cell's action, which stores it there.
        groups->DoCellAction(groups->CurrentCol(), groups->CurrentRow(), 0, 0, &id);
        ASSERT_EQ(model->SavePath(path("changed.icf")), 0);
        ASSERT_EQ(model->OpenPath(path("base.icf")), 0);
        settle();
        boxes.ClearBoxes();
    }

    // The place of a cell on the current sheet.
    std::pair<int, int> placeOf(int category, clLogic logic)
    {
        cuiSheet* sheet = model->CurrentSheet();
        EXPECT_NE(sheet, nullptr);
        // Returns {-1, -1} when there is no sheet or the cell is not on it.
        if (sheet == nullptr || !sheet->JumpToCell(category, clIndex(logic), 0))
            return {-1, -1};
        return {sheet->CurrentCol(), sheet->CurrentRow()};
    }
    bool marked(std::pair<int, int> place) { return model->CurrentSheet()->MarkedDiffering(place.first, place.second); }

    const cuiCellDifference* difference(const std::string& reference, clLogic logic)
    {
        // The pointer refers into the model's list and is valid only until that list changes.
        const auto& found = model->Differences();
        const auto it = std::find_if(found.begin(), found.end(), [&](const cuiCellDifference& cell) {
            return cell.reference == reference && cell.logic == clIndex(logic);
        });
        return it == found.end() ? nullptr : &*it;
    }

    void writeFile(const std::string& name, const std::string& bytes)
    {
        // The temporary stream writes the bytes unchanged and closes at the end of the statement.
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
};

TEST_F(CompareTest, EveryDifferingCellIsMarkedOnItsPageAndListedWhileTheImageStaysAsItWas)
{
    cmcEeprom before;
    before.CopyFrom(model->Document().Working());
    // The queued path answers the file dialog; it must be an open request, and the compare shows
    // no message box.
    files.Queue(path("changed.icf"));
    model->RunCommand(clIndex(clLogic::CL_Menu_File_Compare), 0, {});
    ASSERT_EQ(files.Requests().size(), 1u) << "the file comes through the file dialog";
    EXPECT_FALSE(files.Requests()[0].save);
    EXPECT_TRUE(boxes.Boxes().empty());

    ASSERT_TRUE(model->Comparing());
    const cuiCellDifference* timer = difference(commonPage, clLogic::CL_Comm_Tot_Timer);
    const cuiCellDifference* group = difference(talkGroupPage, clLogic::CL_Digi_Grp_Id_Dec);
    ASSERT_NE(timer, nullptr);
    ASSERT_NE(group, nullptr);
    // first is the working image's value and second the file's: "180" from base.icf against " 60"
    // from changed.icf, and "123" for the talk group ID.
    EXPECT_EQ(timer->first, "180");
    EXPECT_EQ(timer->second, " 60");
    EXPECT_EQ(group->second, "123");
    for (const cuiCellDifference& cell : model->Differences())
        EXPECT_TRUE(cell.reference == commonPage || cell.reference == talkGroupPage)
            << cell.title << " / " << cell.label << ": nothing else was changed";

    cuiCompareWindow* list = model->CompareWindow();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    // The list has one row per difference in the model's order; column 4 shows the file's value.
    EXPECT_EQ(static_cast<std::size_t>(list->List().topLevelItemCount()), model->Differences().size());
    EXPECT_EQ(list->List().topLevelItem(0)->text(4).toStdString(), model->Differences()[0].second);

    // Each page marks its differing cells and not their unchanged neighbours.
    model->ShowSheet(commonPage);
    EXPECT_TRUE(marked(placeOf(nullCategory, clLogic::CL_Comm_Tot_Timer)));
    EXPECT_FALSE(marked(placeOf(nullCategory, clLogic::CL_Comm_Tot_Beep)));
    model->ShowSheet(talkGroupPage);
    EXPECT_TRUE(marked(placeOf(talkGroupCategory, clLogic::CL_Digi_Grp_Id_Dec)));
    EXPECT_FALSE(marked(placeOf(talkGroupCategory, clLogic::CL_Digi_Grp_Id_Name)));

    // Settling first lets delayed work run, so the checks see the final state.
    settle();
    EXPECT_FALSE(model->Document().Working().Differs(before)) << "a compare never changes the working image";
    EXPECT_FALSE(model->IsModified());
    EXPECT_TRUE(model->Comparing()) << "the marks stay while the image is the one compared";
}

TEST_F(CompareTest, ADoubleClickOrEnterOnARowShowsItsPageAndSelectsTheCell)
{
    ASSERT_EQ(model->CompareWithPath(path("changed.icf")), 0);
    model->ShowSheet(commonPage);
    cuiCompareWindow* list = model->CompareWindow();
    ASSERT_NE(list, nullptr);
    QTreeWidget& rows = list->List();
    // Row i of the tree belongs to difference i, so a difference's index in the list is its row.
    const auto rowOf = [&](const std::string& reference, clLogic logic) -> QTreeWidgetItem* {
        const auto& found = list->Differences();
        for (std::size_t i = 0; i < found.size(); ++i)
            if (found[i].reference == reference && found[i].logic == clIndex(logic))
                return rows.topLevelItem(static_cast<int>(i));
        return nullptr;
    };

    QTreeWidgetItem* groupRow = rowOf(talkGroupPage, clLogic::CL_Digi_Grp_Id_Dec);
    ASSERT_NE(groupRow, nullptr);
    rows.scrollToItem(groupRow);
    const QPoint at = rows.visualItemRect(groupRow).center();
    // A double click as the window system delivers it: a click, then the second press.
    QTest::mouseClick(rows.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(rows.viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(model->CurrentReference(), talkGroupPage);
    const cuiCellDifference* group = difference(talkGroupPage, clLogic::CL_Digi_Grp_Id_Dec);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(model->CurrentSheet()->CurrentCol(), group->col);
    EXPECT_EQ(model->CurrentSheet()->CurrentRow(), group->row);
    EXPECT_TRUE(model->CurrentSheet()->MarkedDiffering(group->col, group->row));
    // After the deferred events the page must still be the talk group page.
    settle();
    EXPECT_EQ(model->CurrentReference(), talkGroupPage) << "the tree's delayed selection keeps the page";

    QTreeWidgetItem* timerRow = rowOf(commonPage, clLogic::CL_Comm_Tot_Timer);
    ASSERT_NE(timerRow, nullptr);
    // Return on the current row does what the double click did.
    rows.setCurrentItem(timerRow);
    rows.setFocus();
    QTest::keyClick(&rows, Qt::Key_Return);
    ASSERT_EQ(model->CurrentReference(), commonPage);
    const cuiCellDifference* timer = difference(commonPage, clLogic::CL_Comm_Tot_Timer);
    EXPECT_EQ(model->CurrentSheet()->CurrentCol(), timer->col);
    EXPECT_EQ(model->CurrentSheet()->CurrentRow(), timer->row);
}

TEST_F(CompareTest, AnIdenticalFileIsSaidSoInOneMessageAndMarksNothing)
{
    // Comparing with the file that is open gives one box naming it, no comparison and no list
    // window.
    ASSERT_EQ(model->CompareWithPath(path("base.icf")), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(lastBox().text.find("base.icf"), std::string::npos) << lastBox().text;
    EXPECT_EQ(lastBox().text, FormatTextArgs(MainText().GetMultiLineText("GI_AppMess_CompareAlike"), {"base.icf"}));
    EXPECT_FALSE(model->Comparing());
    EXPECT_EQ(model->CompareWindow(), nullptr);
    model->ShowSheet(commonPage);
    EXPECT_FALSE(marked(placeOf(nullCategory, clLogic::CL_Comm_Tot_Timer)));
}

TEST_F(CompareTest, ARefusedFileShowsItsMessageAndChangesNothing)
{
    ASSERT_EQ(model->CompareWithPath(path("changed.icf")), 0);
    const std::size_t listed = model->Differences().size();
    cmcEeprom before;
    before.CopyFrom(model->Document().Working());
    const std::string folder = model->DialogFolder();

    // One file that exists but is not a clone file and one that does not exist; each returns 1
    // with a single message and leaves the earlier comparison, its list window and the image as
    // they were.
    writeFile("bad.icf", "not a clone file\n");
    for (const std::string& name : {std::string("bad.icf"), std::string("missing.icf")}) {
        SCOPED_TRACE(name);
        boxes.ClearBoxes();
        EXPECT_EQ(model->CompareWithPath(path(name)), 1);
        ASSERT_EQ(boxes.Boxes().size(), 1u) << "the clone file's own message";
        EXPECT_FALSE(model->Document().Working().Differs(before));
        EXPECT_EQ(model->Differences().size(), listed) << "the comparison before stays";
        EXPECT_NE(model->CompareWindow(), nullptr);
    }
    model->ShowSheet(commonPage);
    EXPECT_TRUE(marked(placeOf(nullCategory, clLogic::CL_Comm_Tot_Timer)));
    EXPECT_EQ(model->Document().Path(), path("base.icf"));
    EXPECT_FALSE(model->IsModified());
}

TEST_F(CompareTest, TheMarksGoWithAnEditOrClearComparison)
{
    ASSERT_EQ(model->CompareWithPath(path("changed.icf")), 0);
    model->ShowSheet(commonPage);
    const std::pair<int, int> timer = placeOf(nullCategory, clLogic::CL_Comm_Tot_Timer);
    ASSERT_TRUE(marked(timer));
    // Clear removes the marks at once; the list window closes only after settling.
    model->RunCommand(clIndex(clLogic::CL_Menu_File_Compare_Clear), 0, {});
    EXPECT_FALSE(model->Comparing());
    EXPECT_FALSE(marked(timer));
    settle();
    EXPECT_EQ(model->CompareWindow(), nullptr) << "the list closes with the marks";

    ASSERT_EQ(model->CompareWithPath(path("changed.icf")), 0);
    ASSERT_TRUE(marked(timer));
    // Typing a new value into the marked cell ends the comparison and closes the list.
    type(clIndex(clLogic::CL_Comm_Tot_Timer), "30");
    settle();
    EXPECT_FALSE(model->Comparing()) << "an edit ends the comparison";
    EXPECT_FALSE(marked(timer));
    EXPECT_EQ(model->CompareWindow(), nullptr);
}

} // namespace
