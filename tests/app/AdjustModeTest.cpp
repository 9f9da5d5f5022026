// The adjustment mode of the program end to end: the main window's commands, the
// adjustment window and pages, against the simulated radio in process on virtual time, and
// once against torvane-radiosim over TCP.
#include "cells/clLogic.h"
#include "cells/ctCategory.h"
#include "cells/datCh.h"
#include "cells/datCounts.h"
#include "cells/datRecordKind.h"
#include "cells/indDocument.h"
#include "support/ChildProgram.h"
#include "support/ShippedTexts.h"

#include "MainWindowTestBed.h"

#include <QTreeWidget>

#include "app/iuiAdjustMode.h"
#include "app/iuiCloneCommands.h"
#include "base/cmcText.h"
#include "base/cmcTextTables.h"
#include "link/imcAdjustItems.h"
#include "link/indAdjustBackup.h"
#include "link/indCloneMan.h"
#include "link/indWriteImage.h"
#include "platform/cmcQtLinkFactory.h"
#include "platform/cmcQtTimers.h"
#include "radiosim/RadioSim.h"
#include "radiosim/RadioSimMemoryPort.h"
#include "ui/cuiTree.h"
#include "ui/iuiRebootWait.h"
#include "ui/iuiTree.h"
#include "ui/iuiWinAd.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>

namespace {

const int adjustCategory = static_cast<int>(ctCategory::CT_ADJ);
constexpr int channelRecords = 0xFF60; // channel n's first bytes at 0xFF60 + 32 x n

// The simulated measurement peaks at 100 with a plateau 10 wide, so the middle of a sweep's
// plateau is 100, as the filter test expects.
RadioSimConfig plateauAt100()
{
    RadioSimConfig config;
    config.adjust.peak = 100;
    config.adjust.plateau = 10; // 95 to 105 measure highest
    return config;
}

class AdjustModeTest : public MainWindowRadioTestBed {
protected:
    AdjustModeTest() : MainWindowRadioTestBed(plateauAt100())
    {
        // An alignment of the radio's own in the calibration area.
        for (int item = 0; item < imcAdjustItemCount; ++item)
            if (const std::optional<int> address = imcAdjustItemAddress(item))
                radioImage.SetByte(*address, static_cast<std::uint8_t>(30 + item % 150));
        // Before this, every item with an address got 30 + item mod 150 (item 192 gets 72), so the
        // tests can tell a changed value from the radio's own. The image reaches the simulator
        // only through SetMemory.
        sim.SetMemory(radioImage);
        // Backups left by earlier runs would falsify the checks that a backup is written before
        // the first store.
        std::filesystem::remove_all(iuiAdjustMode::BackupFolder());
    }

    iuiAdjustMode& adjust() { return model->Adjustment(); }

    // The adjustment read from the main window with the caution answered OK; over the
    // network adaptor the reboot wait is let run out.
    void enter()
    {
        // The caution box's answer is queued before the command that shows it.
        boxes.Queue(cmcMbResult::Ok);
        model->RunCommand(clIndex(clLogic::CL_Menu_Ad_Read), 0, {});
        runUntilIdle();
        // Over the network adaptor the 30-second countdown is outlasted by one more second.
        if (adjust().RebootWait())
            settle(31000);
        runUntilIdle();
        // Run once more so that work queued by the first run's completions also finishes before
        // Entered is checked.
        runUntilIdle();
        ASSERT_TRUE(adjust().Entered());
    }
    void enterFactoryMode()
    {
        boxes.Queue(cmcMbResult::Ok);
        // The factory mode asks once, and the queued Ok answers it.
        model->EnterFactoryAdjustMode();
        ASSERT_TRUE(model->FactoryAdjustMode());
    }

