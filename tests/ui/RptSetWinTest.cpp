// The repeater settings window: what it shows, the question before changes are thrown away
// (and the bytes it then restores), OK keeping the changes, the hooks of the main window, the
// remembered placement, and the events that close it.
#include "ModelSheetTestBed.h"

#include "base/cmcEvMan.h"
#include "cells/clLogic.h"
#include "cells/datCounts.h"
#include "ui/cuiCellEditor.h"
#include "ui/cuiGrid.h"
#include "ui/iuiRptSetWin.h"
#include "ui/iuiSh_Mch.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The repeater tables as the image keeps them: the site's used count, its site record (area
// bit, home repeater), the 20 repeater records and the site's text.
constexpr int sitePlaces[][2] = {{95968, 1}, {95973, 8}, {95981, 200}, {0x1113C, 12}};

// Each test builds its window through Open, whose hooks only count or record calls, so the test
// reads loads, saves, asked and stored afterwards to see what the window asked of the main window.
class RptSetWinTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The owner is shown before any window opens, so the window-modal settings window opens
        // over a visible parent.
        owner.resize(800, 600);
        owner.show();
        // The opener's cell is a fixture member, so the capsule's pointer stays valid for the
        // whole test; the events test also passes the opener's address as a control that is not
        // the owner.
        opener.cell = &openerCell;
    }
    void TearDown() override
    {
        // The window is a QPointer, so data() is null once the window has closed and deleted
        // itself, and deleting null does nothing; Settle then runs whatever the deletion left
        // pending.
        delete window.data();
        bed.Settle();
    }

    iuiRptSetWin& Open()
    {
        iuiRptSetWin::Hooks hooks;
        hooks.load = [this] { ++loads; };
        hooks.save = [this] { ++saves; };
        // Records each name asked and returns what remembered holds at that moment, so a test sets
        // remembered before calling Open.
        hooks.findPlacement = [this](const std::string& name) {
            asked.push_back(name);
            return remembered;
        };
        // Appends on each call, so stored.size() counts how often the window remembered its
        // placement.
        hooks.storePlacement = [this](const std::string& name, const iuiRptSetWin::Placement& p) {
            stored.emplace_back(name, p);
        };
        window = new iuiRptSetWin(&owner, bed.host, "Repeater settings", bed.table, "", nullptr, "Q", opener,
                                  std::move(hooks));
        // Lets the window's showing and first refresh finish before a test inspects it.
        bed.Settle();
        return *window;
    }

    // Concatenates, in table order, the bytes from each start address; with the table as it stands
    // that is 1 + 8 + 200 + 12 = 221 bytes, enough to tell whether any repeater byte changed.
    static std::vector<std::uint8_t> Bytes(const cmcEeprom& image)
    {
        std::vector<std::uint8_t> bytes;
        for (const auto& [place, size] : sitePlaces)
            for (int i = 0; i < size; ++i)
                bytes.push_back(image.GetByte(place + i));
        return bytes;
    }
    // The first address where the image differs from an earlier copy, -1 when none does.
    static int FirstDifference(const std::vector<std::uint8_t>& earlier, const std::vector<std::uint8_t>& now)
    {
        // Both ranges are given, so std::mismatch stops at the shorter end; -1 needs both
        // iterators at their ends. For {1,2,3} against {1,9,3} the result is 1.
        const auto [a, b] = std::mismatch(earlier.begin(), earlier.end(), now.begin(), now.end());
        return a == earlier.end() && b == now.end() ? -1 : static_cast<int>(a - earlier.begin());
    }
    // A copy of every image byte, so a restore is checked outside the repeater tables too.
    std::vector<std::uint8_t> WholeImage()
    {
        const cmcEeprom& image = bed.Image();
        return {image.Bytes(), image.Bytes() + image.GetSize()};
    }

    // A digit on the row for a new repeater adds one; the typed frequency goes into it.
    void AddRepeater(const char* megahertz)
    {
        iuiSh_Mch& sheet = window->Sheet();
        // The last row is the one after the repeaters, where a digit in column 1 opens the editor
        // for a new repeater.
        const int row = sheet.RowCount() - 1;
        sheet.MoveTo(1, row);
        sheet.DoCellAction(1, row, '1');
        // ASSERT in a void helper returns only from the helper, so the calling test keeps running
        // after this failure.
        ASSERT_TRUE(sheet.EditorShown());
        sheet.Editor()->setText(megahertz);
        sheet.CommitEditor();
        // Settle lets the committed text reach the image and the sheet add its row.
        bed.Settle();
    }

    // Declared first, so the bed is built before the owner and the window and destroyed after
    // them.
    ModelSheetTestBed bed;
    QWidget owner;
    cmcCellObj openerCell;
    cmcCellCapsule opener;
    QPointer<iuiRptSetWin> window;
    std::optional<iuiRptSetWin::Placement> remembered;
    std::vector<std::string> asked;
    std::vector<std::pair<std::string, iuiRptSetWin::Placement>> stored;
    int loads = 0;
    int saves = 0;
};

