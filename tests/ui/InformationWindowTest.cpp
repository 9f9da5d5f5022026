// The clone information window: the sheet of the shipped overlay on the host's record, the
// window's size and placement, the owner disabled while it is open, and the ways it closes.
#include "WindowTestBed.h"

#include "base/cmcGTex.h"
#include "cells/clLogic.h"
#include "platform/cmcScreens.h"
#include "ui/cuiCellStyle.h"
#include "ui/cuiGrid.h"
#include "ui/cuiInformation.h"
#include "ui/cuiSheet.h"

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// The sheet name passed to cuiInformation::Open by the fixture's Open helper.
constexpr const char* sheetName = "GI_Sheet_CloneInfo";

// Each test gets a fresh WindowTestBed, which supplies the owner window, the host and the texts.
// The window is held through a QPointer so a test can see it become null once the window deletes
// itself.
class InformationWindowTest : public testing::Test {
protected:
    // The window opens over the bed's owner with the bed's host and main texts. The event queue is
    // then settled, so layout, focus and the owner's disabling are done before the test looks. The
    // returned reference is only good while the window lives.
    cuiInformation& Open()
    {
        window = cuiInformation::Open(&bed.Owner(), "Torvane", bed.host, bed.ui.main, sheetName, nullptr);
        bed.Settle();
        return *window;
    }
    // Finds the single cell with this logic and returns the text it displays. When FindCell fails,
    // it returns a marker naming the logic instead, so an EXPECT_EQ prints what went missing
    // rather than reading a bad position.
    std::string Shown(clLogic logic)
    {
        int col = 0;
        int row = 0;
        if (!WindowTestBed::FindCell(window->Sheet(), clIndex(logic), col, row))
            return "<no single cell of " + std::string(clLogicName(clIndex(logic))) + ">";
        return bed.ShownText(window->Sheet(), col, row);
    }
    // Reads a whole entry of the main texts by key. It builds the expected labels and button
    // captions.
    std::string Key(const char* key) { return bed.ui.main.GetText(key); }

    WindowTestBed bed;
    QPointer<cuiInformation> window;
};

// The clone information logics that show a text of their own.
std::vector<clLogic> shownLogics()
{
    std::vector<clLogic> logics;
    // Steps through every clLogic value from CL_CloneInfo_Model to CL_CloneInfo_Dummy by index, so
    // a logic added between them in the enum is picked up by the label and fit checks without
    // editing this list.
    for (int i = clIndex(clLogic::CL_CloneInfo_Model); i <= clIndex(clLogic::CL_CloneInfo_Dummy); ++i) {
        const auto logic = static_cast<clLogic>(i);
        if (logic != clLogic::CL_CloneInfo_KeyBoard && logic != clLogic::CL_CloneInfo_PllRef &&
            logic != clLogic::CL_CloneInfo_Dummy)
            logics.push_back(logic);
    }
    return logics;
}

} // namespace

TEST_F(InformationWindowTest, ShowsEveryFieldOfTheSampleRecordUnderALabel)
{
    // The record is set before Open so that the first paint already reads it.
    bed.host.record = indSampleCloneInfo();
    cuiSheet& sheet = Open().Sheet();
    for (const clLogic logic : shownLogics()) {
        int col = 0;
        int row = 0;
        // ASSERT stops the loop before CellAt is given a position that was never found. Requiring
        // col > 0 leaves column 0 of the same row for the label, whose text must not be empty.
        ASSERT_TRUE(WindowTestBed::FindCell(sheet, clIndex(logic), col, row)) << clLogicName(clIndex(logic));
        ASSERT_GT(col, 0) << clLogicName(clIndex(logic));
        EXPECT_FALSE(sheet.CellAt(0, row).cell.DisplayText().empty())
            << "no label: " << clLogicName(clIndex(logic));
    }
    // The cells read the host's record.
    EXPECT_EQ(Shown(clLogic::CL_CloneInfo_Model), Key("GI_Mess_CloneInfo_Model") + "\n136 - 174 MHz");
    EXPECT_EQ(Shown(clLogic::CL_CloneInfo_Esn), "001011000012");
    EXPECT_EQ(Shown(clLogic::CL_CloneInfo_Comment1), "SAMPLE RECORD   ");
    EXPECT_EQ(Shown(clLogic::CL_CloneInfo_Revision), "2.1");
    EXPECT_EQ(Shown(clLogic::CL_CloneInfo_RevSum_FPGA), "0.10 ($7A8B)");
    EXPECT_EQ(Shown(clLogic::CL_CloneInfo_RevSum_MainDspFpga), "2.1 ($1A2B 5E6F 7A8B)");
    EXPECT_EQ(Shown(clLogic::CL_CloneInfo_IpAddress), "192.168.0.11");
    EXPECT_EQ(Shown(clLogic::CL_CloneInfo_CheckSum_MCU), "----");

    // A record read later shows at the next paint: the window keeps no copy.
    bed.host.record->bytes[34] = 0x35;
    // Only byte 34 of the host's record changed, and the revision cell now reads "3.5" where the
    // sample gave "2.1", so the cell reads the record each time it is shown.
    EXPECT_EQ(Shown(clLogic::CL_CloneInfo_Revision), "3.5");
}

