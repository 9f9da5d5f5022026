#pragma once
// The geometry of a printed page: the margin box from the overlay's millimetres, the page
// frame (title and program name above a rule, the maker's name below another) and the grid
// area it leaves, the cutting of a sheet into column and row chunks, and the drawing of one
// chunk's cells. Everything is in the dots of the device the page is drawn on: the printer,
// or the preview's bitmap.
//
// Column chunks never split a header group: a group starts at a column whose cells in the
// fixed rows carry no "+" (joined) flag, and a chunk ends only before a group start. A group
// wider than the area gets a chunk of its own (the printer then shrinks the font). A chunk
// whose cells show nothing gives no page.
#include <QRect>
#include <QSize>

#include <string>
#include <string_view>
#include <vector>

class QFont;
class QPainter;
class cmcGTex;
class cuiSheet;

class cuiPrintPage {
public:
    // A run of columns or rows after the fixed ones.
    struct Chunk {
        int first = 0;
        int count = 0;
        bool operator==(const Chunk&) const = default;
    };

    // The margin box of a page of page dots at dpi from "left, top, right, bottom" in
    // millimetres (blanks around each; a missing or unreadable value is 0).
    [[nodiscard]] static QRect MarginBox(std::string_view millimetres, int dpi, QSize page);
    // The height of a font of points on a device of dpi, negative as a character height.
    [[nodiscard]] static int FontHeight(int points, int dpi) { return points * dpi / -72; }
    // The frame's rule thickness for a frame font of character height a.
    [[nodiscard]] static int RuleWidth(int a) { return static_cast<int>(a * 0.1 + 1); }
    // The margin box less the frame of a font of character height a.
    [[nodiscard]] static QRect GridArea(const QRect& margins, int a);
    // The frame's font: the face of the sheet's "TitleFont" (the default face without one),
    // character height a, no style.
    [[nodiscard]] static QFont FrameFont(cmcGTex& overlay, const std::string& sheetName, int a);
    // The header (title at the top left, revision at the top right, a rule) and the footer
    // (maker at the bottom right above nothing, a rule above it), in black.
    static void DrawFrame(QPainter& painter, const QRect& margins, const QFont& font, int a,
                          const std::string& title, const std::string& revision, const std::string& maker);

    // Chunks of the columns after fixed ones: widths of every column, whether a header group
    // starts at each, the area's width.
    [[nodiscard]] static std::vector<Chunk> ColumnChunks(const std::vector<int>& widths,
                                                         const std::vector<bool>& groupStarts, int fixed,
                                                         int areaWidth);
    [[nodiscard]] static std::vector<Chunk> RowChunks(const std::vector<int>& heights, int fixed,
                                                      int areaHeight);
    // The same over a built sheet.
    [[nodiscard]] static std::vector<Chunk> ColumnChunks(cuiSheet& sheet, int areaWidth);
    [[nodiscard]] static std::vector<Chunk> RowChunks(cuiSheet& sheet, int areaHeight);

    // One page: the chunk of columns and the chunk of rows it shows.
    struct Page {
        Chunk cols;
        Chunk rows;
    };
    // Whether the cells of the chunks (the fixed ones aside) show anything: a value or a
    // text. A page without it would hold headers alone.
    [[nodiscard]] static bool HasContent(cuiSheet& sheet, Chunk cols, Chunk rows);
    // The pages of a sheet on a grid area of area: row chunk by row chunk from the top, column
    // chunk by column chunk from the left within each, those without content left out.
    [[nodiscard]] static std::vector<Page> Pages(cuiSheet& sheet, const QSize& area);

    // The size of the page showing the fixed rows and columns and the chunks.
    [[nodiscard]] static QSize Measure(cuiSheet& sheet, Chunk cols, Chunk rows);
    // Draws those cells with the sheet's cell drawing, the first fixed cell at origin.
    static void DrawCells(QPainter& painter, cuiSheet& sheet, QPoint origin, Chunk cols, Chunk rows);

    // Whether the overlay holds the three records of a sheet name.
    [[nodiscard]] static bool PageExists(cmcGTex& overlay, const std::string& sheetName);
};
