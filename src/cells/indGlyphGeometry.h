#pragma once
// The dot geometry of the radio's user-defined characters for an LCD font size: the glyph's
// width and height in dots and the margins (in dots) that the display leaves blank around
// the ink. The cells draw and edit user characters with it; the character editor greys the
// margin dots.
struct indGlyphGeometry {
    static constexpr int MaxWidth = 6;
    static constexpr int MaxHeight = 17;

    int width = 6;
    int height = 15;
    int left = 0;
    int right = 1;
    int top = 2;
    int bottom = 1;

    // Size 1 is the tall font; every other value (0, negative, above 2) counts as size 2.
    [[nodiscard]] static indGlyphGeometry Of(int lcdFontSize);
    // Whether dot (column, row) of a width x height matrix lies in the margins.
    [[nodiscard]] bool InMargin(int column, int row, int matrixWidth, int matrixHeight) const
    {
        return column < left || column >= matrixWidth - right || row < top || row >= matrixHeight - bottom;
    }
};