TEST_F(InformationWindowTest, TheLongestTextsFitTheirCells)
{
    // Every option, the over-voltage note and the widest address.
    indCloneInfo full = indSampleCloneInfo();
    // The test relies only on what these bytes produce: the option text checked below with six
    // line breaks.
    full.bytes[50] = 0x3C;
    full.bytes[51] = 0x50 | 0x40;
    full.bytes[53] = 0x21;
    for (int i = 0; i < 8; ++i)
        full.bytes[static_cast<std::size_t>(87 + i)] = 'F';
    // Bytes 2 to 17 become 'W' and bytes 18 to 33 become 'M', so both sixteen-byte texts are as
    // wide as repeated letters make them.
    for (int i = 0; i < 16; ++i) {
        full.bytes[static_cast<std::size_t>(2 + i)] = 'W';
        full.bytes[static_cast<std::size_t>(18 + i)] = 'M';
    }
    bed.host.record = full;
    cuiSheet& sheet = Open().Sheet();
    ASSERT_EQ(Shown(clLogic::CL_CloneInfo_IpAddress), "255.255.255.255");
    const std::string options = Shown(clLogic::CL_CloneInfo_Option);
    ASSERT_EQ(std::count(options.begin(), options.end(), '\n'), 6);
    for (const clLogic logic : shownLogics()) {
        int col = 0;
        int row = 0;
        ASSERT_TRUE(WindowTestBed::FindCell(sheet, clIndex(logic), col, row));
        const cmcCellObj& cell = sheet.CellAt(col, row).cell;
        // Each cell is measured in the font it is set in, not a common sheet font.
        const QFontMetricsF metrics(cuiCellStyle::Font(cell.EffectiveFont()));
        const QRect run = WindowTestBed::RunRect(sheet, col, row);
        QStringList lines = QString::fromStdString(Shown(logic)).split('\n');
        // The option list ends each line with a line break, so split leaves an empty last piece.
        // Dropping it keeps that piece out of the height check.
        if (lines.size() > 1 && lines.back().isEmpty())
            lines.removeLast(); // the option list ends every line
        // Each line plus 8 pixels of margin must fit the width. For example, a 120-pixel line
        // needs a run at least 128 pixels wide.
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line) + 8, run.width())
                << clLogicName(clIndex(logic)) << ": " << line.toStdString();
        // The line count times the font's line height must fit the run's height. For example, six
        // option lines at 15 pixels need at least 90 pixels.
        EXPECT_LE(metrics.height() * lines.size(), run.height()) << clLogicName(clIndex(logic));
    }
}

