// torvane-cli get, set and settings run as a program on files made with the tool itself.
#include "base/cmcText.h"
#include "cells/clLogic.h"
#include "cells/cmcFCache.h"
#include "cells/datCh.h"
#include "cells/datCounts.h"
#include "cells/datRecordKind.h"
#include "cells/datSettingsMap.h"
#include "cells/indDocument.h"
#include "support/ShippedTexts.h"
#include "tools/CliToolTest.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The fixture takes newFile, path, cli and open from CliToolTest unchanged.
class CliCellTest : public CliToolTest {};

TEST_F(CliCellTest, CellsAreNamedAsInTheOverlaysAndBadNamesAreUsageErrors)
{
    const std::string file = newFile("a.icf");
    // get prints one line per named cell in the order given: a new file's first channel name is
    // empty, and CL_EeDebugWin_Adr shows its logic index followed by *Yet*.
    const CliRun got = cli("get '" + file + "' CT_Mch.CL_Mch_Text[0] CL_EeDebugWin_Adr");
    ASSERT_EQ(got.exitCode, 0) << got.err;
    EXPECT_EQ(CliLinesOf(got.out),
              (std::vector<std::string>{"", Format("%d *Yet*", clIndex(clLogic::CL_EeDebugWin_Adr))}));

    // Refused names: an unknown cell, an unknown table, row 32, a row that is not a number, text
    // after the bracket, and a row index on a cell that is not in a table.
    for (const char* bad : {"CL_NoSuchCell", "CT_Nope.CL_Mch_Text[0]", "CT_Mch.CL_Mch_Text[32]",
                            "CT_Mch.CL_Mch_Text[x]", "CT_Mch.CL_Mch_Text[1]x", "CL_SetM_BeepOn[3]"}) {
        const CliRun run = cli("get '" + file + "' '" + std::string(bad) + "'");
        EXPECT_EQ(run.exitCode, 64) << bad;
        EXPECT_FALSE(run.err.empty()) << bad;
    }
    // set without "=" is a usage error; get on a file that cannot be read exits with 1.
    EXPECT_EQ(cli("set '" + file + "' CL_SetM_BeepOn").exitCode, 64);
    EXPECT_EQ(cli("get '" + path("missing.icf") + "' CL_SetM_BeepOn").exitCode, 1);
}

TEST_F(CliCellTest, SetChoosesListItemsByLabelOrValueAndSavesOnlyWhenAllAreTaken)
{
    const std::string file = newFile("a.icf");
    const std::string before = CliReadAll(file);
    // The first line of get is the label the beep setting shows on a new file.
    const std::string on = CliLinesOf(cli("get '" + file + "' CL_SetM_BeepOn").out).at(0);

    // One refused assignment: nothing is saved.
    const CliRun refused = cli("set '" + file + "' CL_SetM_BeepOn=#0 'CL_SetM_BeepOn=No such item'");
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_NE(refused.err.find("No such item"), std::string::npos) << refused.err;
    EXPECT_EQ(CliReadAll(file), before);

    // With -o the result goes to the other file and the source is not written.
    const CliRun byValue = cli("set '" + file + "' CL_SetM_BeepOn=#0 -o '" + path("off.icf") + "'");
    ASSERT_EQ(byValue.exitCode, 0) << byValue.err;
    EXPECT_EQ(CliReadAll(file), before) << "-o leaves the file alone";
    {
        const auto opened = open(path("off.icf"));
        // Value 0 leaves the bit the test reads clear.
        EXPECT_EQ(opened->document.Working().GetByte(0x107AE) & 0x80, 0);
    }
    const std::string off = CliLinesOf(byValue.out).at(0);
    EXPECT_NE(off, on);

    // Giving the original label sets the same bit again, and set echoes that label.
    const CliRun byLabel = cli("set '" + path("off.icf") + "' 'CL_SetM_BeepOn=" + on + "'");
    ASSERT_EQ(byLabel.exitCode, 0) << byLabel.err;
    EXPECT_EQ(CliLinesOf(byLabel.out), std::vector<std::string>{on});
    const auto opened = open(path("off.icf"));
    EXPECT_EQ(opened->document.Working().GetByte(0x107AE) & 0x80, 0x80);
}

