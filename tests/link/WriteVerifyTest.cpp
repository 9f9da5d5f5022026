// The read-back check of a write: which written addresses differ, and how they are named.
#include "image/cmcEeprom.h"
#include "image/cmcImageGeometry.h"
#include "link/indWriteVerify.h"

#include <gtest/gtest.h>

TEST(WriteVerifyTest, OnlyWrittenAddressesThatDifferCountJoinedIntoRanges)
{
    cmcEeprom written;
    written.SetSize(cmcImageSize);
    cmcEeprom readBack;
    readBack.SetSize(cmcImageSize);
    for (const int a : {0x10, 0x11, 0x12, 0x20, 0x40, 0x41, 0x4F})
        readBack.SetByte(a, 0x5A);
    const AddressRangeList ranges{{0x00, 0x1F}, {0x40, 0x4E}, AddressRangeList::ListEnd, {0x20, 0x20}};
    const std::vector<AddressRange> differing = indDifferingRanges(written, readBack, ranges);
    EXPECT_EQ(differing, (std::vector<AddressRange>{{0x10, 0x12}, {0x40, 0x41}}))
        << "0x20 lies after the list's end, 0x4F past its range";
    EXPECT_TRUE(indDifferingRanges(written, written, ranges).empty());
}

TEST(WriteVerifyTest, TheTextNamesTheFirstRangesAndCountsTheRest)
{
    // A single address is a range with equal ends and prints as one four-digit hex address; a
    // longer range prints as "first-last".
    const std::vector<AddressRange> ranges{{0x02A0, 0x02A0}, {0x1000, 0x100F}, {0xFF7F, 0xFF7F}};
    struct Case {
        std::size_t shown;
        const char* text;
    };
    // With shown 1 of 3, the first range is named and the pattern's %s takes the remaining 2; when
    // shown is at least the count, every range is listed with no suffix.
    for (const Case c : {Case{3, "02A0, 1000-100F, FF7F"}, Case{8, "02A0, 1000-100F, FF7F"},
                         Case{1, "02A0 and 2 more"}, Case{2, "02A0, 1000-100F and 1 more"}})
        EXPECT_EQ(indRangesText(ranges, c.shown, "and %s more"), c.text) << c.shown;
}