    // The cell (category CT_ADJ, logic, arg) of the main window's sheet, or of the
    // adjustment window's.
    std::string shown(cuiSheet& sheet, clLogic logic, int arg = 0)
    {
        // EXPECT is used instead of ASSERT because the helper returns a value. After a failed
        // jump, the text of whichever cell is current comes back.
        EXPECT_TRUE(sheet.JumpToCell(adjustCategory, clIndex(logic), arg)) << clIndex(logic);
        return sheet.DrawnText(sheet.CurrentCol(), sheet.CurrentRow());
    }
    void act(clLogic logic, int arg, int key, const std::string* text = nullptr)
    {
        cuiSheet* sheet = model->CurrentSheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->JumpToCell(adjustCategory, clIndex(logic), arg));
        // Key 0 with a text types that text into the cell; cmcKey::Enter without a text starts the
        // cell's action.
        sheet->DoCellAction(sheet->CurrentCol(), sheet->CurrentRow(), key, 0, text);
    }
    // Dereferences the address, so only items that have one may be passed.
    int imageItem(int item) { return model->Document().Working().GetByte(*imcAdjustItemAddress(item)); }
};

TEST_F(AdjustModeTest, TheAdjustmentReadWaitsForTheRadiosRestartThenEntersOnTheFirstChannelWithData)
{
    boxes.Queue(cmcMbResult::Ok);
    model->RunCommand(clIndex(clLogic::CL_Menu_Ad_Read), 0, {});
    // The caution is the only box before the read starts.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, MainText().GetMultiLineText("GI_Mess_Adjust_Caution"));
    // The state is Reading as soon as the command returns; the read itself runs in runUntilIdle.
    EXPECT_EQ(adjust().State().marker, indAdjustState::Reading);
    runUntilIdle();

    // Read: the radio's image is the working image, the adjustment pages are in the tree.
    EXPECT_EQ(std::memcmp(model->Document().Working().Bytes(), sim.Memory().Bytes(), 0xFF80), 0);
    EXPECT_TRUE(model->AdjustTreeShown());
    ASSERT_NE(model->Tree(), nullptr);
    EXPECT_NE(model->Tree()->FindNodeByReference("GI_Sheet_Adj_Bpf"), nullptr);
    EXPECT_NE(model->Tree()->FindNodeByReference("GI_Sheet_Adj_Power"), nullptr);

    // The reboot wait counts down once a second and closes itself at 0.
    iuiRebootWait* wait = adjust().RebootWait();
    ASSERT_NE(wait, nullptr);
    // The countdown starts at 30 on virtual time.
    EXPECT_EQ(wait->SecondsLeft(), 30);
    EXPECT_TRUE(wait->Message().text().contains("30"));
    settle(1000);
    EXPECT_EQ(wait->SecondsLeft(), 29);
    EXPECT_TRUE(wait->Message().text().contains("29"));
    // After 29 seconds in all, one second is left, and the simulator has still been sent nothing.
    settle(28000);
    EXPECT_FALSE(sim.AdjustEntered()) << "nothing is sent while the radio restarts";
    // Another 1.5 seconds passes zero, and the wait closes itself.
    settle(1500);
    EXPECT_EQ(adjust().RebootWait(), nullptr);
    runUntilIdle();

    EXPECT_TRUE(sim.AdjustEntered());
    EXPECT_EQ(sim.AdjustChannel(), 1) << "channel 1 holds the radio's programmed channel";
    EXPECT_EQ(adjust().Channel(), 1);
    EXPECT_EQ(adjust().State().marker, indAdjustState::Idle);
    EXPECT_EQ(boxes.Boxes().size(), 1u) << "no message after the caution";

    // A plain read afterwards takes the adjustment pages away again.
    boxes.Queue(cmcMbResult::No);
    // A No is queued for the box the plain read may show. The adjustment pages must then leave the
    // tree.
    model->RunCommand(clIndex(clLogic::CL_Menu_Clone_Read), 0, {});
    runUntilIdle();
    EXPECT_FALSE(model->AdjustTreeShown());
    EXPECT_EQ(model->Tree()->FindNodeByReference("GI_Sheet_Adj_Bpf"), nullptr);
}

TEST_F(AdjustModeTest, TheRebootWaitsButtonClosesItEarly)
{
    boxes.Queue(cmcMbResult::Ok);
    model->RunCommand(clIndex(clLogic::CL_Menu_Ad_Read), 0, {});
    runUntilIdle();
    ASSERT_NE(adjust().RebootWait(), nullptr);
    settle(2000);
    // Clicking after 2 seconds spares the remaining 28, and entry follows in the next idle run.
    adjust().RebootWait()->Button().click();
    settle();
    EXPECT_EQ(adjust().RebootWait(), nullptr);
    runUntilIdle();
    EXPECT_TRUE(sim.AdjustEntered());
}

