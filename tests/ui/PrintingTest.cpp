// Printing and the print preview: the margin box and the page frame in printer dots, the
// cutting of sheets into pages (header groups kept whole, a column too wide for the page on
// a page of its own with a smaller font), sheets that print nothing, the print-only rows of
// a print-all, the print-all run on its timer task, the preview's pages, keys and font size,
// and the PDF file when the system lists no printer.
#include "PrintTestBed.h"

#include "base/cmcTextTables.h"
#include "cells/ctCategory.h"
#include "cells/datRecordKind.h"
#include "platform/cmcImagePrinterSystem.h"
#include "platform/cmcScreens.h"
#include "ui/cuiGrid.h"
#include "ui/cuiPreview.h"
#include "ui/cuiPreviewSetting.h"
#include "ui/cuiPrintPage.h"
#include "ui/cuiPrintState.h"
#include "ui/cuiPrintingDialog.h"
#include "ui/cuiSheet.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace {

using Chunk = cuiPrintPage::Chunk;

// Sheet references from the print fixtures the bed loads from TestPrintSheets.ovl.
constexpr char groups[] = "GI_Sheet_PTest_Groups";
constexpr char wide[] = "GI_Sheet_PTest_Wide";
constexpr char stubborn[] = "GI_Sheet_PTest_Stubborn";
constexpr char tall[] = "GI_Sheet_PTest_Tall";
constexpr char small[] = "GI_Sheet_PTest_Small";
constexpr char noPrint[] = "GI_Sheet_PTest_NoPrint";
constexpr char list[] = "GI_Sheet_PTest_List,Q";
constexpr char looseGroups[] = "GI_Sheet_PTest_LooseGroups";
constexpr char sparse[] = "GI_Sheet_PTest_Sparse";
constexpr char ruled[] = "GI_Sheet_PTest_Ruled";
constexpr char clipped[] = "GI_Sheet_PTest_Clipped";

bool dark(const QImage& image, int x, int y)
{
    // A pixel counts as dark when its grey level, 0 to 255, is below the midpoint.
    return qGray(image.pixel(x, y)) < 128;
}

// The leftmost and rightmost columns of box holding a dark pixel; {-1, -1} when none.
std::pair<int, int> darkColumns(const QImage& image, const QRect& box)
{
    // Columns are scanned left to right and each is left at its first dark pixel, since one is
    // enough to mark it; last ends as the rightmost such column.
    int first = -1;
    int last = -1;
    for (int x = box.left(); x <= box.right(); ++x) {
        for (int y = box.top(); y <= box.bottom(); ++y) {
            if (dark(image, x, y)) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// A page that keeps what is written on it: each text drawn, where its baseline starts, and
// the clip it was drawn in (none when unclipped). Shapes are let pass.
class TextRecorder : public QPaintDevice {
public:
    struct Text {
        QString text;
        QPointF at;
        std::optional<QRectF> clip;
    };

    // The engine is bound to this page when it is built and lives as long as it; it is mutable
    // because paintEngine() is const.
    TextRecorder(QSize size, int dpi) : size_(size), dpi_(dpi), engine_(*this) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    std::vector<Text> texts;
    // The texts drawn that are exactly text.
    [[nodiscard]] std::vector<Text> Find(const QString& text) const
    {
        std::vector<Text> found;
        std::copy_if(texts.begin(), texts.end(), std::back_inserter(found),
                     [&](const Text& t) { return t.text == text; });
        return found;
    }

protected:
    // Reports the page in dots at dpi_, so a QPainter on it lays text out as on a printer of that
    // resolution. Millimetres come from dots × 25.4 / dpi in integer arithmetic: 1240 dots at 300
    // dpi give 314960 / 3000, cut to 104.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            return size_.width() * 254 / (10 * dpi_);
        case PdmHeightMM:
            return size_.height() * 254 / (10 * dpi_);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi_;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        case PdmNumColors:
            return 1 << 24;
        default:
            return 32;
        }
    }

private:
    // Only drawTextItem keeps anything; the other drawing calls are accepted and dropped, so
    // shapes and pixmaps leave no trace in texts.
    class Engine : public QPaintEngine {
    public:
        // Claiming every feature lets the painter hand its work straight to this engine rather
        // than emulating features through other calls, so drawn text reaches drawTextItem.
        explicit Engine(TextRecorder& page) : QPaintEngine(AllFeatures), page_(page) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawRects(const QRectF*, int) override {}
        void drawRects(const QRect*, int) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            // The clip kept is the painter's clip bounding rectangle at the moment of drawing, or
            // none when clipping is off.
            Text text{item.text(), at, std::nullopt};
            if (painter()->hasClipping())
                text.clip = painter()->clipBoundingRect();
            page_.texts.push_back(text);
        }
        Type type() const override { return User; }

    private:
        TextRecorder& page_;
    };

    QSize size_;
    int dpi_;
    mutable Engine engine_;
};

// Finds the modal window of type T once it is open, runs act on it.
template <typename T> void whenOpen(QObject* context, const std::function<void(T&)>& act)
{
    // act is copied into the lambda because the timer fires after this call has returned, usually
    // inside the modal window's own loop; nothing happens if the active modal widget is not a T or
    // the context is already destroyed.
    QTimer::singleShot(0, context, [act] {
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget()))
            act(*window);
    });
}

class PrintingTest : public testing::Test {
protected:
    // The print state flag is global, so each test ends with it cleared whatever it set.
    ~PrintingTest() override { cuiPrintState::SetPrinting(false); }

    // The margin box of the table's margin setting on the bed's 1240 × 1748 dot page at 300 dpi.
    [[nodiscard]] QRect margins()
    {
        return cuiPrintPage::MarginBox(bed.table.GetText("GI_Sys_Printer_Margins"), PrintTestBed::Dpi,
                                       {PrintTestBed::PageWidth, PrintTestBed::PageHeight});
    }
    [[nodiscard]] QRect gridArea()
    {
        // FontHeight answers a negative height, as the tests below use it, so the frame font's
        // height in dots is its absolute value.
        const int a = std::abs(cuiPrintPage::FontHeight(bed.engine->FrameFontSize(), PrintTestBed::Dpi));
        return cuiPrintPage::GridArea(margins(), a);
    }
    // The preview's pages of a print of the current sheet of reference.
    std::vector<dst_Preview> previewPages(const std::string& reference)
    {
        // Prints the current sheet and closes the preview without printing; when no preview is
        // shown the expectation fails and the list comes back empty.
        std::vector<dst_Preview> pages;
        EXPECT_TRUE(
            bed.Run(bed.Current(reference), false, [&](cuiPreview& preview) { pages = preview.Pages(); }));
        return pages;
    }

