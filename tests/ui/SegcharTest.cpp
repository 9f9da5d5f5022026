// The segment-character table read from its overlay record.
#include "ui/Segchar.h"
#include "base/cmcGTex.h"
#include "support/ShippedTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(SegcharTest, ReadsSegmentsSkippingCommentsAndZeroLines)
{
    // The comment line and the zero lines are skipped, and spaces around numbers and parentheses
    // are accepted. The expectations show the count-2 line giving flag 1 with two triangles and
    // the -1 line giving flag 0 with one triangle. The bounds cover every segment: x runs from -3
    // to 10, and y from 0 to 20, the 20 coming from the second segment.
    Segchar table;
    std::string error;
    ASSERT_TRUE(table.Parse({"// a comment", "  2 | (0,0)(10, 0)(10,5) | ( -3 , 4 )(1,2)(3,8) ", "0",
                             "-1|(7,7)(8,8)(9,20)", "0 "},
                            error))
        << error;
    ASSERT_EQ(table.Segments().size(), 2u);
    const Segment& first = table.Segments()[0];
    EXPECT_EQ(first.flag, 1);
    ASSERT_EQ(first.triangles.size(), 2u);
    EXPECT_EQ(first.triangles[1].index, 1);
    EXPECT_EQ(first.triangles[1].points[0].x, -3);
    EXPECT_EQ(first.triangles[1].points[0].y, 4);
    EXPECT_EQ(first.triangles[1].points[2].y, 8);
    const Segment& second = table.Segments()[1];
    EXPECT_EQ(second.flag, 0);
    ASSERT_EQ(second.triangles.size(), 1u);
    EXPECT_EQ(second.triangles[0].points[2].y, 20);
    EXPECT_EQ(table.MinX(), -3);
    EXPECT_EQ(table.MaxX(), 10);
    EXPECT_EQ(table.MinY(), 0);
    EXPECT_EQ(table.MaxY(), 20);
}

TEST(SegcharTest, MalformedLinesAreRefusedAndChangeNothing)
{
    Segchar table;
    std::string error;
    // A good table is loaded first, so each failing parse can be checked to leave it: MaxX stays 3
    // from (3,3), not 1 from the new first line.
    ASSERT_TRUE(table.Parse({"1 | (1,1)(2,2)(3,3)"}, error));
    const std::vector<std::string> bad{
        "x | (1,1)(2,2)(3,3)",      // count not a number
        "2 | (1,1)(2,2)(3,3)",      // fewer triangles than counted
        "1 | (1,1)(2,2)",           // two points
        "1 | (1,1)(2,a)(3,3)",      // a coordinate not a number
        "1 | (1,1)(2,2)(3,3)(4,4)", // a fourth point
        "1 | (1.5,1)(2,2)(3,3)",    // not an integer
    };
    for (const std::string& line : bad) {
        error.clear();
        EXPECT_FALSE(table.Parse({"1 | (0,0)(0,1)(1,1)", line}, error)) << line;
        // The bad line is the second of the list, counted from 1.
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
        ASSERT_EQ(table.Segments().size(), 1u) << line;
        EXPECT_EQ(table.MaxX(), 3) << line;
    }
}

TEST(SegcharTest, TheShippedRecordLoadsInEveryLanguage)
{
    // Both overlays must yield 8 segments, the last with flag 0, and the same bounds.
    for (const char* overlay : {"RB8826E.OVL", "RB8826G.OVL"}) {
        cmcGTex text;
        ASSERT_TRUE(text.SetFile(ShippedTexts::ProgramFolder() + overlay));
        const Segchar table(text);
        EXPECT_EQ(table.Segments().size(), 8u) << overlay;
        EXPECT_EQ(table.Segments().back().flag, 0) << overlay;
        EXPECT_EQ(table.MinX(), 0);
        EXPECT_EQ(table.MaxY(), 70);
    }
}

} // namespace