TEST_F(AdjustModeTest, TheFactoryAdjustmentModeEntersWithoutReadingOrWaiting)
{
    enterFactoryMode();
    cmcEeprom& working = model->Document().Working();
    // Clears the first four bytes of channels 1 to 32, then sets one byte of channel 5, so channel
    // 5 is the first channel with data and entry must pick it.
    for (int channel = 1; channel <= 32; ++channel)
        for (int i = 0; i < 4; ++i)
            working.SetByte(channelRecords + 32 * channel + i, 0);
    working.SetByte(channelRecords + 32 * 5 + 3, 0x20);
    // The copy lets the test prove afterwards that no read replaced the working image.
    cmcEeprom before;
    before.CopyFrom(working);

    boxes.Queue(cmcMbResult::Ok);
    model->RunCommand(clIndex(clLogic::CL_Menu_Ad_Read), 0, {});
    EXPECT_EQ(adjust().RebootWait(), nullptr) << "no read, so no restart to wait for";
    runUntilIdle();
    EXPECT_TRUE(sim.AdjustEntered());
    EXPECT_EQ(sim.AdjustChannel(), 5);
    EXPECT_FALSE(working.Differs(before)) << "the working image was not replaced by a read";
    EXPECT_FALSE(model->AdjustTreeShown());
}

TEST_F(AdjustModeTest, ACancelledCautionOrAFailedReadLeavesTheModeAsItWas)
{
    // A cancelled caution sends nothing to the radio.
    boxes.Queue(cmcMbResult::Cancel);
    model->RunCommand(clIndex(clLogic::CL_Menu_Ad_Read), 0, {});
    runUntilIdle();
    EXPECT_EQ(adjust().State().marker, indAdjustState::Idle);
    EXPECT_FALSE(sim.AdjustEntered());

    // With the simulator stopped the read fails, and every flag checked below must be back as it
    // was.
    sim.Stop(); // the radio does not answer
    boxes.Queue(cmcMbResult::Ok);
    model->RunCommand(clIndex(clLogic::CL_Menu_Ad_Read), 0, {});
    runUntilIdle();
    EXPECT_EQ(adjust().State().marker, indAdjustState::Idle);
    EXPECT_FALSE(model->Clone().Manager().AdjustMode());
    EXPECT_FALSE(adjust().Entered());
    EXPECT_EQ(adjust().RebootWait(), nullptr);
    EXPECT_FALSE(model->AdjustTreeShown());
}

// The password dialog is modal: it is answered from inside its own event loop.
void typeIntoPasswordDialog(const QString& text)
{
    // singleShot(0) fires once the modal dialog's own event loop is running. The text goes into
    // its line edit, and its default button is clicked.
    QTimer::singleShot(0, [text] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit*>()->setText(text);
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->isDefault())
                button->click();
    });
}

TEST_F(AdjustModeTest, ATenCharacterPasswordIsAcceptedWhenItsFirstEightAreTyped)
{
    // The password is ten characters, of which only the first eight are typed.
    env.adjustReadPassword = "align2026x";
    typeIntoPasswordDialog("align202");
    boxes.Queue(cmcMbResult::Cancel); // the caution
    model->RunCommand(clIndex(clLogic::CL_Menu_Ad_Read), 0, {});
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, MainText().GetMultiLineText("GI_Mess_Adjust_Caution"));
    // The password counts as accepted even though the caution was cancelled.
    EXPECT_TRUE(adjust().State().passwordAccepted);

    // Accepted for the rest of the run: no dialog the second time.
    boxes.Queue(cmcMbResult::Cancel);
    model->RunCommand(clIndex(clLogic::CL_Menu_Ad_Read), 0, {});
    // The box count grows by the caution alone: no password dialog and no error box.
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

TEST_F(AdjustModeTest, AWrongPasswordEndsTheCommandWithItsMessage)
{
    env.adjustReadPassword = "align2026x";
    // The typed text differs from the password's first eight characters in the last one.
    typeIntoPasswordDialog("align203");
    model->RunCommand(clIndex(clLogic::CL_Menu_Ad_Read), 0, {});
    // The error is the only box, so the caution never appears.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, MainText().GetMultiLineText("GI_AppInd_Opt_AdjReadPwd_Error"));
    EXPECT_FALSE(adjust().State().passwordAccepted);
    EXPECT_EQ(adjust().State().marker, indAdjustState::Idle);
}

