// The glyph geometry of the LCD font sizes, and which dots lie in its margins.
#include "cells/indGlyphGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(GlyphGeometryTest, EachFontSizeHasItsGeometryAndOtherValuesCountAsSizeTwo)
{
    struct Case {
        int size;
        int width, height, left, right, top, bottom;
    };
    const Case cases[] = {
        {1, 6, 17, 0, 1, 2, 3}, {2, 6, 15, 0, 1, 2, 1},  {0, 6, 15, 0, 1, 2, 1},
        {3, 6, 15, 0, 1, 2, 1}, {-1, 6, 15, 0, 1, 2, 1},
    };
    for (const Case& c : cases) {
        const indGlyphGeometry g = indGlyphGeometry::Of(c.size);
        EXPECT_EQ(g.width, c.width) << c.size;
        EXPECT_EQ(g.height, c.height) << c.size;
        EXPECT_EQ(g.left, c.left) << c.size;
        EXPECT_EQ(g.right, c.right) << c.size;
        EXPECT_EQ(g.top, c.top) << c.size;
        EXPECT_EQ(g.bottom, c.bottom) << c.size;
        EXPECT_LE(g.width, indGlyphGeometry::MaxWidth);
        EXPECT_LE(g.height, indGlyphGeometry::MaxHeight);
    }
}

TEST(GlyphGeometryTest, MarginsAreCountedFromEveryEdgeOfTheMatrix)
{
    const indGlyphGeometry g = indGlyphGeometry::Of(1); // right 1, top 2, bottom 3
    EXPECT_FALSE(g.InMargin(0, 2, 6, 17));
    EXPECT_FALSE(g.InMargin(4, 13, 6, 17));
    EXPECT_TRUE(g.InMargin(5, 8, 6, 17));  // last column
    EXPECT_TRUE(g.InMargin(2, 1, 6, 17));  // second row
    EXPECT_TRUE(g.InMargin(2, 14, 6, 17)); // third row from the bottom
    // A wider matrix keeps the right margin at its own last column.
    EXPECT_FALSE(g.InMargin(5, 8, 12, 17));
    EXPECT_TRUE(g.InMargin(11, 8, 12, 17));
}

} // namespace