TEST_F(CliCellTest, AFrequencyOnTheFirstBlankRowAddsTheChannel)
{
    const std::string file = newFile("a.icf");
    // A frequency on the first blank row of the channel table creates channel 0; its name is set
    // in the same command.
    const CliRun set = cli("set '" + file + "' CT_Mch.CL_Mch_FreqR[0]=146.52 CT_Mch.CL_Mch_Text[0]=NORTH");
    ASSERT_EQ(set.exitCode, 0) << set.err;
    // The frequency is echoed with six decimals.
    EXPECT_EQ(CliLinesOf(set.out), (std::vector<std::string>{"146.520000", "NORTH"}));
    const auto opened = open(file);
    const cmcEeprom& image = opened->document.Working();
    EXPECT_EQ(datChannelCount(image, 0), 1);
    datCh channel(image);
    channel.decode(datKindChannel, 0);
    // 146.52 is stored as 146520000, and the transmit frequency takes the receive value.
    EXPECT_EQ(channel.Get(datField::ChRxFreq), 146'520'000u);
    EXPECT_EQ(channel.Get(datField::ChTxFreq), 146'520'000u);

    // Off the channel raster: refused with the program's message, nothing saved.
    const std::string saved = CliReadAll(file);
    // 146.5201 lies off the raster: code 3, the message names the cell, and the file is unchanged.
    const CliRun refused = cli("set '" + file + "' CT_Mch.CL_Mch_FreqR[0]=146.5201");
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_NE(refused.err.find("CL_Mch_FreqR"), std::string::npos) << refused.err;
    EXPECT_EQ(CliReadAll(file), saved);
}

TEST_F(CliCellTest, SettingsOfOneFileAppliedToAnotherMakeThemAgree)
{
    const std::string original = newFile("original.icf");
    const std::string copy = newFile("copy.icf");
    // Change settings of the copy: every list setting to its last item, every number to
    // its highest value, and a few of other codecs through the tool (a timer, a text, a
    // flag string in its display form, a fixed-point value).
    {
        const auto opened = open(copy);
        cmcEeprom& image = opened->document.Working();
        for (const datSettingDef& row : datSettingsMap()) {
            for (int n = 0; n < datSettingElements(row); ++n) {
                if (row.IsList()) {
                    // A marked-choice setting builds its labels with FlexMark, any other list with
                    // Flex0; the last item by value is written, and a list with no items is left
                    // alone.
                    const int flex =
                        clIndex(row.codec == datSetCodec::MarkedChoice ? clLogic::FlexMark : clLogic::Flex0);
                    const cmcFCacheRecord& items = SelectionLabels().Build(row.list, flex);
                    if (!items.byValue.empty())
                        datWriteSetting(image, row, n, items.byValue.back().value);
                } else if (row.codec == datSetCodec::Number) {
                    // A number setting gets the high end of the range the image allows for it.
                    datWriteSetting(image, row, n, datSettingRange(image, row).hi);
                }
            }
        }
        // The copy is saved before the tool edits it, so the tool reads these changed values.
        ASSERT_EQ(opened->document.Save(copy), cmcIcfResult::Ok);
    }
    const CliRun changed =
        cli("set '" + copy +
            "' CL_Comm_Tot_Timer=45 CL_KDisp_OpeningText=HELLO CL_10TRx_CompareDigit=1_3_5_____ "
            "CL_Comm_Tot_Reset=7");
    ASSERT_EQ(changed.exitCode, 0) << changed.err;
    // Each value is echoed in its display form: the timer padded to " 45", the fixed-point value
    // as "  7.000".
    EXPECT_EQ(CliLinesOf(changed.out), (std::vector<std::string>{" 45", "HELLO", "1_3_5_____", "  7.000"}));

    const CliRun exported = cli("settings '" + original + "'");
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const std::vector<std::string> lines = CliLinesOf(exported.out);
    ASSERT_FALSE(lines.empty());
    // Each exported line separates the setting's name from its value with a tab.
    EXPECT_EQ(lines[0].find('\t') != std::string::npos, true);
    std::ofstream(path("list.txt")) << exported.out;
    // Before the apply the two listings must differ, or the test below proves nothing.
    EXPECT_NE(cli("settings '" + copy + "'").out, exported.out);

    const CliRun applied = cli("settings '" + copy + "' --apply '" + path("list.txt") + "'");
    ASSERT_EQ(applied.exitCode, 0) << applied.err;
    // --apply prints the listing it leaves behind, which must be the original's.
    EXPECT_EQ(applied.out, exported.out);
    EXPECT_EQ(cli("settings '" + copy + "'").out, exported.out);

    // The bytes every setting occupies agree too; but a setting whose stored 0 reads as
    // another value shows one text for two stored values, and the text alone cannot tell
    // which of them the original holds.
    const auto a = open(original);
    const auto b = open(copy);
    for (const datSettingDef& row : datSettingsMap()) {
        for (int n = 0; n < datSettingElements(row); ++n) {
            // A setting whose stored 0 reads as zeroReadsAs is skipped when the original shows
            // that value, since either stored value gives the same text.
            if (row.zeroReadsAs != 0 && datReadSetting(a->document.Working(), row, n) == row.zeroReadsAs)
                continue;
            // Only the masked bits of each byte the setting occupies are compared.
            for (const datSetByte& byte : datSettingBytes(row, n)) {
                EXPECT_EQ(a->document.Working().GetByte(byte.address) & byte.mask,
                          b->document.Working().GetByte(byte.address) & byte.mask)
                    << clLogicName(clIndex(row.logic)) << "[" << n << "] at " << byte.address;
            }
        }
    }

    std::ofstream(path("bad.txt")) << "CL_SetM_BeepOn without a tab\n";
    // A line without a tab is a usage error.
    EXPECT_EQ(cli("settings '" + copy + "' --apply '" + path("bad.txt") + "'").exitCode, 64);
}

} // namespace