TEST_F(AdjustModeTest, TheWindowReadsTheItemsAndTheViewCommandClosesIt)
{
    enterFactoryMode();
    enter();
    model->RunCommand(clIndex(clLogic::CL_Menu_View_Ad), 0, {}); // as the menu item: event 47 follows
    // The posted toggle opens the window, and settle lets it be processed.
    cmcEvents().Post(cmcEvCode::ToggleAdjustWindow);
    settle();
    iuiWinAd* window = adjust().Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(model->AdjustWindowShown());
    runUntilIdle();
    cuiSheet& sheet = window->Sheet();
    // The same bytes appear in decimal, as two-digit hex and scaled to 5 V over 255 with two
    // decimals (item 4 at 51 shows 1.00).
    EXPECT_EQ(shown(sheet, clLogic::CL_WinAD_VIN_Dec), std::to_string(sim.AdjustItem(0)));
    EXPECT_EQ(shown(sheet, clLogic::CL_WinAD_TEMP_Hex), Format("%02X", sim.AdjustItem(1)));
    EXPECT_EQ(shown(sheet, clLogic::CL_WinAD_BER), std::to_string(sim.AdjustItem(48)));
    EXPECT_EQ(shown(sheet, clLogic::CL_WinAD_TxLVIN_V), Format("%.2f", sim.AdjustItem(4) * 5.0 / 255));

    // Update reads again: a value changed in the radio shows.
    cmcEeprom changed;
    changed.CopyFrom(sim.Memory());
    // 0xA5 differs from the 30 written into item 0 at start, so a stale reading would fail the
    // check.
    changed.SetByte(*imcAdjustItemAddress(0), 0xA5);
    sim.SetMemory(changed);
    ASSERT_EQ(sim.AdjustItem(0), 0xA5);
    window->UpdateButton().click();
    runUntilIdle();
    EXPECT_EQ(shown(sheet, clLogic::CL_WinAD_VIN_Dec), std::to_string(sim.AdjustItem(0)));

    // A second toggle closes the window, and its placement is then stored as closed with a real
    // height.
    cmcEvents().Post(cmcEvCode::ToggleAdjustWindow);
    settle();
    EXPECT_EQ(adjust().Window(), nullptr);
    EXPECT_FALSE(model->AdjustWindowShown());
    const cmcFormPosition* placement = env.FindFormPosition(iuiWinAd::DefaultSheet);
    ASSERT_NE(placement, nullptr);
    EXPECT_EQ(placement->open, 0);
    EXPECT_GT(placement->height, 0);
}

TEST_F(AdjustModeTest, ASweepFromTheFilterPageStoresTheMiddleOfThePlateau)
{
    enter();
    // The radio's own value is kept for the comparison with the backup.
    const int before = sim.AdjustItem(122);
    model->ShowSheet("GI_Sheet_Adj_Bpf");
    ASSERT_NE(model->CurrentSheet(), nullptr);
    act(clLogic::CL_Adjust_BpfT1_Sweep, 0, cmcKey::Enter);
    runUntilIdle();
    // Only the caution box is expected; a failure prints the last box's text.
    EXPECT_EQ(boxes.Boxes().size(), 1u) << lastBox().text;
    // The sweep stores the middle of the plateau, which is the configured peak of 100.
    EXPECT_EQ(sim.AdjustItem(122), 100);
    EXPECT_EQ(imageItem(122), 100);
    EXPECT_EQ(shown(*model->CurrentSheet(), clLogic::CL_Adjust_BpfT1, 0), "100");

    // The alignment backup was written before the first store, with what the radio held.
    std::string error;
    const std::optional<indAdjustBackup> backup = indReadAdjustBackup(adjust().BackupPath(), error);
    ASSERT_TRUE(backup.has_value()) << error;
    bool found = false;
    // The backup must hold item 122 with the value it had before the sweep.
    for (const auto& [item, value] : backup->items)
        if (item == 122) {
            found = true;
            EXPECT_EQ(value, before);
        }
    EXPECT_TRUE(found);
}

