/*
 * Size 1 gets the tall geometry and every other size gets the short one, each clamped to MaxWidth
 * and MaxHeight.
 */
#include "cells/indGlyphGeometry.h"

#include <algorithm>

indGlyphGeometry indGlyphGeometry::Of(int lcdFontSize)
{
    indGlyphGeometry g;
    if (lcdFontSize == 1)
        g = {6, 17, 0, 1, 2, 3};
    else
        g = {6, 15, 0, 1, 2, 1};
    g.width = std::min(g.width, MaxWidth);
    g.height = std::min(g.height, MaxHeight);
    return g;
}