TEST_F(CliCellTest, AppliedSettingsMayDependOnSettingsListedAfterThem)
{
    const std::string file = newFile("limits.icf");
    // Max 400 is set before Min 300, so each value is taken in the order given.
    ASSERT_EQ(
        cli("set '" + file + "' CL_Digi_Grp_Set_BlockDecode_Max=400 CL_Digi_Grp_Set_BlockDecode_Min=300")
            .exitCode,
        0);
    // The new upper limit lies below the old lower one: it is taken once the lower one moved.
    std::ofstream(path("limits.txt")) << "CL_Digi_Grp_Set_BlockDecode_Max\t200\n"
                                         "CL_Digi_Grp_Set_BlockDecode_Min\t100\n";
    // The first line puts Max at 200, below the current Min of 300; the apply is expected to
    // succeed once Min has moved to 100.
    const CliRun applied = cli("settings '" + file + "' --apply '" + path("limits.txt") + "'");
    EXPECT_EQ(applied.exitCode, 0) << applied.err;
    EXPECT_EQ(
        CliLinesOf(
            cli("get '" + file + "' CL_Digi_Grp_Set_BlockDecode_Max CL_Digi_Grp_Set_BlockDecode_Min").out),
        (std::vector<std::string>{"200", "100"}));
    // A line that no order can take is still refused, and nothing is saved.
    std::ofstream(path("bad.txt")) << "CL_Digi_Grp_Set_BlockDecode_Max\t50\n"
                                      "CL_Digi_Grp_Set_BlockDecode_Min\t60\n";
    // Max 50 below Min 60 fits no order, so the apply exits 3 and Max keeps its 200.
    EXPECT_EQ(cli("settings '" + file + "' --apply '" + path("bad.txt") + "'").exitCode, 3);
    EXPECT_EQ(CliLinesOf(cli("get '" + file + "' CL_Digi_Grp_Set_BlockDecode_Max").out).at(0), "200");
}