    PrintTestBed bed;
};

// --- the page's geometry ----------------------------------------------------------------------

TEST(PrintPageTest, MarginBoxFromMillimetres)
{
    struct Case {
        const char* millimetres;
        int dpi;
        QSize page;
        QRect box;
    };
    const Case cases[] = {
        // 10 mm at 600 dpi: 236.22... dots, cut to 236 from the left and top; the right and
        // bottom edges lie 237 whole dots inside.
        {"10,10,10,10", 600, {4960, 7016}, QRect(QPoint(236, 236), QPoint(4723 - 1, 6779 - 1))},
        {" 10 , 10 , 10 , 10 ", 600, {5000, 7000}, QRect(QPoint(236, 236), QPoint(4763 - 1, 6763 - 1))},
        {"5, 7.5, 0, 20", 300, {1240, 1748}, QRect(QPoint(59, 88), QPoint(1240 - 1, 1511 - 1))},
        {"", 300, {1240, 1748}, QRect(0, 0, 1240, 1748)},
        {"x, 10", 300, {1240, 1748}, QRect(QPoint(0, 118), QPoint(1240 - 1, 1748 - 1))},
    };
    // The other cases read the millimetres as left, top, right and bottom: at 300 dpi 5 mm is
    // 59.06 dots, cut to 59, 7.5 mm is 88.58, cut to 88, and 20 mm at the bottom takes 237 dots,
    // leaving 1511. An empty text gives the whole page, and in "x, 10" the unreadable left and the
    // missing right and bottom count as 0.
    for (const Case& c : cases)
        EXPECT_EQ(cuiPrintPage::MarginBox(c.millimetres, c.dpi, c.page), c.box)
            << c.millimetres << " @" << c.dpi;
}

TEST(PrintPageTest, ColumnChunksEndOnlyBeforeAHeaderGroup)
{
    struct Case {
        const char* what;
        std::vector<int> widths;
        std::vector<bool> starts;
        int area;
        std::vector<Chunk> chunks;
    };
    // Chunks are {first column, count}. With the fixed column of 10, groups {1, 2} and {3, 4} are
    // 60 wide each, so in an area of 75 they go on separate chunks; a group wider than the area,
    // like columns 2 and 3 at 160 in the fourth case, gets a chunk of its own rather than being
    // cut.
    const Case cases[] = {
        {"everything fits", {10, 20, 20, 20}, {true, true, true, true}, 100, {{1, 3}}},
        {"a group is never split",
         {10, 30, 30, 30, 30},
         {true, true, false, true, false},
         75,
         {{1, 2}, {3, 2}}},
        {"a column wider than the area stands alone",
         {10, 20, 200, 20},
         {true, true, true, true},
         100,
         {{1, 1}, {2, 1}, {3, 1}}},
        {"a wide group stands alone",
         {10, 20, 80, 80, 20},
         {true, true, true, false, true},
         100,
         {{1, 1}, {2, 2}, {4, 1}}},
        {"no later group start: the rest", {10, 60, 60, 60}, {true, true, false, false}, 100, {{1, 3}}},
        {"no fixed column", {60, 60, 60}, {true, true, true}, 100, {{0, 1}, {1, 1}, {2, 1}}},
    };
    for (const Case& c : cases) {
        // Only the case with three widths has no fixed column, so the count of widths picks 0 or 1
        // here.
        const int fixed = c.widths.size() == 3 ? 0 : 1;
        EXPECT_EQ(cuiPrintPage::ColumnChunks(c.widths, c.starts, fixed, c.area), c.chunks) << c.what;
    }
}

TEST(PrintPageTest, RowChunksHoldAtLeastOneRow)
{
    // Rows 1 and 2, 20 each, fit the area of 50 and row 3 does not, so it opens the second chunk;
    // in the last call row 1 alone is taller than the area and still gets a chunk.
    EXPECT_EQ(cuiPrintPage::RowChunks({10, 20, 20, 20, 20}, 1, 50), (std::vector<Chunk>{{1, 2}, {3, 2}}));
    EXPECT_EQ(cuiPrintPage::RowChunks({10, 20, 20}, 1, 100), (std::vector<Chunk>{{1, 2}}));
    EXPECT_EQ(cuiPrintPage::RowChunks({10, 100, 20}, 1, 50), (std::vector<Chunk>{{1, 1}, {2, 1}}));
}

