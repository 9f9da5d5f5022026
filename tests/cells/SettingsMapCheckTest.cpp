// The settings map's own checks: the start-up self check finds the definition errors it is
// there for, and the map's composition rules read and write the bits they claim.
#include "base/cmcText.h"
#include "cells/clLogic.h"
#include "cells/datRecordKind.h"
#include "cells/datRecordLayout.h"
#include "cells/datSettingsMap.h"

#include "cells/indModelData.h"
#include "image/cmcEeprom.h"
#include "image/cmcImageGeometry.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {
using L = clLogic;

// True when any problem line contains text as a substring; an empty problem list always gives
// false. Problems are free text, so the tests match a fragment rather than a whole message.
bool mentions(const std::vector<std::string>& problems, const std::string& text)
{
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

TEST(SettingsMapCheck, TheProgramsMapIsSoundAndPassesTheStartUpCheck)
{
    const std::vector<std::string> problems = datSettingsMapProblems(datSettingsMap());
    // Each problem in the program's own map becomes a separate failure, so all of them are
    // reported at once.
    for (const std::string& p : problems)
        ADD_FAILURE() << p;
    FatalCatcher catcher;
    EXPECT_NO_THROW(indSelfCheck());
}

TEST(SettingsMapCheck, EveryBoundLogicFindsItsRow)
{
    for (const datSettingDef& row : datSettingsMap()) {
        EXPECT_EQ(datFindSetting(clIndex(row.logic)), &row) << clLogicName(clIndex(row.logic));
        // Count_ marks a row with no second logic; any other value must also lead back to this
        // same row.
        if (row.logic2 != clLogic::Count_) {
            EXPECT_EQ(datFindSetting(clIndex(row.logic2)), &row) << clLogicName(clIndex(row.logic2));
        }
    }
    // A logic bound by no row, clNoLogic and a negative index all find nothing.
    EXPECT_EQ(datFindSetting(clIndex(L::CL_Mch_FreqR)), nullptr);
    EXPECT_EQ(datFindSetting(clNoLogic), nullptr);
    EXPECT_EQ(datFindSetting(-1), nullptr);
}

// One deliberately faulty map: a label for the failure message, its rows, and a fragment the
// problem list must contain.
struct BrokenMap {
    const char* what;
    std::vector<datSettingDef> rows;
    const char* problem;
};

TEST(SettingsMapCheck, DefinitionErrorsAreFound)
{
    const auto onOff = "GI_Sheet_Sel_Misc_OnOff";
    const BrokenMap cases[] = {
        {"logic twice",
         {datSet(L::CL_SetM_BeepOn, 0x107AE).Bit(7).Choice(onOff),
          datSet(L::CL_SetM_BeepOn, 0x107AF).Bit(7).Choice(onOff)},
         "bound by two rows"},
        {"second logic twice",
         {datSet(L::CL_SetM_Fan, 0x107B4).Bit(0).Choice(onOff).And(L::CL_SetM_BeepOn),
          datSet(L::CL_SetM_BeepOn, 0x107AE).Bit(7).Choice(onOff)},
         "bound by two rows"},
        {"parts share a bit",
         {datSet(L::CL_SetM_BeepLev, 0x107AE).Bits(0, 3).Plus(0x107AE, 3, 1, 100).Choice(onOff)},
         "overlap"},
        {"outside the image",
         {datSet(L::CL_SetM_BeepOn, cmcImageSize).Bit(0).Choice(onOff)},
         "outside the image"},
        {"array runs out of the image",
         {datSet(L::CL_Mdc_General_Mdc_On, cmcImageSize - 30).Array(20).Bit(7).Choice(onOff)},
         "outside the image"},
        {"be16 past the end",
         {datSet(L::CL_CW_AudioFreq, cmcImageSize - 1).Be16().Number(0, 9)},
         "outside the image"},
        {"not in a saved table",
         {datSet(L::CL_SetM_BeepOn, 0x03A0).Bit(0).Choice(onOff)},
         "outside every saved table"},
        {"choice without list",
         {datSet(L::CL_SetM_BeepOn, 0x107AE).Bit(7).Choice(nullptr)},
         "without a list"},
        {"empty range", {datSet(L::CL_CW_Speed, 0x1A2A0).Byte().Number(30, 5)}, "empty range"},
        {"bits beyond the byte",
         {datSet(L::CL_SetM_BeepOn, 0x107AE).Field(1, 6, 4).Choice(onOff)},
         "outside its bytes"},
    };
    // Each faulty map is checked on its own, so the expected problem can only come from that
    // case's rows.
    for (const BrokenMap& c : cases) {
        const auto problems = datSettingsMapProblems(c.rows);
        EXPECT_TRUE(mentions(problems, c.problem)) << c.what;
    }
}

// The composition rules, at the level of the bits: values split over bytes, weights,
// divisors, signs, and array elements, each writing only its own bits.
TEST(SettingsMapCheck, ComposedValuesReadAndWriteTheirOwnBits)
{
    cmcEeprom image;
    image.SetSize(cmcImageSize);
    // The 0x5A fill gives unrelated bytes a mixed pattern of set and clear bits, so a write that
    // touched them would show.
    image.Fill(0x5A);

    const datSettingDef beepLev = *datFindSetting(clIndex(L::CL_SetM_BeepLev));
    image.SetByte(0x107AE, 0x43);
    // Between 0x43 and 0x45 only the low three bits change, from 3 to 5, which matches the value
    // moving by 2 from 103 to 105.
    EXPECT_EQ(datReadSetting(image, beepLev, 0), 103);
    datWriteSetting(image, beepLev, 0, 105);
    EXPECT_EQ(image.GetByte(0x107AE), 0x45); // bit 6 and 5; bits 4, 5 and 7 as they were

    const datSettingDef suspend = *datFindSetting(clIndex(L::CL_KDisp_HangAct_ScanSuspend));
    image.SetByte(0x10B53, 0x00);
    image.SetByte(0x10BB9, 0xFF);
    // The value is split over two bytes: only bit 4 changes in each, set in the all-zero byte and
    // cleared in the all-one byte, and the value still reads back as 5.
    datWriteSetting(image, suspend, 0, 5); // bit 0 and bit 2 of the value
    EXPECT_EQ(image.GetByte(0x10B53), 0x10);
    EXPECT_EQ(image.GetByte(0x10BB9), 0xEF);
    EXPECT_EQ(datReadSetting(image, suspend, 0), 5);

    const datSettingDef vote = *datFindSetting(clIndex(L::CL_ScanComm_VoteLevel_Fast));
    datWriteSetting(image, vote, 0, -100);
    // 0x9C is 156, which is 256 - 100, the one-byte two's complement of -100.
    EXPECT_EQ(image.GetByte(0x10BCC), 0x9C);
    EXPECT_EQ(datReadSetting(image, vote, 0), -100);

    const datSettingDef beepFreq = *datFindSetting(clIndex(L::CL_Exp_BeepFreq_Low));
    datWriteSetting(image, beepFreq, 0, 1000);
    // 0x27, 0x10 is 0x2710 = 10000 read big-endian, so this setting stores ten times the value
    // written.
    EXPECT_EQ(image.GetByte(0x10B38), 0x27);
    EXPECT_EQ(image.GetByte(0x10B39), 0x10);

    const datSettingDef ifFreq = *datFindSetting(clIndex(L::CL_Maker_IfFreq));
    // A large negative value must survive a write and read unchanged.
    datWriteSetting(image, ifFreq, 0, -99'975'000);
    EXPECT_EQ(datReadSetting(image, ifFreq, 0), -99'975'000);

    const datSettingDef rfPoBatt = *datFindSetting(clIndex(L::CL_KDisp_RfPoBatt));
    image.SetByte(0x10BA7, 0xF3);
    // The byte holds 0xF3, yet the setting reads 1, so only part of the byte's bits make up this
    // value.
    EXPECT_EQ(datReadSetting(image, rfPoBatt, 0), 1);

    const datSettingDef mdcOn = *datFindSetting(clIndex(L::CL_Mdc_General_Mdc_On));
    // Element 1 lies 0x14 = 20 bytes after element 0.
    EXPECT_EQ(datSettingPlace(mdcOn, 0, 0), 0x17ACD);
    EXPECT_EQ(datSettingPlace(mdcOn, 0, 1), 0x17AE1);
    const datSettingDef statusAck = *datFindSetting(clIndex(L::CL_Mdc_Status_Ack));
    EXPECT_EQ(datSettingPlace(statusAck, 0, 17), 0x17D9F + 208 + 1);
    EXPECT_EQ(datSettingElements(statusAck), 80);

    const datSettingDef userBeep = *datFindSetting(clIndex(L::CL_USetM_BeepOn));
    // The first byte reported for this setting gives both its address and the mask of the bits it
    // owns.
    EXPECT_EQ(datSettingBytes(userBeep, 0).front().address, 0x10B3E);
    EXPECT_EQ(datSettingBytes(userBeep, 0).front().mask, 0x10);
    const datSettingDef userKeys = *datFindSetting(clIndex(L::CL_USetM_KeyCheck));
    EXPECT_EQ(datSettingBytes(userKeys, 0).front().address, 0x10B40);
    EXPECT_EQ(datSettingBytes(userKeys, 0).front().mask, 0x40);
}

} // namespace