TEST_F(AdjustModeTest, ASearchFromThePowerPageStoresTheValueThatMeetsTheTarget)
{
    enter();
    model->ShowSheet("GI_Sheet_Adj_Power");
    ASSERT_NE(model->CurrentSheet(), nullptr);
    // Row 0, band 1: target 200 within 4; the simulated measurement is 10 + 80 % of the value.
    EXPECT_EQ(shown(*model->CurrentSheet(), clLogic::CL_Adjust_RfPow, 1), "200 \u00B14");
    act(clLogic::CL_Adjust_RfPow, 1, cmcKey::Enter);
    runUntilIdle();
    const int value = sim.AdjustItem(191);
    // Example: value 237 measures 10 + 189 = 199, within 4 of the target 200.
    EXPECT_LE(std::abs(10 + value * 80 / 100 - 200), 4);
    EXPECT_EQ(imageItem(191), value);
    // The band-1 cell of ParamRfpDatHi shows the stored item 191.
    EXPECT_EQ(shown(*model->CurrentSheet(), clLogic::CL_Adj_ParamRfpDatHi, 1), std::to_string(value));
}

TEST_F(AdjustModeTest, ATypedValueIsStoredAndKeptByTheRadio)
{
    enter();
    model->ShowSheet("GI_Sheet_Adj_Power");
    const std::string typed = "77";
    act(clLogic::CL_Adj_ParamRfpDatL2, 3, 0, &typed); // row 1, band 3: item 211
    runUntilIdle();
    EXPECT_EQ(sim.AdjustItem(211), 77);
    EXPECT_EQ(imageItem(211), 77);
    // The value is checked in the simulator's memory as well as in its live item.
    EXPECT_EQ(sim.Memory().GetByte(*imcAdjustItemAddress(211)), 77) << "kept in the radio's memory";
}

TEST_F(AdjustModeTest, TheBackupIsWrittenBeforeTheFirstStoreAndItsRestorePutsItBack)
{
    enter();
    std::vector<std::pair<int, int>> radioBefore;
    for (int item = 0; item < imcAdjustItemCount; ++item)
        if (imcAdjustItemAddress(item))
            radioBefore.emplace_back(item, sim.AdjustItem(item));
    // Reading alone writes no backup.
    EXPECT_FALSE(std::filesystem::exists(adjust().BackupPath()));

    model->ShowSheet("GI_Sheet_Adj_Power");
    const std::string typed = "5";
    act(clLogic::CL_Adj_ParamRfpDatHi, 0, 0, &typed); // item 190
    runUntilIdle();
    act(clLogic::CL_Adjust_RfPow, 2, cmcKey::Enter); // a search of item 192
    runUntilIdle();
    ASSERT_TRUE(std::filesystem::exists(adjust().BackupPath()));
    EXPECT_EQ(sim.AdjustItem(190), 5);
    // Item 192 started at 72 (30 + 192 mod 150), and the search moved it away.
    EXPECT_NE(sim.AdjustItem(192), 30 + 192 % 150) << "the search changed it";

    // The file dialog's answer is queued before the restore command opens it.
    files.Queue(adjust().BackupPath());
    model->RunCommand(clIndex(clLogic::CL_Menu_Ad_Restore), 0, {});
    runUntilIdle();
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(lastBox().icon, cmcMbIcon::Information) << lastBox().text;
    // Every item must be back to its value before the stores, in both the radio and the working
    // image.
    for (const auto& [item, value] : radioBefore) {
        EXPECT_EQ(sim.AdjustItem(item), value) << "item " << item;
        EXPECT_EQ(imageItem(item), value) << "item " << item;
    }
}

TEST_F(AdjustModeTest, ARestoreIsRefusedForAnotherRadioOrAFileThatIsNoBackup)
{
    enter();
    const std::string other = path("other.txt");
    // A well-formed backup with another radio's identity and a single item.
    ASSERT_EQ(indWriteAdjustBackup(other, {"XYZ000000001", "2026-01-01", {{190, 9}}}), "");
    const std::string notBackup = path("notes.txt");
    {
        QFile file(QString::fromStdString(notBackup));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("shopping list\n");
    }
    // The simulator's store count is taken so that the test can show neither refusal stored
    // anything.
    const int stores = sim.AdjustStores();
    for (const std::string& chosen : {other, notBackup}) {
        files.Queue(chosen);
        model->RunCommand(clIndex(clLogic::CL_Menu_Ad_Restore), 0, {});
        runUntilIdle();
        EXPECT_EQ(lastBox().icon, cmcMbIcon::Error) << chosen;
    }
    EXPECT_EQ(sim.AdjustStores(), stores) << "nothing was stored";
}