TEST_F(PrintingTest, TenMillimetreMarginsAndTheFrameOnA600DpiPage)
{
    const QSize page(2400, 1600);
    cmcImagePrinterSystem printers(page, 600);
    ASSERT_TRUE(bed.Run(bed.Current(small), true));
    // The run's page is read from this local 600 dpi system's printer.
    cmcImagePrinter& printer = printers.Printer();
    ASSERT_EQ(printer.PageCount(), 1);
    const QImage& paper = printer.Page(0);
    // 10 mm at 600 dpi is 236.22 dots: cut to 236 at the left and top, while the far edges lie 237
    // dots inside, at 2163 and 1363.
    const int left = 236, top = 236, right = 2400 - 237, bottom = 1600 - 237;
    EXPECT_EQ(cuiPrintPage::MarginBox("10,10,10,10", 600, page),
              QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    const int a = 9 * 600 / 72; // the frame font (9 points): 75 dots
    // RuleWidth of the 75-dot frame font must be 8 for the rows checked below to be the rules'
    // edges.
    const int b = cuiPrintPage::RuleWidth(a);
    ASSERT_EQ(b, 8);

    // The rules: b dots high, across the margin box and no further.
    for (const int y : {top + a + b, top + a + 2 * b - 1, bottom - a - 2 * b, bottom - a - b - 1}) {
        // With a = 75 and b = 8 the header rule fills rows 319 to 326 and the footer rule rows
        // 1272 to 1279; each is dark at the margin box's two ends and in the middle, and light
        // just outside the box.
        EXPECT_TRUE(dark(paper, left, y)) << y;
        EXPECT_TRUE(dark(paper, right - 1, y)) << y;
        EXPECT_TRUE(dark(paper, 1200, y)) << y;
        EXPECT_FALSE(dark(paper, left - 1, y)) << y;
        EXPECT_FALSE(dark(paper, right, y)) << y;
    }
    // The rows just outside each rule, 318, 327, 1271 and 1280, stay light in the middle of the
    // page.
    for (const int y : {top + a + b - 1, top + a + 2 * b, bottom - a - 2 * b - 1, bottom - a - b})
        EXPECT_FALSE(dark(paper, 1200, y)) << y;

    // The title at the top left, the program's name ending 1 dot left of the right margin,
    // the maker's name at the bottom right.
    const auto header = darkColumns(paper, QRect(QPoint(0, top), QPoint(page.width() - 1, top + a + b - 1)));
    // The header band runs from the top margin to the row above the header rule, 236 to 318; its
    // dark span must start within 20 dots of the left margin and end 2 to 39 dots inside the right
    // one.
    EXPECT_GE(header.first, left);
    EXPECT_LT(header.first, left + 20);
    EXPECT_LE(header.second, right - 2);
    EXPECT_GT(header.second, right - 40);
    const auto footer =
        darkColumns(paper, QRect(QPoint(0, bottom - a - 1), QPoint(page.width() - 1, bottom)));
    // The footer's dark span ends in the same place as the header's and starts after the left
    // margin rather than at it.
    EXPECT_LE(footer.second, right - 2);
    EXPECT_GT(footer.second, right - 40);
    EXPECT_GT(footer.first, left) << "the maker's name stands at the right";

    // The cells start at the grid area's corner, 6 rule widths below the header rule.
    const QRect area = cuiPrintPage::GridArea(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), a);
    // 236 + 75 + 6 × 8 = 359 is the grid area's top.
    EXPECT_EQ(area.top(), top + a + 6 * b);
    const auto cell = darkColumns(paper, QRect(area.topLeft(), QSize(200, 150)));
    EXPECT_GE(cell.first, area.left());
    EXPECT_EQ(
        darkColumns(paper, QRect(QPoint(left, top + a + 2 * b), QPoint(right - 1, area.top() - 1))).first, -1)
        << "nothing between the header rule and the grid area";
}

// --- cutting a sheet into pages -----------------------------------------------------------------

TEST_F(PrintingTest, HeaderGroupsAreNeverSplitAcrossPages)
{
    // With fixed rows their "+" cells join columns; without, any row's do, but a section's
    // band across the whole row.
    const struct {
        const char* reference;
        int firstCol;
        std::set<int> groupStarts;
    } cases[] = {{groups, 1, {1, 3, 5, 6, 8}}, {looseGroups, 0, {0, 1, 3, 5, 6, 8}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        {
            // Cut without regard to the groups, the columns would split one.
            QWidget host;
            // The sheet laid out for the bed's printer device with the 10 point font at 300 dpi.
            const std::unique_ptr<cuiSheet> sheet =
                bed.engine->MakeSheet(host, c.reference, bed.Printer().Device(), nullptr,
                                      cuiPrintPage::FontHeight(10, PrintTestBed::Dpi));
            std::vector<int> widths;
            for (int col = 0; col < sheet->ColCount(); ++col)
                widths.push_back(sheet->Grid().ColWidth(col));
            // Marking every column as a group start gives the cut that ignores groups; at least
            // one of its chunks must begin inside a group, or the sheet would not test the
            // grouping.
            const std::vector<Chunk> naive =
                cuiPrintPage::ColumnChunks(widths, std::vector<bool>(widths.size(), true),
                                           sheet->Grid().FixedCols(), gridArea().width());
            ASSERT_TRUE(std::any_of(naive.begin(), naive.end(),
                                    [&](const Chunk& chunk) { return !c.groupStarts.count(chunk.first); }));
        }
        const std::vector<dst_Preview> pages = previewPages(c.reference);
        ASSERT_GE(pages.size(), 2u) << "the groups need more than one page across";
        // Pages must follow one another across the columns without a gap, each starting and ending
        // at a group boundary; a page that ends at column 10 closes the run across and the next
        // page starts again at firstCol.
        int next = c.firstCol;
        for (const dst_Preview& page : pages) {
            EXPECT_EQ(page.firstCol, next);
            EXPECT_TRUE(c.groupStarts.count(page.firstCol)) << page.firstCol;
            const int end = page.firstCol + page.colCount;
            EXPECT_TRUE(end == 10 || c.groupStarts.count(end)) << end;
            next = end == 10 ? c.firstCol : end;
        }
    }
}

TEST_F(PrintingTest, AChunkWithoutContentGivesNoPage)
{
    // The second column is as wide as a page and empty below its heading.
    EXPECT_EQ(bed.engine->PrintSheet(bed.Printer(), sparse, margins(), cuiPrinter::Pass::Count), 1);
    // The counting pass, the preview and the paper all agree on one page, that of column 1; the
    // chunk of the wide empty column adds none.
    const std::vector<dst_Preview> pages = previewPages(sparse);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].firstCol, 1);
    EXPECT_EQ(pages[0].colCount, 1);
    ASSERT_TRUE(bed.Run(bed.Current(sparse), true));
    EXPECT_EQ(bed.Printer().PageCount(), 1);
}