TEST_F(RptSetWinTest, ShowsTheSiteOverItsOwner)
{
    cmcEeprom& image = bed.Image();
    // Set before Open, so the window reads the bit when it builds its label.
    image.SetByte(95973, static_cast<std::uint8_t>(image.GetByte(95973) | 0x80)); // the area bit
    iuiRptSetWin& w = Open();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowModality(), Qt::WindowModal);
    EXPECT_EQ(w.windowTitle(), "Repeater settings");
    EXPECT_EQ(w.Sheet().SheetName(), iuiRptSetWin::DefaultSheet);
    EXPECT_EQ(w.Sheet().Kind(), "R 9");
    // One row before the repeaters and one after them; with 3 repeaters that is 5 rows.
    EXPECT_EQ(w.Sheet().RowCount(), 1 + datRepeaterCount(image, 0) + 1);
    EXPECT_EQ(w.AreaLabel().text(), "Area bit: 1");
    EXPECT_FALSE(w.NameBox().pixmap().isNull());
    EXPECT_EQ(w.OkButton().text(), "OK");
    EXPECT_EQ(w.CancelButton().text(), "Cancel");
    EXPECT_EQ(w.LoadButton().text(), "Load...");
    EXPECT_EQ(w.SaveButton().text(), "Save...");
    EXPECT_FALSE(w.OkButton().isDefault());
    // Four Cancel-button widths plus 34 pixels; an 80-pixel hint gives 354.
    EXPECT_EQ(w.minimumWidth(), 4 * w.CancelButton().sizeHint().width() + 34);
    // The placement was looked up exactly once, on opening, under the sheet's name.
    EXPECT_EQ(asked, (std::vector<std::string>{iuiRptSetWin::DefaultSheet}));
    // The site's title band was refreshed when the window opened.
    const auto* band = w.Sheet().findChild<QLabel*>();
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(band->text().startsWith(" Repeaters - Site:  1  (Free channels:"));
    // The load and save buttons run the main window's commands.
    QTest::mouseClick(&w.LoadButton(), Qt::LeftButton);
    QTest::mouseClick(&w.SaveButton(), Qt::LeftButton);
    QTest::mouseClick(&w.SaveButton(), Qt::LeftButton);
    // One Load click and two Save clicks give 1 and 2: each click runs its hook once, and no
    // message box appears.
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(saves, 2);
    EXPECT_TRUE(bed.ui.boxes.Boxes().empty());
}

TEST_F(RptSetWinTest, CloseBoxAfterAChangeAsksAndOkRestoresTheRepeaterBytes)
{
    // Both copies are taken before Open, so they hold the state that discarding must bring back.
    const std::vector<std::uint8_t> before = WholeImage();
    const std::vector<std::uint8_t> beforeBytes = Bytes(bed.Image());
    const int count = datRepeaterCount(bed.Image(), 0);
    iuiRptSetWin& w = Open();
    const int rows = w.Sheet().RowCount();
    AddRepeater("150.5");
    ASSERT_EQ(datRepeaterCount(bed.Image(), 0), count + 1);
    EXPECT_EQ(w.Sheet().RowCount(), rows + 1); // the list grew by a row
    ASSERT_NE(Bytes(bed.Image()), beforeBytes);
    ASSERT_TRUE(w.SettingsChanged());

    // The queued answer goes to the next message box; Ok here means discard.
    bed.ui.boxes.Queue(cmcMbResult::Ok);
    // close() takes the same way as the close box, so a changed window asks first.
    w.close();
    bed.Settle();
    ASSERT_EQ(bed.ui.boxes.Boxes().size(), 1u);
    const cmcMessage& box = bed.ui.boxes.Boxes()[0];
    EXPECT_EQ(box.text, "The repeater settings have been changed.\nDo you want to discard the changes?");
    EXPECT_EQ(box.caption, bed.table.GetText("GI_Sys_AppTitle"));
    EXPECT_EQ(box.buttons, cmcMbButtons::OkCancel);
    EXPECT_EQ(box.icon, cmcMbIcon::Exclamation);
    // A null QPointer shows the window was deleted, not just hidden.
    EXPECT_TRUE(window.isNull()); // closed and released
    // Every byte is back, the packed radio memory included.
    EXPECT_EQ(FirstDifference(before, WholeImage()), -1);
    EXPECT_TRUE(stored.empty()); // only OK remembers the placement
    EXPECT_GT(bed.host.afterRuns, 0);
}

