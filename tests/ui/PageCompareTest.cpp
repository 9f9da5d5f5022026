// The page compare: two images laid out as the screen shows them give exactly the cells whose
// texts differ, each with its page, its place and identity in the first image's sheet, its
// row label, column heading and both texts; an image against itself gives none, and the
// images compared are left as they were.
#include "UiTestBed.h"

#include "base/cmcText.h"
#include "cells/datCh.h"
#include "cells/datMemoryMap.h"
#include "cells/datRecordKind.h"
#include "cells/datSettingsMap.h"
#include "cells/indModelData.h"
#include "ui/cuiCompareHost.h"
#include "ui/cuiPageCompare.h"
#include "ui/cuiSheetFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>

namespace {

constexpr char commonPage[] = "[St_Common]GI_Sheet_Common";
constexpr char talkGroupPage[] = "GI_Sheet_Digital_Grp_Id,Q";

std::string bankPage()
{
    return Format("[St_ChBank]GI_Sheet_Mch_%s,Bank %d", indModelSheetSuffix, 0);
}

void writeSetting(cmcEeprom& image, clLogic logic, std::int64_t value)
{
    const datSettingDef* row = datFindSetting(clIndex(logic));
    ASSERT_NE(row, nullptr);
    datWriteSetting(image, *row, 0, value);
}

class PageCompareTest : public testing::Test {
protected:
    PageCompareTest()
    {
        bed.ProgramChannels(3);
        other.CopyFrom(bed.document);
    }

    std::vector<cuiCellDifference> compare(const std::vector<std::string>& firstPages,
                                           const std::vector<std::string>& secondPages)
    {
        cuiCompareHost otherHost(other, bed.host);
        return cuiPageCompare::Compare(bed.host, firstPages, otherHost, secondPages, bed.main);
    }

    UiTestBed bed;
    indDocument other;
};

TEST_F(PageCompareTest, AnImageAgainstItsCopyHasNoDifference)
{
    EXPECT_TRUE(compare({commonPage, bankPage(), talkGroupPage}, {commonPage, bankPage(), talkGroupPage}).empty());
}

TEST_F(PageCompareTest, ThreeSettingsAChannelAndATalkGroupChangedAreExactlyTheRecords)
{
    cmcEeprom& image = other.Working();
    writeSetting(image, clLogic::CL_Comm_Tot_Timer, 60);
    writeSetting(image, clLogic::CL_Comm_Tot_Beep, 1);
    writeSetting(image, clLogic::CL_Comm_PwrOnPassword, 1);
    {
        datCh ch(image);
        ch.decode(datKindChannel, 1);
        ch.SetText(datField::ChName, "DEPOT");
        ch.encode(datKindChannel, 1);
        datCh group(image);
        group.decode(datKindTalkGroup, 0);
        group.Set(datField::TgId, 123);
        group.encode(datKindTalkGroup, 0);
    }
    (void)Static2Dynamic(image, false);
    cmcEeprom before;
    before.CopyFrom(bed.Image());

    const std::vector<cuiCellDifference> found =
        compare({commonPage, bankPage(), talkGroupPage}, {commonPage, bankPage(), talkGroupPage});

    std::vector<std::tuple<std::string, std::string, std::string, std::string, std::string>> texts;
    for (const cuiCellDifference& cell : found)
        texts.emplace_back(cell.title, cell.label, cell.heading, cell.first, cell.second);
    std::sort(texts.begin(), texts.end());
    using Row = std::tuple<std::string, std::string, std::string, std::string, std::string>;
    const std::vector<Row> expected{
        Row{"Common settings", "Ask for the password at power-on", "", "Off", "On"},
        Row{"Common settings", "Pre-alert beep", "", "Off", "On"},
        Row{"Common settings", "Time-out timer (s)", "", "180", " 60"},
        Row{"Memory channels", "1-  2", "Name", "CH1", "DEPOT"},
        Row{"Talk groups", "1", "Group ID", "1", "123"},
        Row{"Talk groups", "1", "Hex", "0001", "007B"},
    };
    EXPECT_EQ(texts, expected);

    // Each record names its cell in the first image's sheet: the cell there has the record's
    // identity and draws the record's first text.
    for (const cuiCellDifference& cell : found) {
        SCOPED_TRACE(cell.title + " / " + cell.label + " / " + cell.heading);
        const std::unique_ptr<cuiSheet> sheet(cuiCreateSheet(nullptr, bed.host, bed.main, cell.reference, nullptr));
        sheet->Build();
        ASSERT_GE(cell.col, 1);
        ASSERT_GE(cell.row, 0);
        ASSERT_LT(cell.col, sheet->ColCount());
        ASSERT_LT(cell.row, sheet->RowCount());
        const cmcCellObj& drawn = sheet->CellAt(cell.col, cell.row).cell;
        EXPECT_EQ(drawn.GetIdentity(), (cmcCellObj::Identity{cell.category, cell.logic, cell.arg}));
        EXPECT_EQ(sheet->DrawnText(cell.col, cell.row), cell.first);
    }
    const auto channelName = std::find_if(found.begin(), found.end(),
                                          [](const cuiCellDifference& cell) { return cell.second == "DEPOT"; });
    ASSERT_NE(channelName, found.end());
    EXPECT_EQ(channelName->logic, clIndex(clLogic::CL_Mch_Text));
    EXPECT_EQ(channelName->arg, 1);
    EXPECT_FALSE(bed.Image().Differs(before)) << "a compare never changes the image it lays out";
}

TEST_F(PageCompareTest, APageOnlyOneListHoldsComparesWithAnEmptyPage)
{
    writeSetting(other.Working(), clLogic::CL_Comm_Tot_Beep, 1);
    // The first list lacks the common page: every shown text of the second's page differs
    // from nothing, and it has no place in a first sheet.
    const std::vector<cuiCellDifference> found = compare({talkGroupPage}, {talkGroupPage, commonPage});
    ASSERT_FALSE(found.empty());
    for (const cuiCellDifference& cell : found) {
        EXPECT_EQ(cell.reference, commonPage);
        EXPECT_EQ(cell.first, "");
        EXPECT_EQ(cell.col, -1);
        EXPECT_EQ(cell.row, -1);
    }
    EXPECT_TRUE(std::any_of(found.begin(), found.end(), [](const cuiCellDifference& cell) {
        return cell.label == "Pre-alert beep" && cell.second == "On";
    }));
}

} // namespace