TEST_F(PrintingTest, AColumnWiderThanThePageStandsAloneAndTheSmallerFontStays)
{
    const std::vector<dst_Preview> pages = previewPages(wide);
    ASSERT_EQ(pages.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pages[static_cast<std::size_t>(i)].firstCol, i + 1);
        EXPECT_EQ(pages[static_cast<std::size_t>(i)].colCount, 1);
    }
    // Heights grow toward zero as the font shrinks, so a smaller font shows as a greater height.
    const int full = cuiPrintPage::FontHeight(10, PrintTestBed::Dpi);
    EXPECT_EQ(pages[0].fontHeight, full);
    EXPECT_GT(pages[1].fontHeight, full) << "the wide column's page has a smaller font";
    EXPECT_EQ(pages[2].fontHeight, pages[1].fontHeight) << "the following page keeps it";
    // The shrunk page fits its grid area (boxes in bitmap pixels: one pixel of rounding).
    const dst_Preview& shrunk = pages[1];
    const int bitmapRight = shrunk.margins.x() + shrunk.margins.width();
    EXPECT_LE(shrunk.measured.x() + shrunk.measured.width(), bitmapRight + 1);

    // On paper: three pages.
    ASSERT_TRUE(bed.Run(bed.Current(wide), true));
    EXPECT_EQ(bed.Printer().PageCount(), 3);
}

TEST_F(PrintingTest, TheFontShrinksAtMostThreeTimesPerPage)
{
    // A column whose own font does not follow the print font never fits: the page is printed
    // after the third shrink.
    QWidget host;
    const std::unique_ptr<cuiSheet> sheet = bed.engine->MakeSheet(
        host, stubborn, bed.Printer().Device(), nullptr, cuiPrintPage::FontHeight(10, PrintTestBed::Dpi));
    const QRect area = gridArea();
    const int width = sheet->Grid().ColWidth(0);
    const int height = sheet->Grid().RowHeight(0);
    ASSERT_GT(width, area.width());
    ASSERT_LE(height, area.height());
    // The shrink factor is the tighter of the width and height ratios; here the width decides, as
    // the column is wider than the area and its row fits.
    const double scale =
        std::min(static_cast<double>(area.width()) / width, static_cast<double>(area.height()) / height);
    // Negated to a positive dot height; each of the three shrinks multiplies by the factor,
    // truncates and keeps at least 1. For example a height of 42 at a factor of 0.8 goes 33, 26,
    // 20, and a fourth shrink would give 16.
    int expected = -cuiPrintPage::FontHeight(10, PrintTestBed::Dpi);
    for (int shrink = 0; shrink < 3; ++shrink)
        expected = std::max(1, static_cast<int>(expected * scale));
    // If a fourth shrink left the height unchanged, the test could not tell three shrinks from
    // more.
    ASSERT_NE(static_cast<int>(expected * scale), expected) << "a fourth shrink would still change the font";

    const std::vector<dst_Preview> pages = previewPages(stubborn);
    ASSERT_EQ(pages.size(), 1u);
    // The page keeps the height after the third shrink, negated back.
    EXPECT_EQ(pages[0].fontHeight, -expected);
    ASSERT_TRUE(bed.Run(bed.Current(stubborn), true));
    EXPECT_EQ(bed.Printer().PageCount(), 1);
}

TEST_F(PrintingTest, ANoPrintSheetAndAnEmptyBankGiveNoPages)
{
    const std::string bank = "[St_ChBank]GI_Sheet_Mch_Conv_Lmr_VADOR_Rep,Bank 0";
    // With no channels programmed the bank sheet has nothing to print; after three channels it
    // gives at least one page.
    bed.ui.ProgramChannels(0);
    // Both passes, counting and paper, must agree on zero pages.
    for (const cuiPrinter::Pass pass : {cuiPrinter::Pass::Count, cuiPrinter::Pass::Paper}) {
        EXPECT_EQ(bed.engine->PrintSheet(bed.Printer(), noPrint, margins(), pass), 0);
        EXPECT_EQ(bed.engine->PrintSheet(bed.Printer(), bank, margins(), pass), 0);
    }
    bed.ui.ProgramChannels(3);
    EXPECT_GE(bed.engine->PrintSheet(bed.Printer(), bank, margins(), cuiPrinter::Pass::Count), 1);

    // Printing the current sheet shows an empty preview that cannot print.
    bool printable = true;
    int pages = -1;
    // Run finds Print disabled and closes the preview, so no document is begun and the owner
    // window is enabled again.
    ASSERT_TRUE(bed.Run(bed.Current(noPrint), true, [&](cuiPreview& preview) {
        pages = preview.PageCount();
        printable = preview.PrintButton().isEnabled();
    }));
    EXPECT_EQ(pages, 0);
    EXPECT_FALSE(printable);
    EXPECT_EQ(bed.Printer().DocumentsBegun(), 0);
    EXPECT_TRUE(bed.Owner().isEnabled());
}

TEST_F(PrintingTest, PrintOnlyRowsAppearOnlyInAPrintAllOfTheMultiTables)
{
    bed.SetTalkGroups(2);
    // Prints the job through its preview, reads the row count of its single page, then lets two
    // task ticks pass so a print-all run has finished before the next job.
    const auto rowsOnPaper = [&](const cuiPrinter::Job& job) {
        int rows = -1;
        EXPECT_TRUE(bed.Run(job, true, [&](cuiPreview& preview) {
            ASSERT_EQ(preview.PageCount(), 1);
            rows = preview.Pages()[0].rowCount;
        }));
        bed.Tick(2);
        EXPECT_FALSE(bed.engine->Running());
        return rows;
    };
    EXPECT_EQ(rowsOnPaper(bed.Current(list)), 2) << "the two talk groups";
    // The main window sets the flag when the list receives the multi-table sheets.
    cuiPrintState::SetPrinting(true);
    // With the flag set, the print-all adds the print-only row to the two talk groups; a print of
    // the current sheet shows only the two, before and after.
    EXPECT_EQ(rowsOnPaper(bed.All({list})), 3) << "and the print-only row";
    EXPECT_FALSE(cuiPrintState::Printing()) << "cleared at the end of the run";
    EXPECT_EQ(rowsOnPaper(bed.Current(list)), 2);
}

// --- drawing the cells --------------------------------------------------------------------------