TEST_F(RptSetWinTest, CancelAtTheQuestionKeepsTheWindowAndOkThenKeepsTheChange)
{
    iuiRptSetWin& w = Open();
    AddRepeater("151.0");
    const std::vector<std::uint8_t> changed = Bytes(bed.Image());

    // Cancel at the question keeps the window open and the added repeater in the image.
    bed.ui.boxes.Queue(cmcMbResult::Cancel);
    QTest::mouseClick(&w.CancelButton(), Qt::LeftButton);
    bed.Settle();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(bed.ui.boxes.Boxes().size(), 1u);
    EXPECT_EQ(Bytes(bed.Image()), changed);

    // OK after a change closes without a question, keeps the new bytes and stores the placement.
    QTest::mouseClick(&w.OkButton(), Qt::LeftButton);
    bed.Settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(bed.ui.boxes.Boxes().size(), 1u); // OK asks nothing
    EXPECT_EQ(Bytes(bed.Image()), changed);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].first, iuiRptSetWin::DefaultSheet);
}

TEST_F(RptSetWinTest, UnchangedSettingsCloseWithoutAQuestion)
{
    iuiRptSetWin& w = Open();
    // Nothing changed, so Escape closes at once with no message box.
    QTest::keyClick(&w, Qt::Key_Escape);
    bed.Settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(bed.ui.boxes.Boxes().empty());
}

TEST_F(RptSetWinTest, CommitEventAndTheOwnersEndCloseKeepingTheChanges)
{
    struct Case {
        cmcEvCode code;
        bool ownerAsControl;
    };
    // CommitEdits names no control; ControlDestroyed names the owner. Each pass opens a fresh
    // window, since the previous pass closed its own.
    for (const Case& c : {Case{cmcEvCode::CommitEdits, false}, Case{cmcEvCode::ControlDestroyed, true}}) {
        Open();
        AddRepeater("152.0");
        const std::vector<std::uint8_t> changed = Bytes(bed.Image());
        // Event 1 for some other control leaves the window open.
        bed.ui.events.Send(cmcEvCode::ControlDestroyed, 0, reinterpret_cast<std::intptr_t>(&opener));
        bed.Settle();
        ASSERT_FALSE(window.isNull());
        // The control travels as its address cast to an integer, which the window compares with
        // its owner.
        bed.ui.events.Send(c.code, 0, c.ownerAsControl ? reinterpret_cast<std::intptr_t>(&owner) : 0);
        bed.Settle();
        EXPECT_TRUE(window.isNull()) << static_cast<int>(c.code);
        EXPECT_TRUE(bed.ui.boxes.Boxes().empty());
        EXPECT_EQ(Bytes(bed.Image()), changed);
    }
}

TEST_F(RptSetWinTest, RememberedPlacementIsTakenAndStoredAgain)
{
    // Fields in order: left, top, width and height, then maximised.
    remembered = iuiRptSetWin::Placement{60, 50, 700, 400, false};
    iuiRptSetWin& w = Open();
    EXPECT_EQ(w.pos(), QPoint(60, 50));
    EXPECT_EQ(w.size(), QSize(700, 400));
    // Only the position changes, so the stored placement has the new left and top with the
    // remembered size.
    w.move(70, 55);
    QTest::mouseClick(&w.OkButton(), Qt::LeftButton);
    bed.Settle();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].second.left, 70);
    EXPECT_EQ(stored[0].second.top, 55);
    EXPECT_EQ(stored[0].second.width, 700);
    EXPECT_EQ(stored[0].second.height, 400);
    EXPECT_FALSE(stored[0].second.maximised);
}

} // namespace