// Not part of the test run: the documentation's picture of the adjustment window after the
// items were read, written into the folder TORVANE_SCREENSHOT_DIR names; run it on one line
// with TORVANE_SCREENSHOT_DIR=docs/screenshots QT_QPA_PLATFORM=xcb set:
//   xvfb-run -a -s "-screen 0 1280x900x24" build/test_app --gtest_also_run_disabled_tests
//     --gtest_filter=AdjustModeTest.DISABLED_ScreenshotOfTheAdjustmentWindow
TEST_F(AdjustModeTest, DISABLED_ScreenshotOfTheAdjustmentWindow)
{
    const char* folder = std::getenv("TORVANE_SCREENSHOT_DIR");
    // The disabled test stops at once without the folder variable.
    ASSERT_NE(folder, nullptr) << "TORVANE_SCREENSHOT_DIR names the folder of the picture";
    enter();
    cmcEvents().Post(cmcEvCode::ToggleAdjustWindow);
    settle();
    ASSERT_NE(adjust().Window(), nullptr);
    runUntilIdle();
    iuiWinAd& window = *adjust().Window();
    // The height is the sheet's preferred height plus the OK button and 24 pixels, so the picture
    // shows every row.
    window.resize(window.width(), window.Sheet().PreferredHeight() + window.OkButton().height() + 24);
    settle();
    const QString file = QString::fromLocal8Bit(folder) + "/adjustment-window.png";
    EXPECT_TRUE(window.grab().save(file)) << file.toStdString();
}

} // namespace

namespace {

using AdjustModeTcpTest = MainWindowTcpTestBed;

TEST_F(AdjustModeTcpTest, EnterReadAndStoreOverTcp)
{
    indDocument radio;
    ASSERT_EQ(radio.LoadInitialFile(ShippedTexts::ProgramFolder() + "RB8826T_Initial.icf"), cmcIcfResult::Ok);
    ASSERT_EQ(radio.Save(path("radio.icf")), cmcIcfResult::Ok);
    // Port 0 lets the system choose a free port; the child reports the address on its first line.
    ChildProgram sim("torvane-radiosim", {"--tcp", "127.0.0.1:0", "--image", path("radio.icf")});
    ASSERT_EQ(sim.FirstLine().rfind("listening 127.0.0.1:", 0), 0u) << sim.FirstLine();
    start(sim.Where());
    iuiAdjustMode& adjust = model->Adjustment();

    boxes.Queue(cmcMbResult::Ok);
    model->RunCommand(clIndex(clLogic::CL_Menu_Ad_Read), 0, {});
    // This test runs in real time, so it waits for up to 60 seconds instead of settling on virtual
    // time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return adjust.RebootWait() != nullptr; }, 60000));
    adjust.RebootWait()->Button().click(); // the simulator needs no restart
    // Entry is complete once a channel is chosen and the clone manager is no longer busy.
    ASSERT_TRUE(QTest::qWaitFor([&] { return adjust.Channel() != 0 && !model->Clone().Manager().IsBusy(); }, 60000));
    EXPECT_EQ(boxes.Boxes().size(), 1u) << boxes.Boxes().back().text;

    // ReadItems only starts the exchange, and finished() waits for it to end.
    ASSERT_TRUE(adjust.ReadItems());
    ASSERT_TRUE(finished());
    const clAdjustAccess::Reading first = adjust.ReadingAt(0);
    ASSERT_TRUE(first.value.has_value());
    EXPECT_EQ(*first.value, radio.Working().GetByte(*imcAdjustItemAddress(first.item)));

    ASSERT_TRUE(adjust.Store(first.item, 77));
    ASSERT_TRUE(finished());
    ASSERT_TRUE(adjust.ReadItems());
    ASSERT_TRUE(finished());
    // A second read shows that the stored value came back from the simulator itself.
    EXPECT_EQ(adjust.ReadingAt(0).value, 77) << "the radio keeps the stored value";
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

} // namespace