TEST_F(PrintingTest, PaddingAndRulesAreCountedInPrinterDots)
{
    const QSize page(2400, 1600);
    cmcImagePrinterSystem printers(page, 600);
    ASSERT_TRUE(bed.Run(bed.Current(ruled), true));
    ASSERT_EQ(printers.Printer().PageCount(), 1);
    const QImage& paper = printers.Printer().Page(0);

    QWidget host;
    const std::unique_ptr<cuiSheet> sheet = bed.engine->MakeSheet(host, ruled, printers.Printer().Device(),
                                                                  nullptr, cuiPrintPage::FontHeight(10, 600));
    // s is printer dots per screen pixel and the rule width t is s rounded, so for s = 6.25 rules
    // are 6 dots thick.
    const double s = sheet->PrintScale();
    ASSERT_GE(s, 2.0) << "a 600 dpi page has several dots to a screen pixel";
    const int t = sheet->RuleWidth();
    EXPECT_EQ(t, static_cast<int>(std::lround(s)));
    const QRect margins = cuiPrintPage::MarginBox(bed.table.GetText("GI_Sys_Printer_Margins"), 600, page);
    const QRect area =
        cuiPrintPage::GridArea(margins, std::abs(cuiPrintPage::FontHeight(bed.engine->FrameFontSize(), 600)));
    // The first cell sits at the grid area's top-left corner, as wide and high as column 0 and row
    // 0 of the laid-out sheet.
    const QRect cell(area.topLeft(), QSize(sheet->Grid().ColWidth(0), sheet->Grid().RowHeight(0)));
    const int right = cell.x() + cell.width();
    const int bottom = cell.y() + cell.height();

    // The rules: t dots thick, inside the cell.
    const int middleY = cell.y() + cell.height() / 2;
    // The right rule fills the t columns ending at the cell's right edge and the column before
    // them is light; the bottom rule is checked the same way two dots in from the cell's left.
    EXPECT_TRUE(dark(paper, right - t, middleY));
    EXPECT_TRUE(dark(paper, right - 1, middleY));
    EXPECT_FALSE(dark(paper, right - t - 1, middleY));
    const int middleX = cell.x() + 2;
    EXPECT_TRUE(dark(paper, middleX, bottom - t));
    EXPECT_TRUE(dark(paper, middleX, bottom - 1));
    EXPECT_FALSE(dark(paper, middleX, bottom - t - 1));

    // The text: 4 screen pixels in from the left, measured with the font it is drawn with, so
    // the padding on its right is as wide.
    const auto text =
        darkColumns(paper, QRect(QPoint(cell.x(), cell.y()), QPoint(right - t - 1, bottom - t - 1)));
    // The text's dark columns lie within the cell minus its rules: starting 3 to 5 scaled pixels
    // in, that is 4 ± 1 times s, and ending at least 3 scaled pixels before the right rule.
    ASSERT_GE(text.first, 0);
    EXPECT_GE(text.first, cell.x() + 3 * s);
    EXPECT_LE(text.first, cell.x() + 5 * s);
    EXPECT_LE(text.second, right - t - 3 * s);
}

TEST_F(PrintingTest, AJoinedHeadingIsDrawnOnceOverItsSpanAndLongTextsAreClipped)
{
    QWidget host;
    const std::unique_ptr<cuiSheet> sheet = bed.engine->MakeSheet(
        host, clipped, bed.Printer().Device(), nullptr, cuiPrintPage::FontHeight(10, PrintTestBed::Dpi));
    const cuiGrid& grid = sheet->Grid();
    TextRecorder page({PrintTestBed::PageWidth, PrintTestBed::PageHeight}, PrintTestBed::Dpi);
    {
        // The painter's scope closes before the texts are read, so all drawing on the recorder has
        // ended.
        QPainter painter(&page);
        cuiPrintPage::DrawCells(painter, *sheet, {0, 0}, {0, 4}, {1, 1});
    }
    // "Group" spans columns 1 and 2, centred.
    const std::vector<TextRecorder::Text> heading = page.Find("Group");
    ASSERT_EQ(heading.size(), 1u);
    // The span of columns 1 and 2 starts after column 0, whose left edge is taken as 0.
    const int spanLeft = grid.ColWidth(0);
    const int spanRight = spanLeft + grid.ColWidth(1) + grid.ColWidth(2);
    // A heading drawn once and centred must start more than a quarter of column 2's width past the
    // span's left edge and before its right edge.
    EXPECT_GT(heading[0].at.x(), spanLeft + grid.ColWidth(2) / 4);
    EXPECT_LT(heading[0].at.x(), spanRight);
    for (const char* text : {"Short", "Last"})
        EXPECT_EQ(page.Find(text).size(), 1u) << text;

    // The text wider than its column stays inside the column.
    const std::vector<TextRecorder::Text> tooLong = page.Find("A text far too long for its column");
    ASSERT_EQ(tooLong.size(), 1u);
    ASSERT_TRUE(tooLong[0].clip.has_value());
    // The clip stays within column 0, from 0 to its width, so the long text cannot spill into
    // column 1.
    EXPECT_LE(tooLong[0].clip->right(), grid.ColWidth(0));
    EXPECT_GE(tooLong[0].clip->left(), 0);
}