TEST_F(InformationWindowTest, TheWholeSheetShowsAboveTheButton)
{
    bed.host.record = indSampleCloneInfo();
    cuiInformation& info = Open();
    cuiSheet& sheet = info.Sheet();
    cuiGrid& grid = sheet.Grid();
    // The panel's client area is the sheet's preferred size; the grid shows every cell.
    EXPECT_EQ(info.PanelClientRect().size(), QSize(sheet.PreferredWidth(), sheet.PreferredHeight()));
    // With the client area at the preferred size, the grid needs no scroll bars and its viewport
    // equals the grid's total size.
    EXPECT_FALSE(grid.ScrollBarsShown());
    EXPECT_EQ(grid.viewport()->width(), grid.TotalWidth());
    EXPECT_EQ(grid.viewport()->height(), grid.TotalHeight());
    // The panel spans the window; the button stands 5 pixels from the right and bottom edges.
    EXPECT_EQ(info.Panel().geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(info.Panel().width(), info.width());
    const QRect ok = info.OkButton().geometry();
    // QRect::right() is left + width - 1, so a right edge at width - 1 - 5 leaves five free
    // pixels. For example, a 400-wide window puts it at 394.
    EXPECT_EQ(ok.right(), info.width() - 1 - 5);
    EXPECT_EQ(ok.bottom(), info.height() - 1 - 5);
    // The window's height is the panel plus the button plus 10: five pixels above the button and
    // five below it.
    EXPECT_EQ(info.height(), info.Panel().height() + ok.height() + 10);
    EXPECT_EQ(info.OkButton().text().toStdString(), Key("GI_AppInd_Button_OkCancel"));
    EXPECT_TRUE(info.OkButton().isDefault());
    EXPECT_TRUE(info.OkButton().hasFocus());
    // Centred over the owner.
    const QPoint offset = info.frameGeometry().center() - bed.Owner().frameGeometry().center();
    // The two centres may differ by two pixels in total over x and y.
    EXPECT_LE(offset.manhattanLength(), 2);
}

TEST_F(InformationWindowTest, KeptOnScreenWhenTheOwnerIsAtTheEdge)
{
    const QRect area = cmcPrimaryWorkArea();
    // Half of the owner's 300 by 240 frame lies past the right and bottom of the primary work
    // area. Centring over it would push the window out, so the whole frame must stay inside the
    // area.
    bed.Owner().setGeometry(area.right() - 150, area.bottom() - 120, 300, 240);
    bed.Settle();
    cuiInformation& info = Open();
    EXPECT_TRUE(area.contains(info.frameGeometry()))
        << info.frameGeometry().x() << "," << info.frameGeometry().y();
}

TEST_F(InformationWindowTest, OwnerIsDisabledUntilTheWindowCloses)
{
    struct Way {
        const char* name;
        std::function<void(cuiInformation&)> close;
    };
    const std::vector<Way> ways{
        {"OK button", [](cuiInformation& w) { w.OkButton().click(); }},
        {"Enter", [](cuiInformation& w) { QTest::keyClick(&w.OkButton(), Qt::Key_Return); }},
        {"Escape", [](cuiInformation& w) { QTest::keyClick(&w.OkButton(), Qt::Key_Escape); }},
        {"Enter on the sheet", [](cuiInformation& w) { QTest::keyClick(&w.Sheet().Grid(), Qt::Key_Return); }},
        {"Escape on the sheet",
         [](cuiInformation& w) { QTest::keyClick(&w.Sheet().Grid(), Qt::Key_Escape); }},
        {"close box", [](cuiInformation& w) { w.close(); }},
    };
    // Every way opens its own window. The QPointer is reassigned on each Open, and the previous
    // window must be gone, so each pass starts with the owner enabled.
    for (const Way& way : ways) {
        Open();
        ASSERT_TRUE(window) << way.name;
        EXPECT_TRUE(window->isVisible()) << way.name;
        // While the window is open, only the owner is disabled; the window itself stays enabled.
        EXPECT_FALSE(bed.Owner().isEnabled()) << way.name;
        EXPECT_TRUE(window->isEnabled()) << way.name;
        way.close(*window);
        bed.Settle();
        // After settling, the QPointer is null because the window deleted itself. The owner is
        // enabled and active again.
        EXPECT_FALSE(window) << way.name << ": the window frees itself";
        EXPECT_TRUE(bed.Owner().isEnabled()) << way.name;
        EXPECT_EQ(QApplication::activeWindow(), &bed.Owner()) << way.name;
    }
}

TEST_F(InformationWindowTest, GoesWithItsOwner)
{
    Open();
    ASSERT_TRUE(window);
    // The window is a child of the owner, so deleting the owner deletes it too, and the QPointer
    // goes null without any close.
    bed.DestroyOwner();
    EXPECT_FALSE(window);
}

TEST_F(InformationWindowTest, SerialNumberIsCopiedFromItsPopupMenu)
{
    bed.host.record = indSampleCloneInfo();
    cuiSheet& sheet = Open().Sheet();
    // The grid takes the focus and the queue settles before the current cell is read.
    sheet.Grid().setFocus();
    bed.Settle();
    // The serial number is the one cell the cursor rests on.
    ASSERT_EQ(sheet.CellAt(sheet.CurrentCol(), sheet.CurrentRow()).cell.logic,
              clIndex(clLogic::CL_CloneInfo_Esn));
    // The copy item is found by its logic in the sheet's popup menu. Triggering it copies the
    // current cell's text to the host's clipboard.
    QAction* copy = sheet.PopupMenuItem(clIndex(clLogic::CL_PMenu_WinCopy));
    ASSERT_NE(copy, nullptr);
    copy->trigger();
    EXPECT_EQ(bed.host.clipboard, "001011000012");
}