// A fixed-place setting and a record must never share a byte: an edit of one would change
// the other (a setting placed in a record's bytes turned on another record's options).
TEST(SettingsMapCheck, NoSettingSharesABytePlaceWithARecord)
{
    // Collects every byte of every fixed-layout part, for each slot, as base + slot * stride + i;
    // kind 0 is skipped.
    std::vector<std::pair<int, int>> recordBytes; // address, kind
    for (int kind = 1; kind < datKindCount; ++kind)
        for (const datPartDef& part : datPartsOf(kind))
            if (part.form == datPartForm::Bytes)
                for (int slot = 0; slot < part.slots; ++slot)
                    for (int i = 0; i < part.size; ++i)
                        recordBytes.emplace_back(part.base + slot * part.stride + i, kind);
    // Pairs are sorted by address first, so lower_bound with kind 0 finds the first entry at an
    // address, because every collected kind is at least 1.
    std::sort(recordBytes.begin(), recordBytes.end());
    std::vector<std::string> shared;
    for (const datSettingDef& row : datSettingsMap()) {
        // The two-tone gap lives in the option byte of two-tone record 0, which no page shows.
        if (row.logic == clLogic::CL_2T_NotoneTimer)
            continue;
        // Every element of every row is checked, with each byte it touches, not only the first.
        for (int n = 0; n < datSettingElements(row); ++n)
            for (const datSetByte& byte : datSettingBytes(row, n)) {
                const auto hit = std::lower_bound(recordBytes.begin(), recordBytes.end(),
                                                  std::make_pair(byte.address, 0));
                if (hit != recordBytes.end() && hit->first == byte.address)
                    shared.push_back(Format("%s[%d] at 0x%05X with kind %d",
                                            std::string(clLogicName(clIndex(row.logic))).c_str(), n,
                                            byte.address, hit->second));
            }
    }
    // All collisions are printed together, so one run shows every setting that needs moving.
    EXPECT_TRUE(shared.empty()) << ::testing::PrintToString(shared);
}