TEST_F(PrintingTest, AMultiTablePrintShowsItsOneTable)
{
    const std::string reference = "GI_Sheet_MultipleTable,M P,5";
    EXPECT_EQ(bed.engine->PrintSheet(bed.Printer(), reference, margins(), cuiPrinter::Pass::Count), 1);

    QWidget host;
    const std::unique_ptr<cuiSheet> sheet = bed.engine->MakeSheet(
        host, reference, bed.Printer().Device(), nullptr, cuiPrintPage::FontHeight(10, PrintTestBed::Dpi));
    const cuiGrid& grid = sheet->Grid();
    // The cells still showing are those of table 6 (from 0: 5), all 16 entries of it.
    std::set<int> entries;
    for (int r = 0; r < sheet->RowCount(); ++r) {
        for (int c = 0; c < sheet->ColCount(); ++c) {
            // Only cells with a width, a height, logic and the multi-table record kind are
            // checked: arg / 16 is the table and arg % 16 the entry, so table 5 holds args 80 to
            // 95.
            const cmcCellObj& cell = sheet->CellAt(c, r).cell;
            if (grid.ColWidth(c) < 1 || grid.RowHeight(r) < 1 || !cell.HasLogic() ||
                ctRecordKind(cell.category) != datKindMultiTable)
                continue;
            EXPECT_EQ(cell.arg / 16, 5) << c << "," << r;
            entries.insert(cell.arg % 16);
        }
    }
    // Sixteen distinct entries means the whole table shows, not just part of it.
    EXPECT_EQ(entries.size(), 16u);

    // On the page: the heading of that table and no other.
    TextRecorder page({PrintTestBed::PageWidth, PrintTestBed::PageHeight}, PrintTestBed::Dpi);
    {
        QPainter painter(&page);
        cuiPrintPage::DrawCells(painter, *sheet, {0, 0}, {0, sheet->ColCount()}, {0, sheet->RowCount()});
    }
    // Matches a whole text of one word, a space and a number, and captures the number, so only the
    // heading numbered 6 may appear among the drawn texts.
    const QRegularExpression tableHeading("^\\S+ (\\d+)$");
    std::vector<int> headings;
    for (const TextRecorder::Text& text : page.texts) {
        const QRegularExpressionMatch match = tableHeading.match(text.text);
        if (match.hasMatch())
            headings.push_back(match.captured(1).toInt());
    }
    EXPECT_EQ(headings, std::vector<int>{6});
    EXPECT_EQ(sheet->GetTitle().substr(sheet->GetTitle().size() - 4), " - 6");
}

// --- the print-all run ----------------------------------------------------------------------------

