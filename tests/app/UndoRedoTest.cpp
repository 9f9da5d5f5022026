// Undo and redo through the main window: typed values, popup choices, pasted and deleted
// rows, each undone to the exact bytes and redone; the modified state follows the bytes back
// to the saved state; New starts a new history.
// The cells' headers come before Qt's: Qt defines "slots" as a macro.
#include "cells/RecordTestImage.h"
#include "cells/clLogic.h"
#include "cells/datMemoryMap.h"

#include "MainWindowTestBed.h"

#include "app/iuiMainCellHost.h"
#include "ui/cuiFlector.h"
#include "ui/cuiGrid.h"
#include "ui/cuiSheet.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr char commonPage[] = "[St_Common]GI_Sheet_Common";
constexpr char bankPage[] = "[St_ChBank]GI_Sheet_Mch_Conv_Lmr_VADOR_Rep,Bank 0";
const int channelCategory = static_cast<int>(ctCategory::CT_Mch);

class UndoRedoTest : public MainWindowTest {
protected:
    std::vector<std::uint8_t> bytes()
    {
        const cmcEeprom& image = model->Document().Working();
        return {image.Bytes(), image.Bytes() + image.GetSize()};
    }
    // The window's own keys, as a dealer presses them.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QApplication::setActiveWindow(form.get());
        QTest::keyClick(form.get(), key, modifiers);
        settle(100);
    }
    // A key on the page's grid, which has the focus as after a click into it.
    void gridKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QApplication::setActiveWindow(form.get());
        sheet().Grid().setFocus();
        QTest::keyClick(&sheet().Grid(), key, modifiers);
    }
    cuiSheet& sheet()
    {
        cuiSheet* current = model->CurrentSheet();
        EXPECT_NE(current, nullptr);
        return *current;
    }
    // Runs an item of the current cell's popup menu.
    void popupCommand(clLogic command)
    {
        cuiSheet& page = sheet();
        QApplication::setActiveWindow(form.get());
        page.OpenPopupMenu(page.mapToGlobal(QPoint(20, 20)));
        QAction* action = page.PopupMenuItem(clIndex(command));
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        page.PopupMenu()->hide();
        action->trigger();
        settle(100);
    }
    // The copy of the current cell's popup item in the main menu's Edit menu.
    QAction* editMenuItem(clLogic command)
    {
        cuiSheet& page = sheet();
        QApplication::setActiveWindow(form.get());
        page.OpenPopupMenu(page.mapToGlobal(QPoint(20, 20)));
        page.PopupMenu()->hide();
        const QAction* own = page.PopupMenuItem(clIndex(command));
        if (own == nullptr)
            return nullptr;
        for (QAction* top : form->menuBar()->actions()) {
            if (top->menu() == nullptr)
                continue;
            for (QAction* item : top->menu()->actions())
                if (item != own && item->text() == own->text())
                    return item;
        }
        return nullptr;
    }
};

