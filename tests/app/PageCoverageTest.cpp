// Every page of the radio as the main window shows it: every page the tree reaches (the
// maker's pages in the maker mode, the repeater window's sheet from the repeaters page)
// builds and draws on the default image and on a full one (32 channels, 500 individual IDs,
// 500 talk groups, 20 repeaters) without a "*Yet*" or "error" cell and without changing a
// byte; and every logic with a place in the image (a setting of the settings map or a field
// of a record) is on one of them, unless it is listed below with the reason this model does
// not show it.
// The cells' headers come before Qt's: Qt defines "slots" as a macro.
#include "cells/clFieldRow.h"
#include "cells/clLogic.h"
#include "cells/datCh.h"
#include "cells/datCounts.h"
#include "cells/datMemoryMap.h"
#include "cells/datRecordKind.h"
#include "cells/datRecordLayout.h"
#include "cells/datSettingsMap.h"

#include "MainWindowTestBed.h"

#include "ui/iuiTree.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <iostream>
#include <map>
#include <set>

namespace {

using L = clLogic;

// Logics with a place that this model's pages leave off, and why.
constexpr const char* mskReason = "MSK signalling: no channel of this family can switch it on";
constexpr const char* mdcReason = "MDC signalling: this family has none (its tables are not kept)";
constexpr const char* variantReason = "another model's variant of a channel field shown on the bank page";
constexpr const char* mobileReason = "mobile radios only; this family is handheld";
constexpr const char* handheldReason = "the handheld variant (_HH) of the same setting is shown";
constexpr const char* contrastReason = "the display contrast is shown by CL_SetM_LcdContrast over the same bits";
constexpr const char* otherStandardReason = "dPMR, PMR and P25 operation: other models";
// Each key is a logic that the second test accepts as absent from every page; the string is the
// reason. The same test fails when a listed logic is drawn anyway, so an entry must be removed
// once a page shows it. Only logics that also have a place are checked, so a key with no place is
// never tested.
const std::map<clLogic, const char*> notOnAPage{
    {L::CL_Digi_NacCh_Sel, "NAC channels belong to another digital standard; this family's channels have no NAC"},
    {L::CL_Mch_Nar, "the bandwidth is shown by CL_Mch_WNM, which holds all four widths"},
    {L::CL_Mch_Nar_Pmr, variantReason},
    {L::CL_Mch_AutoReset_Pmr, variantReason},
    {L::CL_Mch_Log_Pmr, variantReason},
    {L::CL_Mch_AutoReset_Vuda, variantReason},
    {L::CL_Mch_Log_Vuda, variantReason},
    {L::CL_Mch_TxInh_Vuda, variantReason},
    {L::CL_Mch_Tot_Vuda, variantReason},
    {L::CL_Mch_PwrSave_Vuda, variantReason},
    {L::CL_Msk_AdrRange_Common, mskReason},
    {L::CL_Msk_AdrRange_CountryCode, mskReason},
    {L::CL_Msk_AdrRange_Killer, mskReason},
    {L::CL_Msk_IdGroup_Text, mskReason},
    {L::CL_Msk_IdGroup_Alert, mskReason},
    {L::CL_Msk_IdGroup_Bell, mskReason},
    {L::CL_Msk_IdGroup_SFunc, mskReason},
    {L::CL_Msk_CallList_Digit, mskReason},
    {L::CL_Msk_CallList_Text, mskReason},
    {L::CL_Msk_CallList_Update, mskReason},
    {L::CL_Msk_CallList_Sel, mskReason},
    {L::CL_Msk_Msg_Status_Beep, mskReason},
    {L::CL_Msk_Msg_Status_Horn, mskReason},
    {L::CL_Msk_Msg_Status_Auto, mskReason},
    {L::CL_Msk_Msg_Status_SFunc, mskReason},
    {L::CL_Msk_Msg_Status_Rriority, mskReason},
    {L::CL_Msk_Msg_Status_Selection, mskReason},
    {L::CL_Msk_Msg_Status_Text_Rx, mskReason},
    {L::CL_Msk_Msg_Status_Text_Tx, mskReason},
    {L::CL_Msk_Msg_ShortTxtTxMsg_1, mskReason},
    {L::CL_Msk_Msg_ShortTxtTxMsg_Sel, mskReason},
    {L::CL_Msk_TimingErr_NA, mskReason},
    {L::CL_Msk_TimingErr_NM, mskReason},
    {L::CL_Msk_TimingErr_NR, mskReason},
    {L::CL_Msk_TimingErr_TAC, mskReason},
    {L::CL_Msk_TimingErr_BusyCheck, mskReason},
    {L::CL_Msk_TimingErr_LetAck, mskReason},
    {L::CL_Msk_TimingErr_LetCall, mskReason},
    {L::CL_Msk_Cfg_Enc_PttCall, mskReason},
    {L::CL_Msk_Cfg_Enc_PreEmphasis, mskReason},
    {L::CL_Msk_Cfg_Enc_SyncvWord, mskReason},
    {L::CL_Msk_Cfg_Enc_PttSideTone, mskReason},
    {L::CL_Msk_Cfg_Dec_BeepRepeatTimer, mskReason},
    {L::CL_Msk_Cfg_Dec_MuteMskTone, mskReason},
    {L::CL_Msk_Cfg_Dec_ANI_Disp, mskReason},
    {L::CL_Msk_Cfg_Dec_ANI_Disp_Timer, mskReason},
    {L::CL_Msk_Cfg_Status_FixBaseId, mskReason},
    {L::CL_Msk_Cfg_Status_Send_PrioA, mskReason},
    {L::CL_Msk_Cfg_Status_Send_On, mskReason},
    {L::CL_Msk_Cfg_Status_Send_Off, mskReason},
    {L::CL_Msk_Cfg_Gps_FixBaseId, mskReason},
    {L::CL_Msk_Cfg_Gps_Send_Base, mskReason},
    {L::CL_Msk_Cfg_Gps_Auto, mskReason},
    {L::CL_Msk_Cfg_Gps_TimeMarker, mskReason},
    {L::CL_Msk_Cfg_Gps_IntervalTimer, mskReason},
    {L::CL_Msk_Cfg_Gps_Send_Logoff, mskReason},
    {L::CL_Msk_Cfg_Gps_Send_Status, mskReason},
    {L::CL_Msk_Cfg_Gps_Send_Sdm, mskReason},
    {L::CL_Msk_Cfg_Gps_Send_Emer, mskReason},
    {L::CL_Msk_Cfg_Gps_Send_ManDown, mskReason},
    {L::CL_Msk_Cfg_Gps_Sentence, mskReason},
    {L::CL_Msk_Cfg_Etc_PttEnableAtConnect, mskReason},
    {L::CL_KDisp_HangAct_Moni, mobileReason},
    {L::CL_KDisp_HangAct_Scan, mobileReason},
    {L::CL_KDisp_HangAct_PrioA, mobileReason},
    {L::CL_KDisp_HangAct_ScanSuspend, mobileReason},
    {L::CL_KDisp_PwrSW, handheldReason},
    {L::CL_SetM_Backlight, handheldReason},
    {L::CL_SetM_LcdContrast_Lv128, contrastReason},
    {L::CL_SetM_LcdContrast_Lv8, contrastReason},
    {L::CL_SetM_Fan, mobileReason},
    {L::CL_SetM_HornOut, mobileReason},
    {L::CL_USetM_Fan, mobileReason},
    {L::CL_USetM_HornOut, mobileReason},
    {L::CL_Comm_ClonePasswordStr_Old, "the same 16 bytes as CL_Comm_ClonePasswordStr, which the page shows"},
    {L::CL_Common_Tot_LocalMic, "the same byte as CL_Comm_Tot_Timer, which the page shows"},
    {L::CL_Comm_Tot_Dtmf_ID_Out, "the same bit as CL_Comm_Tot_ID_Out, which the page shows"},
    {L::CL_Comm_DSub25_Speed, mobileReason},
    {L::CL_Comm_FrontSpeaker, mobileReason},
    {L::CL_Exp_Ignition, mobileReason},
    {L::CL_Exp_IgnitionTimer, mobileReason},
    {L::CL_ScanComm_AutoChCall_PmrOnly, otherStandardReason},
    {L::CL_5TRx_CompareDigit, "positions 1 to 7 of the bits CL_10TRx_CompareDigit shows"},
    {L::CL_Maker_Digital_LET_dPMR, otherStandardReason},
    {L::CL_Maker_Digital_MixedTimerA_dPMR, otherStandardReason},
    {L::CL_Maker_Digital_MixedTimerA_P25, otherStandardReason},
    {L::CL_Maker_Digital_DaswDelayTimer_dPMR, otherStandardReason},
    {L::CL_Mdc_General_Mdc_On, mdcReason},
    {L::CL_Mdc_General_Self_Id, mdcReason},
    {L::CL_Mdc_General_Group_Id, mdcReason},
    {L::CL_Mdc_General_Initial_Tx_Delay, mdcReason},
    {L::CL_Mdc_SelCall_Rx, mdcReason},
    {L::CL_Mdc_SelCall_Tx, mdcReason},
    {L::CL_Mdc_SelCall_BeepType, mdcReason},
    {L::CL_Mdc_SelCall_Show_Icon, mdcReason},
    {L::CL_Mdc_CallAlert_Rx, mdcReason},
    {L::CL_Mdc_CallAlert_Tx, mdcReason},
    {L::CL_Mdc_CallAlert_Beep_Type, mdcReason},
    {L::CL_Mdc_CallAlert_Beep_Length, mdcReason},
    {L::CL_Mdc_CallAlert_Show_Icon, mdcReason},
    {L::CL_Mdc_CallAlert_Request_Ack, mdcReason},
    {L::CL_Mdc_CallAlert_Num_Retry, mdcReason},
    {L::CL_Mdc_CallAlert_Ack_Wait, mdcReason},
    {L::CL_Mdc_CallAlert_Ack_Delay, mdcReason},
    {L::CL_Mdc_CallAlert_Display_Time, mdcReason},
    {L::CL_Mdc_RadioChk_Rx, mdcReason},
    {L::CL_Mdc_RadioChk_Tx, mdcReason},
    {L::CL_Mdc_RadioChk_Num_Retry, mdcReason},
    {L::CL_Mdc_Emg_Rx, mdcReason},
    {L::CL_Mdc_Emg_Tx, mdcReason},
    {L::CL_Mdc_Emg_Status_No, mdcReason},
    {L::CL_Mdc_Emg_No_Disp, mdcReason},
    {L::CL_Mdc_Emg_No_Polite, mdcReason},
    {L::CL_Mdc_Emg_No_Impolite, mdcReason},
    {L::CL_Mdc_Emg_Ignore_Other, mdcReason},
    {L::CL_Mdc_Emg_Disp_Time, mdcReason},
    {L::CL_Mdc_Emg_Ack_Wait, mdcReason},
    {L::CL_Mdc_Emg_Free_Wait, mdcReason},
    {L::CL_Mdc_PttId_Rx, mdcReason},
    {L::CL_Mdc_PttId_Tx, mdcReason},
    {L::CL_Mdc_PttId_Pttid_Dwn, mdcReason},
    {L::CL_Mdc_PttId_Pttid_Up, mdcReason},
    {L::CL_Mdc_PttId_Rt_Beep, mdcReason},
    {L::CL_Mdc_PttId_Cu_Beep, mdcReason},
    {L::CL_Mdc_PttId_Pre_Time, mdcReason},
    {L::CL_Mdc_PttId_Post_Time, mdcReason},
    {L::CL_Mdc_Stun_Rx, mdcReason},
    {L::CL_Mdc_Stun_Tx, mdcReason},
    {L::CL_Mdc_Stun_No_Retry, mdcReason},
    {L::CL_Mdc_Revive_Rx, mdcReason},
    {L::CL_Mdc_Revive_Tx, mdcReason},
    {L::CL_Mdc_Revive_No_Retry, mdcReason},
    {L::CL_Mdc_General_10key_Timeout, mdcReason},
    {L::CL_Mdc_General_Menu_Timeout, mdcReason},
    {L::CL_Mdc_Status_Rx, mdcReason},
    {L::CL_Mdc_Status_Tx_Ack, mdcReason},
    {L::CL_Mdc_Status_Num_Retry, mdcReason},
    {L::CL_Mdc_Status_Ack_Time, mdcReason},
    {L::CL_Mdc_Status_Ack_Wait, mdcReason},
    {L::CL_Mdc_Status_Disp_Time, mdcReason},
    {L::CL_Mdc_Status_Ack, mdcReason},
    {L::CL_Mdc_Status_Strip, mdcReason},
    {L::CL_Mdc_Status_On_Pwr_Up, mdcReason},
    {L::CL_Mdc_Status_Enabled, mdcReason},
    {L::CL_Mdc_Alias1_Strip, mdcReason},
    {L::CL_Mdc_Alias1_Beep_Type, mdcReason},
    {L::CL_Mdc_Alias1_ID, mdcReason},
    {L::CL_Mdc_Alias1_Text, mdcReason},
    {L::CL_Mdc_Status_Tx, mdcReason},
    {L::CL_Mdc_General_Mute_Type, mdcReason},
    {L::CL_Mdc_General_DOS_Time, mdcReason},
    {L::CL_Mdc_General_Coast_Time, mdcReason},
    {L::CL_Mdc_General_Auto_Reset, mdcReason},
    {L::CL_Mdc_General_Mute_MSK, mdcReason},
    {L::CL_Mdc_General_Tones_Req, mdcReason},
    {L::CL_Mdc_SelCall_RT_Beep, mdcReason},
    {L::CL_Mdc_Emg_Cycle_Delay, mdcReason},
    {L::CL_Mdc_Msg_RX, mdcReason},
    {L::CL_Mdc_Msg_TX, mdcReason},
    {L::CL_Mdc_Msg_No_Retry, mdcReason},
    {L::CL_Mdc_Msg_Ack_Time, mdcReason},
    {L::CL_Mdc_Msg_Ack_Wait, mdcReason},
    {L::CL_Mdc_Msg_Disp_Time, mdcReason},
    {L::CL_Mdc_Msg_Request_Ack, mdcReason},
    {L::CL_Mdc_Msg_Strip_Tones, mdcReason},
    {L::CL_Mdc_Msg_Enabled, mdcReason},
    {L::CL_Mdc_System_List_Revive, mdcReason},
    {L::CL_Mdc_Status_Poll_Tx, mdcReason},
    {L::CL_Mdc_CallAlert_Rx_Log, mdcReason},
    {L::CL_Mdc_CallAlert_EXO_Out, mdcReason},
    {L::CL_Mdc_SelCall_Rx_Log, mdcReason},
    {L::CL_Mdc_SelCall_EXO_Out, mdcReason},
    {L::CL_Mdc_Emg_Rx_Log, mdcReason},
    {L::CL_Mdc_Emg_Rx_Send_Ack, mdcReason},
    {L::CL_Mdc_Emg_EXO_Out, mdcReason},
    {L::CL_Mdc_Emg_Ack_Delay, mdcReason},
    {L::CL_Mdc_General_Log_Enabled, mdcReason},
    {L::CL_Mdc_General_Log_Action_Type, mdcReason},
};

// The pages the tree reaches, and the repeater window's sheet behind the repeaters page.
std::vector<std::string> reachablePages(iuiTree& tree)
{
    std::vector<std::string> pages;
    // Walks every item of the tree's view in the iterator's order, whether or not it is expanded.
    // Only items whose cell carries a non-empty reference become pages, so grouping nodes are
    // skipped. Duplicates are kept, so a page reached from two nodes is drawn twice.
    for (QTreeWidgetItemIterator it(tree.View()); *it; ++it) {
        const cmcCellObj* cell = tree.CellOf(*it);
        if (cell && cell->argText && !cell->argText->empty())
            pages.push_back(*cell->argText);
    }
    // The repeater window's sheet is not a tree node. It is appended by its reference so that
    // drawEveryPage opens and checks it like any other page.
    pages.emplace_back("GI_Sheet_RptSetWin,R 9");
    return pages;
}

// Fills the working image to the counts the test names. Every record is read from the image, given
// distinct values, and written back, so the other fields keep their current bytes. The filled
// image is then made the saved state.
void makeFull(indDocument& document)
{
    cmcEeprom& image = document.Working();
    // The count is set before the slots are written, so the 32 slots are live records when the
    // pages read them.
    datSetChannelCount(image, 0, 32);
    for (int slot = 0; slot < 32; ++slot) {
        datCh channel(image);
        channel.decode(datKindChannel, slot);
        // Each slot is 12500 above the one before it, so the frequencies never repeat. For
        // example, slot 5 gets 440062500 for receive and 445062500 for transmit.
        channel.Set(datField::ChRxFreq, 440'000'000u + 12'500u * static_cast<std::uint32_t>(slot));
        channel.Set(datField::ChTxFreq, 445'000'000u + 12'500u * static_cast<std::uint32_t>(slot));
        channel.encode(datKindChannel, slot);
    }
    // The same loop serves both kinds. Each pair names the record kind and the field that holds
    // its ID.
    for (const auto& [kind, field] : {std::pair{datKindIndividualId, datField::IndId},
                                      std::pair{datKindTalkGroup, datField::TgId}}) {
        datSetUsedCount(image, kind, 0, 500);
        for (int entry = 0; entry < 500; ++entry) {
            datCh record(image);
            record.decode(kind, entry);
            // The IDs run from 1000 to 1499, one per entry, so no two entries of a kind share an
            // ID.
            record.Set(field, static_cast<std::uint32_t>(1000 + entry));
            record.encode(kind, entry);
        }
    }
    datSetRepeaterCount(image, 0, 20);
    for (int repeater = 0; repeater < 20; ++repeater) {
        datCh record(image);
        record.decode(datKindRepeater, repeater);
        // Repeaters step by 25000. For example, repeater 19 gets 450475000 for receive and
        // 455475000 for transmit.
        record.Set(datField::RptRxFreq, 450'000'000u + 25'000u * static_cast<std::uint32_t>(repeater));
        record.Set(datField::RptTxFreq, 455'000'000u + 25'000u * static_cast<std::uint32_t>(repeater));
        record.encode(datKindRepeater, repeater);
    }
    // The conversion must report no failure, which is a false result. An ASSERT here ends only
    // this helper, not the test that called it.
    ASSERT_FALSE(Static2Dynamic(image, false));
    // Records the filled image as the saved state, so the document is not left marked modified
    // before the pages are drawn again.
    document.MarkSaved();
}

class PageCoverageTest : public MainWindowTest {
protected:
    PageCoverageTest()
    {
        // Entering maker mode raises a message box, and this queued Ok answers it. drawEveryPage
        // later expects that box to be the only one recorded.
        boxes.Queue(cmcMbResult::Ok);
        model->EnterMakerMode(); // the maker's pages and rows too
        // Lets queued events run, so the tree holds the maker's pages before reachablePages reads
        // it.
        settle();
    }

    // Draws every cell of every page; answers the logics seen and the problems found.
    std::set<int> drawEveryPage(std::vector<std::string>& problems)
    {
        std::set<int> seen;
        // The copy is taken once, before the first page. After any page changes a byte, that page
        // and every page drawn after it report a change.
        cmcEeprom before;
        before.CopyFrom(model->Document().Working());
        for (const std::string& page : reachablePages(*model->Tree())) {
            model->ShowSheet(page);
            cuiSheet* sheet = model->CurrentSheet();
            // A null current sheet after ShowSheet means the reference did not build a page. The
            // page is reported and skipped.
            if (!sheet) {
                problems.push_back(page + ": does not open");
                continue;
            }
            for (int row = 0; row < sheet->RowCount(); ++row)
                for (int col = 0; col < sheet->ColCount(); ++col) {
                    const cmcCellObj& cell = sheet->CellAt(col, row).cell;
                    // Cells with no logic, such as headers and blank cells, are neither counted
                    // nor checked.
                    if (!cell.HasLogic())
                        continue;
                    // The logic counts as seen even when its text is reported below. Coverage and
                    // clean drawing are therefore judged separately.
                    seen.insert(cell.logic);
                    const std::string text = sheet->DrawnText(col, row);
                    // Both searches are case-sensitive substring matches, so a cell that shows
                    // "Error" with a capital E is not caught.
                    if (text.find("*Yet*") != std::string::npos || text.find("error") != std::string::npos)
                        problems.push_back(page + ": " + std::string(clLogicName(cell.logic)) + " draws '" +
                                           text + "'");
                }
            if (model->Document().Working().Differs(before))
                problems.push_back(page + ": drawing it changed the image");
        }
        // Boxes() holds every box since the fixture began, including the maker caution, so any box
        // raised while drawing makes the size exceed one.
        EXPECT_TRUE(boxes.Boxes().size() == 1) << "no message while drawing, after the maker caution";
        return seen;
    }
};

// The logics with a place in the image, each once.
std::set<int> placedLogics()
{
    std::set<int> placed;
    for (const datSettingDef& row : datSettingsMap()) {
        placed.insert(clIndex(row.logic));
        // Count_ marks a row that has no second logic, so only a real one is added.
        if (row.logic2 != clLogic::Count_)
            placed.insert(clIndex(row.logic2));
    }
    // Logics come from the settings map and from both field-row tables. The std::set keeps a logic
    // placed in more than one of them only once.
    for (const auto rows : {clChannelFieldRows(), clRecordFieldRows()})
        for (const clFieldRow& row : rows)
            placed.insert(clIndex(row.logic));
    return placed;
}

} // namespace

TEST_F(PageCoverageTest, EveryPageDrawsCleanlyOnTheDefaultAndAFullImage)
{
    std::vector<std::string> problems;
    // Coverage is taken from the default image only. The pass over the full image below checks
    // drawing and bytes, and its seen set is discarded.
    const std::set<int> seenDefault = drawEveryPage(problems);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);

    // Fills the same document the first pass used. The second drawEveryPage then compares against
    // the full image, not the default one.
    makeFull(model->Document());
    problems.clear();
    (void)drawEveryPage(problems);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    // More than 300 distinct logics must be drawn. An empty tree or sheets that fail to build
    // would otherwise leave the problem lists empty and pass.
    EXPECT_GT(seenDefault.size(), 300u);
}

TEST_F(PageCoverageTest, EveryLogicWithAPlaceIsOnAPageOrListedWithItsReason)
{
    std::vector<std::string> problems;
    const std::set<int> seen = drawEveryPage(problems);
    const std::set<int> placed = placedLogics();
    std::vector<std::string> missing;
    std::vector<std::string> listedButShown;
    int onPage = 0;
    // Only placed logics are walked, so a logic that is drawn but has no place in the image is
    // neither counted nor reported.
    for (int logic : placed) {
        const bool shown = seen.count(logic) != 0;
        // The set holds ints, so each one is cast back to clLogic to look it up in the map's keys.
        const bool excused = notOnAPage.count(static_cast<clLogic>(logic)) != 0;
        onPage += shown ? 1 : 0;
        if (!shown && !excused)
            missing.emplace_back(clLogicName(logic));
        if (shown && excused)
            listedButShown.emplace_back(clLogicName(logic));
    }
    std::string names;
    for (const std::string& name : missing)
        names += " " + name;
    EXPECT_TRUE(missing.empty()) << missing.size() << " logics on no page:" << names;
    EXPECT_TRUE(listedButShown.empty()) << "listed as left off but shown: "
                                        << ::testing::PrintToString(listedButShown);
    // The summary line is informational and asserts nothing. The last figure counts every map
    // entry, including any entry that has no place.
    std::cout << "logics with a place: " << placed.size() << ", on a page: " << onPage
              << ", left off with a reason: " << notOnAPage.size() << "\n";
}