TEST_F(PrintingTest, PrintAllPrintsOneSheetPerTickInListOrderAsOneDocument)
{
    const std::vector<std::string> references = {groups, small, tall};
    std::vector<std::pair<std::string, int>> sheets;
    bool ownerDisabled = false;
    // While the preview is open the owner window is disabled, and its pages come grouped by sheet
    // in list order.
    ASSERT_TRUE(bed.Run(bed.All(references), true, [&](cuiPreview& preview) {
        sheets = PrintTestBed::PagesPerSheet(preview);
        ownerDisabled = !bed.Owner().isEnabled();
    }));
    EXPECT_TRUE(ownerDisabled);
    ASSERT_EQ(sheets.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(sheets[i].first, references[i]);

    cmcImagePrinter& printer = bed.Printer();
    // Pressing Print starts the run on its timer task: the printing dialog shows and no document
    // has begun before the first tick.
    EXPECT_TRUE(bed.engine->Running());
    ASSERT_NE(bed.engine->PrintingDialog(), nullptr);
    EXPECT_TRUE(bed.engine->PrintingDialog()->isVisible());
    EXPECT_FALSE(bed.Owner().isEnabled());
    EXPECT_EQ(printer.DocumentsBegun(), 0);
    int printed = 0;
    // Each tick prints exactly one sheet's pages into the same single document; the tick that
    // prints the last sheet also ends the document.
    for (const auto& [reference, pages] : sheets) {
        bed.Tick();
        printed += pages;
        EXPECT_EQ(printer.PageCount(), printed) << "after " << reference;
        EXPECT_EQ(printer.DocumentsBegun(), 1);
    }
    EXPECT_EQ(printer.DocumentsEnded(), 1);
    EXPECT_EQ(printer.Title(), "Test.icf");
    EXPECT_FALSE(bed.engine->Running());
    EXPECT_EQ(bed.engine->PrintingDialog(), nullptr);
    EXPECT_TRUE(bed.engine->List().empty());
    EXPECT_TRUE(bed.Owner().isEnabled());
}

TEST_F(PrintingTest, ADocumentPrintsWithoutPreviewOrDialogs)
{
    // With the flag set throughout, the counting passes and the document lay out the list sheet
    // alike.
    cuiPrintState::SetPrinting(true);
    int expected = 0;
    for (const char* reference : {groups, small, list})
        expected += bed.engine->PrintSheet(bed.Printer(), reference, margins(), cuiPrinter::Pass::Count);
    // The no-print sheet adds no page, so the document holds exactly the counted pages of the
    // other three.
    EXPECT_EQ(bed.engine->PrintDocument(bed.Printer(), {groups, noPrint, small, list}, "sheets"), expected);
    EXPECT_EQ(bed.Printer().PageCount(), expected);
    EXPECT_EQ(bed.Printer().DocumentsEnded(), 1);
    EXPECT_EQ(bed.Printer().Title(), "sheets");
    EXPECT_TRUE(bed.ui.boxes.Boxes().empty());
    EXPECT_EQ(bed.engine->Preview(), nullptr);
    // A second document starts on its own first page.
    EXPECT_EQ(bed.engine->PrintDocument(bed.Printer(), {small}, "again"), 1);
    EXPECT_EQ(bed.Printer().PageCount(), 1);
}

TEST_F(PrintingTest, TheStopButtonEndsTheDocumentWithThePagesSoFar)
{
    int first = 0;
    ASSERT_TRUE(bed.Run(bed.All({groups, small, tall}), true, [&](cuiPreview& preview) {
        first = PrintTestBed::PagesPerSheet(preview)[0].second;
    }));
    bed.Tick();
    // After one tick only the first sheet's pages are printed; stopping then and ticking three
    // more times adds none and ends the document with them.
    ASSERT_EQ(bed.Printer().PageCount(), first);
    bed.engine->PrintingDialog()->Button().click();
    bed.Tick(3);
    EXPECT_EQ(bed.Printer().PageCount(), first);
    EXPECT_EQ(bed.Printer().DocumentsEnded(), 1);
    EXPECT_FALSE(bed.engine->Running());
    EXPECT_TRUE(bed.Owner().isEnabled());
}

TEST_F(PrintingTest, ACancelledPrinterSetupEndsTheRun)
{
    bed.printers.cancelSetup = true;
    cuiPrintState::SetPrinting(true);
    // The setup is asked once and cancelled, so Run sees no preview and answers false; the run
    // leaves no flag, list or disabled owner behind.
    EXPECT_FALSE(bed.Run(bed.All({groups}), true));
    EXPECT_EQ(bed.printers.Setups(), 1);
    EXPECT_FALSE(cuiPrintState::Printing());
    EXPECT_TRUE(bed.engine->List().empty());
    EXPECT_TRUE(bed.Owner().isEnabled());
    EXPECT_EQ(bed.Printer().DocumentsBegun(), 0);
}

TEST_F(PrintingTest, ThePrintingWindowIsSizedByItsMessageAndItsButtonStops)
{
    int stops = 0;
    cuiPrintingDialog dialog(&bed.Owner(), "Printing", "Printing the sheets...", "Stop", [&] { ++stops; });
    const QLabel& message = dialog.Message();
    const QPushButton& button = dialog.Button();
    // The layout follows the message label: for a message 200 wide and 20 high with a 30 high
    // button, the dialog is 400 × 150, the button 240 wide at y 105 and the message at y 40, both
    // centred within a pixel.
    EXPECT_EQ(dialog.width(), 2 * message.width());
    EXPECT_EQ(dialog.height(), 3 * (message.height() + button.height()));
    EXPECT_EQ(button.width(), static_cast<int>(message.width() * 1.2));
    EXPECT_EQ(message.y(), 2 * message.height());
    EXPECT_EQ(button.y(), static_cast<int>(dialog.height() - 1.5 * button.height()));
    EXPECT_LE(std::abs(message.geometry().center().x() - dialog.width() / 2), 1);
    EXPECT_LE(std::abs(button.geometry().center().x() - dialog.width() / 2), 1);
    EXPECT_TRUE(button.isDefault());
    dialog.Present();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(stops, 1) << "Escape presses the button";
    EXPECT_TRUE(dialog.isVisible()) << "the window stays until the run ends";
    EXPECT_FALSE(button.isEnabled());
}

// --- the preview -----------------------------------------------------------------------------------

TEST_F(PrintingTest, ThePreviewShowsAndTurnsThePages)
{
    ASSERT_TRUE(bed.Run(bed.Current(tall), false, [&](cuiPreview& preview) {
        ASSERT_EQ(preview.PageCount(), 3);
        const QImage& bitmap = preview.Bitmap();
        // The bitmap is the page scaled to the preview's resolution: at 75 dpi the 1240 × 1748 dot
        // page gives 310 × 437 pixels.
        EXPECT_EQ(bitmap.width(), preview.BitmapDpi() * PrintTestBed::PageWidth / PrintTestBed::Dpi);
        EXPECT_EQ(bitmap.height(), preview.BitmapDpi() * PrintTestBed::PageHeight / PrintTestBed::Dpi);
        EXPECT_TRUE(dark(bitmap, 0, 0)) << "the page's outline";
        // The bitmap with 50 pixels of room, within the work area and centred in it.
        const QRect area = cmcWorkAreaOf(bed.Owner());
        const QRect frame = preview.frameGeometry();
        EXPECT_EQ(preview.width(), std::min(bitmap.width() + cuiPreview::Room, area.width()));
        EXPECT_TRUE(area.contains(frame)) << "within the work area";
        EXPECT_LE(std::abs((frame.left() - area.left()) - (area.right() - frame.right())), 1) << "centred";
        const QRect margins = preview.Pages()[0].margins;
        // Looks for a dark pixel in the middle half of the margin box's height, one pixel in from
        // its sides, away from the page's outline and its top and bottom bands.
        EXPECT_NE(
            darkColumns(bitmap, margins.adjusted(1, margins.height() / 4, -1, -margins.height() / 4)).first,
            -1)
            << "the cells are drawn";

        QLineEdit& field = preview.PageField();
        const auto state = [&] {
            // The page index is 0-based while the field and labels count from 1; First and
            // Previous are off on the first page, Next and Last on the last.
            return std::make_tuple(preview.CurrentPage(), field.text().toStdString(),
                                   preview.CountLabel().text().toStdString(),
                                   preview.StatusPanel().text().toStdString(),
                                   preview.FirstAction().isEnabled(), preview.PreviousAction().isEnabled(),
                                   preview.NextAction().isEnabled(), preview.LastAction().isEnabled());
        };
        EXPECT_EQ(state(), std::make_tuple(0, std::string("1"), std::string(" / 3"), std::string(" 1 / 3"),
                                           false, false, true, true));
        // Unzoomed, Page Down and Down both turn to the next page, and Down on the last page
        // leaves it there.
        QTest::keyClick(&field, Qt::Key_PageDown);
        EXPECT_EQ(state(), std::make_tuple(1, std::string("2"), std::string(" / 3"), std::string(" 2 / 3"),
                                           true, true, true, true));
        QTest::keyClick(&field, Qt::Key_Down);
        EXPECT_EQ(state(), std::make_tuple(2, std::string("3"), std::string(" / 3"), std::string(" 3 / 3"),
                                           true, true, false, false));
        QTest::keyClick(&field, Qt::Key_Down);
        EXPECT_EQ(preview.CurrentPage(), 2) << "kept on the last page";
        preview.FirstAction().trigger();
        EXPECT_EQ(preview.CurrentPage(), 0);
        preview.LastAction().trigger();
        EXPECT_EQ(preview.CurrentPage(), 2);
        QTest::keyClick(&field, Qt::Key_Up);
        EXPECT_EQ(preview.CurrentPage(), 1);

        // A typed page, kept within the pages; only digits go in.
        field.selectAll();
        // The field takes only digits, so "9x" leaves "9"; Return with 9 goes to the last page,
        // index 2, and "1" to index 0.
        QTest::keyClicks(&field, "9x");
        EXPECT_EQ(field.text().toStdString(), "9");
        QTest::keyClick(&field, Qt::Key_Return);
        EXPECT_EQ(preview.CurrentPage(), 2);
        field.selectAll();
        QTest::keyClicks(&field, "1");
        QTest::keyClick(&field, Qt::Key_Return);
        EXPECT_EQ(preview.CurrentPage(), 0);

        // Zoomed, Up and Down scroll instead of turning the page.
        preview.resize(200, 200);
        QApplication::processEvents();
        preview.ZoomAction().trigger();
        QApplication::processEvents();
        QScrollBar* bar = preview.View().verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        QTest::keyClick(&field, Qt::Key_Down);
        EXPECT_GT(bar->value(), 0);
        EXPECT_EQ(preview.CurrentPage(), 0);
        QTest::keyClick(&field, Qt::Key_PageDown);
        EXPECT_EQ(preview.CurrentPage(), 1);
    }));
    EXPECT_EQ(bed.Printer().DocumentsBegun(), 0) << "closed without Print";
}

TEST_F(PrintingTest, ChangingTheFontSizeRepaginatesAndShowsTheFirstPage)
{
    std::string offered;
    int pagesBefore = 0;
    ASSERT_TRUE(bed.Run(bed.Current(tall), false, [&](cuiPreview& preview) {
        pagesBefore = preview.PageCount();
        // Starting from the third page shows that the new pagination returns to the first.
        preview.ShowPage(2);
        QObject context;
        // Queued before the click because the setting window is modal: the timer fires inside its
        // loop, picks size index 0 and presses OK.
        whenOpen<cuiPreviewSetting>(&context, [&](cuiPreviewSetting& setting) {
            offered = setting.Sizes().currentText().toStdString();
            setting.Sizes().setCurrentIndex(0); // "1": 8 points
            setting.Ok().click();
        });
        preview.SettingButton().click();
        EXPECT_EQ(offered, "3") << "10 points";
        EXPECT_LT(preview.PageCount(), pagesBefore);
        EXPECT_GE(preview.PageCount(), 1);
        EXPECT_EQ(preview.CurrentPage(), 0);
        EXPECT_EQ(preview.PageField().text().toStdString(), "1");
        // Every page is laid out with the 8 point height at 300 dpi, and the bed's font size is
        // left at 8 after the run.
        for (const dst_Preview& page : preview.Pages())
            EXPECT_EQ(page.fontHeight, cuiPrintPage::FontHeight(8, PrintTestBed::Dpi));
    }));
    EXPECT_EQ(pagesBefore, 3);
    EXPECT_EQ(bed.fontSize, 8);
}

// --- no printer: a PDF file --------------------------------------------------------------------

TEST_F(PrintingTest, WithoutAPrinterThePagesCanGoIntoAPdfFile)
{
    bed.printers.hasPrinter = false;
    // The error box carries the application title from the table as its caption.
    const std::string caption = bed.table.GetText("GI_Sys_AppTitle");

    // Declined: the message that there is no printer, and nothing else.
    bed.ui.boxes.Queue(cmcMbResult::No);
    // Answering No to the Yes/No offer brings the no-printer error as a second box.
    EXPECT_FALSE(bed.Run(bed.Current(small), true));
    ASSERT_EQ(bed.ui.boxes.Boxes().size(), 2u);
    const cmcMessage& offer = bed.ui.boxes.Boxes()[0];
    EXPECT_EQ(offer.text, bed.table.GetMultiLineText("GI_Sys_Printer_OfferPdf"));
    EXPECT_EQ(offer.buttons, cmcMbButtons::YesNo);
    const cmcMessage& none = bed.ui.boxes.Boxes()[1];
    EXPECT_EQ(none.text, bed.table.GetMultiLineText("GI_Sys_Printer_NoPrinter"));
    EXPECT_EQ(none.caption, caption);
    EXPECT_EQ(none.icon, cmcMbIcon::Error);
    EXPECT_TRUE(bed.files.Requests().empty());

    // Accepted, but the file dialog cancelled: nothing.
    bed.ui.boxes.ClearBoxes();
    bed.ui.boxes.Queue(cmcMbResult::Yes);
    // A cancelled file dialog is queued as an empty answer; only the offer box appears and Run
    // answers false.
    bed.files.Queue(std::nullopt);
    EXPECT_FALSE(bed.Run(bed.Current(small), true));
    EXPECT_EQ(bed.ui.boxes.Boxes().size(), 1u);

    // A file chosen: the preview, and Print writes the pages into it.
    QTemporaryDir dir;
    const std::string path = dir.filePath("sheets.pdf").toStdString();
    bed.ui.boxes.Queue(cmcMbResult::Yes);
    bed.files.Queue(path);
    int pages = 0;
    ASSERT_TRUE(bed.Run(bed.Current(tall), true, [&](cuiPreview& preview) { pages = preview.PageCount(); }));
    // The file requests hold the cancelled one and this one; the second asks to save, with
    // extension pdf and a name taken from the job's "Test.icf" title.
    ASSERT_EQ(bed.files.Requests().size(), 2u);
    const cmcFileDialogRequest& request = bed.files.Requests()[1];
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.defaultExt, "pdf");
    EXPECT_EQ(request.fileName, "Test.pdf");
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // "/Type /Page" not followed by s counts page objects and skips the "/Pages" tree, so the file
    // holds exactly the preview's pages.
    EXPECT_EQ(QString::fromLatin1(pdf).count(QRegularExpression("/Type\\s*/Page[^s]")), pages);
    EXPECT_GE(pages, 1);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path + ".part")));
    EXPECT_TRUE(bed.Owner().isEnabled());
}

} // namespace

namespace {
TEST(PrintCharacterModeTest, TheUserCharacterSheetsSetTheModeWhileTheyArePrinted)
{
    struct Case {
        const char* reference;
        int mode;
    };
    const Case cases[] = {
        {"GI_Sheet_Common_CEdit", 1},
        {"[St_Common]GI_Sheet_Common_CEdit_Mob,x", 2},
        {"GI_Sheet_Common_CEditor", 0},
        {"[St_Common]GI_Sheet_Common", 0},
    };
    for (const Case& c : cases) {
        {
            // A CharacterMode sets the global mode from its reference while it lives and resets it
            // to 0 when it leaves scope: 1 for the first reference, 2 for its "_Mob" form, and 0
            // for the others, even for a longer name that starts like the first.
            const cuiPrinter::CharacterMode mode(c.reference);
            EXPECT_EQ(cuiPrinter::CharacterPrintMode(), c.mode) << c.reference;
        }
        EXPECT_EQ(cuiPrinter::CharacterPrintMode(), 0) << "after " << c.reference;
    }
}
} // namespace