TEST_F(UndoRedoTest, TypedValuesAndPopupChoicesUndoToTheSavedBytesAndRedo)
{
    model->ShowSheet(commonPage);
    settle();
    // Saved first: the save prepares the image (what it changes is no undo step).
    files.Queue(path("saved.icf"));
    ASSERT_EQ(model->SaveAs(), 0);
    const auto saved = bytes();
    type(clIndex(clLogic::CL_Comm_Tot_Timer), "60");
    settle(100);
    const auto typed = bytes();
    ASSERT_NE(typed, saved);

    // A popup choice: the pre-alert beep from Off to the next choice.
    ASSERT_TRUE(sheet().JumpToCell(nullCategory, clIndex(clLogic::CL_Comm_Tot_Beep), 0));
    QTest::keyClick(&sheet().Grid(), Qt::Key_Return);
    auto* popup = dynamic_cast<cuiFlector*>(model->Host().LastPopup());
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(&popup->Sheet().Grid(), Qt::Key_Down);
    QTest::keyClick(&popup->Sheet().Grid(), Qt::Key_Return);
    settle(100);
    const auto chosen = bytes();
    ASSERT_NE(chosen, typed);
    EXPECT_TRUE(model->IsModified());

    // Undo from the Edit menu, which carries the current cell's popup items, then by key.
    QAction* undo = editMenuItem(clLogic::CL_PMenu_Undo);
    ASSERT_NE(undo, nullptr);
    undo->trigger();
    settle(100);
    EXPECT_EQ(bytes(), typed);
    EXPECT_TRUE(model->IsModified());
    key(Qt::Key_Z);
    EXPECT_EQ(bytes(), saved);
    EXPECT_FALSE(model->IsModified()) << "back at the saved bytes";
    EXPECT_FALSE(form->isWindowModified());
    EXPECT_EQ(model->CurrentReference(), commonPage) << "the page is built again in its place";

    key(Qt::Key_Y);
    EXPECT_EQ(bytes(), typed);
    EXPECT_TRUE(model->IsModified());
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(bytes(), chosen);
    key(Qt::Key_Y);
    EXPECT_EQ(bytes(), chosen) << "nothing more to redo";

    model->NewFile();
    settle();
    const auto fresh = bytes();
    key(Qt::Key_Z);
    EXPECT_EQ(bytes(), fresh) << "New starts a new history";
}

TEST_F(UndoRedoTest, PastedInsertedAndDeletedRowsAreOneStepEach)
{
    cmcEeprom& image = model->Document().Working();
    datSetChannelCount(image, 0, 3);
    for (int i = 0; i < 3; ++i)
        ProgramChannel(image, i, 150'000'000u + 12'500u * static_cast<std::uint32_t>(i), "CH" + std::to_string(i));
    (void)Static2Dynamic(image, false);
    model->ShowSheet(bankPage);
    settle();
    const auto programmed = bytes();
    const int rows = sheet().RowCount();
    const auto name = [&](int slot) { return NameOf(image, slot).substr(0, 3); };

    // Channels 0 and 1 copied and pasted over channels 1 and 2 (the overwrite confirmed).
    ASSERT_TRUE(sheet().JumpToCell(channelCategory, clIndex(clLogic::CL_Mch_Text), 0));
    gridKey(Qt::Key_Down, Qt::ShiftModifier);
    popupCommand(clLogic::CL_PMenu_Copy);
    gridKey(Qt::Key_Up); // a move without Shift ends the block
    ASSERT_TRUE(sheet().JumpToCell(channelCategory, clIndex(clLogic::CL_Mch_Text), 1));
    boxes.Queue(cmcMbResult::Ok);
    popupCommand(clLogic::CL_PMenu_Paste);
    ASSERT_EQ(name(2), "CH1");
    const auto pasted = bytes();

    ASSERT_TRUE(sheet().JumpToCell(channelCategory, clIndex(clLogic::CL_Mch_Text), 0));
    popupCommand(clLogic::CL_PMenu_Insert);
    ASSERT_EQ(datChannelCount(image, 0), 4);
    const auto inserted = bytes();

    ASSERT_TRUE(sheet().JumpToCell(channelCategory, clIndex(clLogic::CL_Mch_Text), 3));
    boxes.Queue(cmcMbResult::Ok); // confirm the delete
    popupCommand(clLogic::CL_PMenu_Delete);
    ASSERT_EQ(datChannelCount(image, 0), 3);
    const auto deleted = bytes();

    key(Qt::Key_Z);
    EXPECT_EQ(bytes(), inserted);
    EXPECT_EQ(sheet().RowCount(), rows + 1) << "the page follows the count";
    key(Qt::Key_Z);
    EXPECT_EQ(bytes(), pasted);
    EXPECT_EQ(sheet().RowCount(), rows);
    key(Qt::Key_Z);
    EXPECT_EQ(bytes(), programmed) << "the two pasted rows were one step";
    EXPECT_EQ(name(2), "CH2");
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Y);
    EXPECT_EQ(bytes(), deleted);
    EXPECT_EQ(sheet().RowCount(), rows);
}

} // namespace
