// The model sheets: the class a sheet reference makes, the model directives of the settings
// pages, the entry loops of the bank and list sheets on screen and on paper, the columns a
// bank's kind hides, the title bands and printed titles, and the rows that follow a list as
// it grows and shrinks within the room the sheets keep.
#include "ModelSheetTestBed.h"

#include "base/cmcEvMan.h"
#include "base/cmcOverlayLoading.h"
#include "base/cmcText.h"
#include "cells/clLogic.h"
#include "cells/datCh.h"
#include "cells/datCounts.h"
#include "cells/datRecordKind.h"
#include "support/ShippedTexts.h"
#include "ui/cuiCellStyle.h"
#include "ui/cuiGrid.h"
#include "ui/cuiPrintState.h"
#include "ui/cuiSheetFactory.h"
#include "ui/cuiSheetRef.h"
#include "ui/cuiSheetViewer.h"
#include "ui/iuiSh_ChBank.h"
#include "ui/iuiSh_Common.h"
#include "ui/iuiSh_Mch.h"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

// Byte place in the image whose bit 0x04 the settings and plain-sheet tests clear before opening
// the directives sheet, so every expected row list below is taken with that bit off.
constexpr int fontTypePlace = 0x10B50;
// Byte place whose bit 0x10 each settings case sets or clears; with model type 0 the "vador" row
// shows only when the bit is set, and model type 1 drops that row even with the bit set.
constexpr int vadorPlace = 68430;
// Encoded colours compared with cuiCellStyle::Encode of a title band's text colour: the bank band
// takes the first while datStBank1 is set and the second otherwise, and the repeater band takes
// the second.
constexpr std::uint32_t clAqua = 0x00FFFF00;
constexpr std::uint32_t clYellow = 0x0000FFFF;

// Sets the printing flag for a test and clears it again.
class PrintingFlag {
public:
    // The printing state is held by cuiPrintState rather than by the test, so it outlives the
    // test; the destructor always writes false, even for an object made with false, so no later
    // test or case starts with printing on.
    explicit PrintingFlag(bool on) { cuiPrintState::SetPrinting(on); }
    ~PrintingFlag() { cuiPrintState::SetPrinting(false); }
    // Copying is deleted so exactly one object resets the flag when the scope ends.
    PrintingFlag(const PrintingFlag&) = delete;
    PrintingFlag& operator=(const PrintingFlag&) = delete;
};

// Display text of column 0 for every row, the header included, to show which directive lines a
// sheet kept.
std::vector<std::string> firstColumn(cuiSheet& sheet)
{
    std::vector<std::string> texts;
    for (int r = 0; r < sheet.RowCount(); ++r)
        texts.push_back(sheet.CellAt(0, r).cell.DisplayText());
    return texts;
}

// Arguments of one column from fromRow down; tests pass 1 to skip the header, so five talk groups
// on screen give 0 to 5, the 5 belonging to the new entry's row.
std::vector<int> argsOfColumn(cuiSheet& sheet, int col, int fromRow)
{
    std::vector<int> args;
    for (int r = fromRow; r < sheet.RowCount(); ++r)
        args.push_back(sheet.CellAt(col, r).cell.arg);
    return args;
}

// The multiSelectable flag of column 0 for each row, header included; false marks a row that stays
// out of block selections.
std::vector<bool> selectableRows(cuiSheet& sheet)
{
    std::vector<bool> rows;
    for (int r = 0; r < sheet.RowCount(); ++r)
        rows.push_back(sheet.CellAt(0, r).multiSelectable);
    return rows;
}

// Decodes bank 0's record, sets or clears one status bit and encodes it back, so the next sheet
// opened or refreshed reads the new flag; the cast is needed because ~flag and | promote to int.
void setBankFlag(cmcEeprom& image, std::uint8_t flag, bool on)
{
    datCh bank(image);
    bank.decode(datKindBank, 0);
    bank.status = static_cast<std::uint8_t>(on ? bank.status | flag : bank.status & ~flag);
    bank.encode(datKindBank, 0);
}

// Read, modify and write of one byte, so the other bits at that place are kept.
void setBit(cmcEeprom& image, int place, std::uint8_t bit, bool on)
{
    const std::uint8_t byte = image.GetByte(place);
    image.SetByte(place, static_cast<std::uint8_t>(on ? byte | bit : byte & ~bit));
}

// Takes the first QLabel child as the title band and throws when there is none, so a missing band
// fails the test instead of dereferencing null.
QLabel& titleBand(cuiSheet& sheet)
{
    auto* band = sheet.findChild<QLabel*>();
    if (band == nullptr)
        throw std::runtime_error("the sheet has no title band");
    return *band;
}

// Each test gets a fresh bed, so image changes and opened sheets do not carry from one test into
// the next.
class ModelSheetTest : public testing::Test {
protected:
    ModelSheetTestBed bed;
};

// --- the class of a reference ------------------------------------------------------------

TEST_F(ModelSheetTest, FactoryMakesTheClassTheReferenceNames)
{
    // kind is everything after the first comma of the name, commas included, as "M P,3" shows.
    struct Case {
        const char* reference;
        const std::type_info& type;
        const char* name;
        const char* kind;
    };
    // A bracketed prefix picks the class only when it matches exactly ("[St_chbank]" and "[Other]"
    // give the base class); without a prefix any kind, upper or lower case, gives iuiSh_Mch, and
    // no kind gives the base class.
    const std::vector<Case> cases{
        {"[St_ChBank]GI_Sheet_MTest_Bank,Bank 0", typeid(iuiSh_ChBank), "GI_Sheet_MTest_Bank", "Bank 0"},
        {"[St_Common]GI_Sheet_MTest_Directives", typeid(iuiSh_Common), "GI_Sheet_MTest_Directives", ""},
        {"GI_Sheet_Digital_Grp_Id,Q", typeid(iuiSh_Mch), "GI_Sheet_Digital_Grp_Id", "Q"},
        {"GI_Sheet_MultipleTable,M P,3", typeid(iuiSh_Mch), "GI_Sheet_MultipleTable", "M P,3"},
        {"GI_Sheet_RptSetWin,R 9", typeid(iuiSh_Mch), "GI_Sheet_RptSetWin", "R 9"},
        {"GI_Sheet_X,X", typeid(iuiSh_Mch), "GI_Sheet_X", "X"},
        {"GI_Sheet_X,x", typeid(iuiSh_Mch), "GI_Sheet_X", "x"},
        {"GI_Sheet_X,q", typeid(iuiSh_Mch), "GI_Sheet_X", "q"},
        {"[St_chbank]GI_Sheet_X,Bank 0", typeid(cuiSheet), "GI_Sheet_X", "Bank 0"}, // the class is exact
        {"[Other]GI_Sheet_X,Y", typeid(cuiSheet), "GI_Sheet_X", "Y"},
        {"GI_Sheet_X", typeid(cuiSheet), "GI_Sheet_X", ""},
    };
    QWidget parent;
    for (const Case& c : cases) {
        std::unique_ptr<cuiSheet> sheet(cuiCreateSheet(&parent, bed.host, bed.table, c.reference, nullptr));
        ASSERT_NE(sheet, nullptr);
        // typeid of a dereferenced polymorphic object yields its dynamic type, so the check fails
        // for a subclass standing where the base class is expected and the other way round.
        EXPECT_EQ(typeid(*sheet), c.type) << c.reference;
        EXPECT_EQ(sheet->SheetName(), c.name) << c.reference;
        EXPECT_EQ(sheet->Kind(), c.kind) << c.reference;
        // The width key is the whole reference, prefix and kind included, so two references to one
        // sheet name keep separate column widths.
        EXPECT_EQ(sheet->WidthKey(), c.reference);
    }
}

TEST_F(ModelSheetTest, ViewerShowsTheClassOfItsReference)
{
    const std::string folder = ShippedTexts::ProgramFolder();
    // The viewer builds its sheet from the shipped texts in the program folder; the bracketed
    // prefix must survive into the class it makes.
    cuiSheetViewer common({"[St_Common]GI_Sheet_Test_Settings", ""}, folder, 100);
    ASSERT_TRUE(common.Ready());
    EXPECT_NE(dynamic_cast<iuiSh_Common*>(common.Sheet()), nullptr);
    EXPECT_EQ(common.Sheet()->WidthKey(), "[St_Common]GI_Sheet_Test_Settings");
    cuiSheetViewer plain({"GI_Sheet_Test_Settings", ""}, folder, 100);
    ASSERT_TRUE(plain.Ready());
    // An exact typeid check, so any subclass made from the plain reference fails here.
    EXPECT_EQ(typeid(*plain.Sheet()), typeid(cuiSheet));
}

// --- the settings pages ------------------------------------------------------------------

TEST_F(ModelSheetTest, CommonSheetKeepsTheLinesOfTheModelItIs)
{
    // rows is the expected first column after the model directives have kept or dropped their
    // lines.
    struct Case {
        int modelType;
        bool maker;
        bool vadorBit;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases{
        // "Only_Handy" 2 drops both lines after it; the features this family lacks go too.
        {0, false, false, {"top", "lmr", "not vuda", "repeater", "analog", "nfont", "end"}},
        {0, true, true, {"top", "lmr", "not vuda", "repeater", "vador", "analog", "maker", "nfont", "end"}},
        // Another model type loses the rows of type 0, the VADOR rows with them.
        {1, false, true, {"top", "not vuda", "analog", "nfont", "end"}},
    };
    setBit(bed.Image(), fontTypePlace, 0x04, false);
    for (const Case& c : cases) {
        // Host settings and the VADOR bit change before each open, since the directives are
        // applied when the sheet is built.
        bed.host.modelVariant = c.modelType;
        bed.host.maker = c.maker;
        setBit(bed.Image(), vadorPlace, 0x10, c.vadorBit);
        cuiSheet& sheet = bed.Open("[St_Common]GI_Sheet_MTest_Directives");
        EXPECT_EQ(firstColumn(sheet), c.rows) << c.modelType << c.maker << c.vadorBit;
        // The directives of every sheet still work here: "SelectOFF" marks the last row.
        EXPECT_TRUE(sheet.CellAt(0, 0).multiSelectable);
        EXPECT_FALSE(sheet.CellAt(0, sheet.RowCount() - 1).multiSelectable);
    }
}

TEST_F(ModelSheetTest, PlainSheetKeepsHandheldLinesAndIgnoresModelDirectives)
{
    // Without the [St_Common] prefix the model directives do nothing, so every handheld and model
    // line remains.
    setBit(bed.Image(), fontTypePlace, 0x04, false);
    cuiSheet& sheet = bed.Open("GI_Sheet_MTest_Directives");
    EXPECT_EQ(firstColumn(sheet), (std::vector<std::string>{"top", "handy 1", "handy 2", "pmr", "lmr", "mdc",
                                                            "vuda", "not vuda", "repeater", "p25", "vador",
                                                            "analog", "ltr", "maker", "nfont", "end"}));
}

// --- the list sheets -----------------------------------------------------------------------

TEST_F(ModelSheetTest, TalkGroupListShowsARowForANewEntryOnScreenOnly)
{
    // Five talk groups: the screen sheet gets a header, five entry rows and one blank row for a
    // sixth.
    bed.SetTalkGroups(5);
    auto& screen = dynamic_cast<iuiSh_Mch&>(bed.Open("GI_Sheet_Digital_Grp_Id,Q"));
    ASSERT_EQ(screen.RowCount(), 7); // the header, five entries and the row for a new one
    EXPECT_EQ(argsOfColumn(screen, 0, 1), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // MarkRow is the first entry row, just below the header.
    EXPECT_EQ(screen.MarkRow(), 1);
    EXPECT_EQ(screen.EntryCount(), 5);
    // "SelectOFF" has no say in a list sheet: only the new entry's row stays out of blocks.
    EXPECT_EQ(selectableRows(screen), (std::vector<bool>{true, true, true, true, true, true, false}));
    // The table reserves iuiSh_Mch::RoomRows rows although only seven are shown, so the list can
    // grow without a rebuild.
    EXPECT_EQ(screen.TableRows(), iuiSh_Mch::RoomRows);

    // Setting a printer before the build makes a printed sheet, which leaves out the new entry's
    // row: 1 + 5 = 6 rows.
    QImage paper(200, 200, QImage::Format_RGB32);
    cuiSheet& printed = bed.Open("GI_Sheet_Digital_Grp_Id,Q", [&](cuiSheet& s) { s.SetPrinter(&paper); });
    ASSERT_EQ(printed.RowCount(), 6);
    EXPECT_EQ(argsOfColumn(printed, 0, 1), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(ModelSheetTest, EmptyListPrintsNoEntryRow)
{
    // With no entries the printed sheet is the header alone, while the screen still offers one row
    // to type a first entry.
    bed.SetTalkGroups(0);
    QImage paper(200, 200, QImage::Format_RGB32);
    cuiSheet& printed = bed.Open("GI_Sheet_Digital_Grp_Id,Q", [&](cuiSheet& s) { s.SetPrinter(&paper); });
    EXPECT_EQ(printed.RowCount(), 1);
    cuiSheet& screen = bed.Open("GI_Sheet_Digital_Grp_Id,Q");
    EXPECT_EQ(screen.RowCount(), 2); // the new entry's row
}

TEST_F(ModelSheetTest, PrintOnlyBlockFollowsThePrintingFlag)
{
    bed.SetTalkGroups(2);
    // The print-only block is recognised by its last row holding Flex0 with arg 900.
    const auto hasPrintOnlyRow = [](cuiSheet& sheet) {
        const cmcCellObj& last = sheet.CellAt(0, sheet.RowCount() - 1).cell;
        return last.logic == clIndex(clLogic::Flex0) && last.arg == 900;
    };
    QImage paper(200, 200, QImage::Format_RGB32);
    {
        cuiSheet& screen = bed.Open("GI_Sheet_Digital_Grp_Id,Q");
        EXPECT_FALSE(hasPrintOnlyRow(screen));
        EXPECT_EQ(screen.RowCount(), 4);
        cuiSheet& current = bed.Open("GI_Sheet_Digital_Grp_Id,Q", [&](cuiSheet& s) { s.SetPrinter(&paper); });
        EXPECT_FALSE(hasPrintOnlyRow(current)); // a print of the current sheet
    }
    // From here on the flag stays set until the test ends: the screen sheet adds the block after
    // its new row (5 rows), and the printed one swaps the new row for it (4).
    PrintingFlag printAll(true);
    cuiSheet& screen = bed.Open("GI_Sheet_Digital_Grp_Id,Q");
    EXPECT_TRUE(hasPrintOnlyRow(screen));
    EXPECT_EQ(screen.RowCount(), 5);
    cuiSheet& printed = bed.Open("GI_Sheet_Digital_Grp_Id,Q", [&](cuiSheet& s) { s.SetPrinter(&paper); });
    EXPECT_TRUE(hasPrintOnlyRow(printed));
    EXPECT_EQ(printed.RowCount(), 4); // header, two entries, the print-only row
}

TEST_F(ModelSheetTest, EntryLoopCountsOfTheOtherLists)
{
    struct Case {
        const char* kind;
        int channels;
        int loopRows;
    };
    // The expected language rows are capped at 255 entries.
    const int languages = std::min(cmcLanguageCount(), 255);
    const std::vector<Case> cases{
        {"C", 3, 3},         // the selected bank's channels
        {"C", 0, 0},         // an empty count drops the body
        {"B", 3, 1},         // the banks in use
        {"B", 0, 0},         //
        {"Y", 0, languages}, // the language list
        {"M", 0, 16},        // a multi table's entries
        {"K", 0, 1},         // other letters leave "LoopFrom" without a loop: the body once
    };
    for (const Case& c : cases) {
        bed.ui.ProgramChannels(c.channels);
        cuiSheet& sheet = bed.OpenMade([&](QWidget& parent) {
            // The sheet is built directly with no opening cell so the kind can be set before it is
            // opened; the kind letter alone decides the loop count.
            auto* s = new iuiSh_Mch(&parent, bed.host, nullptr, 0, 0, bed.table, "GI_Sheet_MTest_Languages");
            s->SetKind(c.kind);
            return s;
        });
        // Each sheet has one row before the loop and the "after" row; for example "C" with three
        // channels gives 1 + 3 + 1 = 5.
        EXPECT_EQ(sheet.RowCount(), 1 + c.loopRows + 1) << c.kind << c.channels;
        EXPECT_EQ(sheet.CellAt(0, sheet.RowCount() - 1).cell.DisplayText(), "after") << c.kind;
    }
}

TEST_F(ModelSheetTest, MultiTableSheetShowsSixteenEntriesAndPrintsItsTableNumber)
{
    // Kind "M" without "P" gives the header and sixteen entries, with table mode off and table 1
    // in the title.
    auto& screen = dynamic_cast<iuiSh_Mch&>(bed.Open("GI_Sheet_MultipleTable,M"));
    EXPECT_EQ(screen.RowCount(), 17);
    EXPECT_FALSE(screen.MultiTableMode());
    EXPECT_EQ(screen.GetTitle(), "Multiple table - 1");
    EXPECT_TRUE(screen.CellAt(0, 15).multiSelectable);
    // Row 16, the last entry, is excluded from blocks, while row 15 is not.
    EXPECT_FALSE(screen.CellAt(0, 16).multiSelectable); // the loop's last row

    // "P,4" turns table mode on with number 4; the title shows number plus one, giving 5.
    auto& table4 = dynamic_cast<iuiSh_Mch&>(bed.Open("GI_Sheet_MultipleTable,M P,4"));
    EXPECT_TRUE(table4.MultiTableMode());
    EXPECT_EQ(table4.MultiTableNumber(), 4);
    EXPECT_EQ(table4.GetTitle(), "Multiple table - 5");
}

TEST_F(ModelSheetTest, ListSheetTitlesAndRepeaterNumber)
{
    struct Case {
        const char* reference;
        int openerArg; // -1: no opening cell
        bool printAll;
        int repeater;
        const char* title;
    };
    // The repeater number comes from the opening cell's arg unless everything is printed, where it
    // resets to 0, or from the number after the kind when there is no opener; the title's site is
    // the number plus one.
    const std::vector<Case> cases{
        {"GI_Sheet_RptSetWin,R 9", 0, false, 0, "Repeater channels (Site:  1)"},
        {"GI_Sheet_RptSetWin,R 9", 5, false, 5, "Repeater channels (Site:  6)"},
        {"GI_Sheet_RptSetWin,R 9", 5, true, 0, "Repeater channels (Site:  1)"},
        {"GI_Sheet_RptSetWin,R 9,2", -1, false, 2, "Repeater channels (Site:  3)"},
        {"GI_Sheet_Digital_Grp_Id,Q", -1, false, 0, "Talk groups"},
        {"GI_Sheet_MTest_LongTg,Q", -1, false, 0, ""},
    };
    for (const Case& c : cases) {
        // A new flag for each case, so "print all" ends with its own case.
        PrintingFlag flag(c.printAll);
        cmcCellObj openerCell;
        openerCell.arg = c.openerArg;
        // The capsule points at a cell local to this iteration and is passed only when openerArg
        // is 0 or more; otherwise the sheet gets null.
        cmcCellCapsule opener;
        opener.cell = &openerCell;
        const cuiSheetRef ref = cuiSheetRef::Parse(c.reference);
        cuiSheet& sheet = bed.OpenMade([&](QWidget& parent) {
            auto* s = new iuiSh_Mch(&parent, bed.host, c.openerArg >= 0 ? &opener : nullptr, 0, 0, bed.table,
                                    ref.name);
            s->SetKind(ref.kind);
            return s;
        });
        auto& list = dynamic_cast<iuiSh_Mch&>(sheet);
        EXPECT_EQ(list.RepeaterNumber(), c.repeater) << c.reference << c.openerArg;
        EXPECT_EQ(list.GetTitle(), c.title) << c.reference << c.openerArg;
        // Question 38: the repeater the sheet shows.
        const cmcEvAnswers rows = bed.ui.events.Ask(cmcEvCode::AskCurrentRow);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].value, c.repeater);
    }
}

TEST_F(ModelSheetTest, RepeaterSheetTitleBandCountsTheFreeChannels)
{
    // The band counts free repeater channels as the maximum minus those in use, printed with %4d,
    // so 12 free shows as "  12".
    const int free = datMaxRepeaters - datTotalRepeaters(bed.Image());
    cuiSheet& sheet = bed.Open("GI_Sheet_RptSetWin,R 9");
    // The band text is filled by the title refresh event, so it is sent before the band is read.
    bed.ui.events.Send(cmcEvCode::RefreshSheetTitle);
    const std::string expected = Format(" Repeaters - Site:  1  (Free channels:%4d)", free);
    EXPECT_EQ(titleBand(sheet).text().toStdString(), expected);
    EXPECT_EQ(cuiCellStyle::Encode(titleBand(sheet).palette().color(QPalette::WindowText)), clYellow);
}

// --- the bank sheet --------------------------------------------------------------------------

TEST_F(ModelSheetTest, BankSheetLoopsOverTheBanksChannels)
{
    bed.ui.ProgramChannels(3);
    auto& sheet = dynamic_cast<iuiSh_ChBank&>(bed.Open("[St_ChBank]GI_Sheet_MTest_Bank,Bank 0"));
    // The header, three channels and the blank row below them, where a new channel is typed.
    ASSERT_EQ(sheet.RowCount(), 5);
    EXPECT_EQ(argsOfColumn(sheet, 0, 1), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(sheet.EntryCount(), 3);
    EXPECT_EQ(sheet.FirstEntry(), 0);
    EXPECT_EQ(selectableRows(sheet), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(sheet.GetTitle(), "Memory channels");
    EXPECT_EQ(sheet.TableRows(), iuiSh_ChBank::RoomRows);
    // Question 36: the bank and its first channel.
    const cmcEvAnswers position = bed.ui.events.Ask(cmcEvCode::AskChannelPosition);
    ASSERT_EQ(position.size(), 1u);
    EXPECT_EQ(position[0].value, 0);
    EXPECT_EQ(position[0].second, 0);
    EXPECT_TRUE(bed.ui.events.Ask(cmcEvCode::AskCurrentRow).empty());
}

TEST_F(ModelSheetTest, BankSheetOfAnEmptyBankIsNotPrintable)
{
    // Each count reopens the sheet; only a bank with at least one channel can be printed.
    for (const int channels : {0, 1, 3}) {
        bed.ui.ProgramChannels(channels);
        cuiSheet& sheet = bed.Open("[St_ChBank]GI_Sheet_MTest_Bank,Bank 0");
        EXPECT_EQ(sheet.IsPrintable(), channels > 0) << channels;
        EXPECT_EQ(sheet.CanPrint(), channels > 0) << channels;
    }
    // A command without a number keeps bank 0.
    auto& sheet = dynamic_cast<iuiSh_ChBank&>(bed.Open("[St_ChBank]GI_Sheet_MTest_Bank,Bank"));
    EXPECT_EQ(sheet.BankNumber(), 0);
    EXPECT_EQ(sheet.EntryCount(), 3);
}

TEST_F(ModelSheetTest, BankKindHidesTheColumnsThatDoNotApply)
{
    struct Case {
        bool trunked;
        std::vector<int> hidden; // columns of width 0
    };
    // Columns: number, receive frequency (conventional), receive ID (trunked), scan (never
    // in this family), name, a cell naming CL_Null. The headers have no logic.
    const std::vector<Case> cases{{false, {2, 3, 5}}, {true, {1, 3, 5}}};
    bed.ui.ProgramChannels(3);
    for (const Case& c : cases) {
        // datStBank2 decides whether bank 0 is trunked, which hides the receive-frequency column,
        // or conventional, which hides the receive-ID column.
        setBankFlag(bed.Image(), datStBank2, c.trunked);
        auto& sheet = dynamic_cast<iuiSh_ChBank&>(bed.Open("[St_ChBank]GI_Sheet_MTest_Bank,Bank 0"));
        for (int col = 0; col < sheet.ColCount(); ++col) {
            const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), col) != c.hidden.end();
            // A hidden column is one with width 0; every other column must keep a non-zero width.
            EXPECT_EQ(sheet.Grid().ColWidth(col) == 0, hidden)
                << "trunked " << c.trunked << " column " << col;
            // A hidden column has no stop left anywhere in the table, the room included.
            bool stops = false;
            // The scan runs down to TableRows, so the reserved rows below the shown ones must also
            // lose their stops in hidden columns.
            for (int row = 1; row < sheet.TableRows(); ++row)
                stops = stops || sheet.TableCellAt(col, row).cell.IsStop();
            EXPECT_EQ(stops, !hidden) << "trunked " << c.trunked << " column " << col;
        }
    }
}

TEST_F(ModelSheetTest, BankTitleBandShowsTheFirstBankFlag)
{
    bed.ui.ProgramChannels(2);
    for (const bool flag : {true, false}) {
        // The flag is written before the open because Build sends event 37, which colours the
        // band.
        setBankFlag(bed.Image(), datStBank1, flag);
        cuiSheet& sheet = bed.Open("[St_ChBank]GI_Sheet_MTest_Bank,Bank 0"); // Build sends event 37
        EXPECT_EQ(titleBand(sheet).text().toStdString(), " Memory channels");
        EXPECT_EQ(cuiCellStyle::Encode(titleBand(sheet).palette().color(QPalette::WindowText)),
                  flag ? clAqua : clYellow);
        // The colour follows the flag on the next event 37.
        setBankFlag(bed.Image(), datStBank1, !flag);
        bed.ui.events.Send(cmcEvCode::RefreshSheetTitle);
        EXPECT_EQ(cuiCellStyle::Encode(titleBand(sheet).palette().color(QPalette::WindowText)),
                  flag ? clYellow : clAqua);
    }
}

// --- rows that follow their list -----------------------------------------------------------

TEST_F(ModelSheetTest, ListRowsFollowInsertsAndDeletesOfTheirOwnList)
{
    bed.SetTalkGroups(5);
    cuiSheet& sheet = bed.Open("GI_Sheet_Digital_Grp_Id,Q");
    ASSERT_EQ(sheet.RowCount(), 7);
    // The height of row 6, the new-entry row, is kept to check that the row added later gets the
    // same height.
    const int height = sheet.Grid().RowHeight(6);

    // The insert event adds the entry to the image and the open list sheet adds a row, so eight
    // rows and args 0 to 6.
    bed.ui.events.Send(cmcEvCode::InsertTalkGroup, 0, 5); // the record service adds it
    ASSERT_EQ(datTalkGroupCount(bed.Image()), 6);
    ASSERT_EQ(sheet.RowCount(), 8);
    EXPECT_EQ(argsOfColumn(sheet, 0, 1), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(selectableRows(sheet), (std::vector<bool>{true, true, true, true, true, true, true, false}));
    EXPECT_EQ(sheet.Grid().RowCount(), 8);
    EXPECT_EQ(sheet.Grid().RowHeight(7), height);

    // Another list's insert leaves these rows alone.
    bed.ui.events.Send(cmcEvCode::InsertRepeater, 0, datTotalRepeaters(bed.Image()));
    EXPECT_EQ(sheet.RowCount(), 8);

    // A delete without a count: one row less, the cursor one row up.
    sheet.MoveTo(1, 5);
    bed.ui.events.Send(cmcEvCode::DeleteTalkGroup, 0, 2);
    ASSERT_EQ(sheet.RowCount(), 7);
    EXPECT_EQ(sheet.CurrentRow(), 4);
    EXPECT_EQ(selectableRows(sheet), (std::vector<bool>{true, true, true, true, true, true, false}));
}

TEST_F(ModelSheetTest, CountedHideKeepsTheCursorOnItsRowWhenItCan)
{
    struct Case {
        int cursorRow;
        int expectedRow;
    };
    // The count is lowered straight in the image and RemoveRows takes two rows: a cursor on row 2
    // stays, while one on row 6 lands on row 4, the new last row.
    for (const Case& c : std::vector<Case>{{2, 2}, {6, 4}}) {
        bed.SetTalkGroups(5);
        cuiSheet& sheet = bed.Open("GI_Sheet_Digital_Grp_Id,Q");
        sheet.MoveTo(1, c.cursorRow);
        datSetTalkGroupCount(bed.Image(), 3);
        bed.ui.events.Send(cmcEvCode::RemoveRows, 2);
        ASSERT_EQ(sheet.RowCount(), 5);
        EXPECT_EQ(sheet.CurrentRow(), c.expectedRow) << c.cursorRow;
        // Row 4 is now the new entry's row and must stay out of blocks.
        EXPECT_FALSE(sheet.CellAt(0, 4).multiSelectable);
    }
}

TEST_F(ModelSheetTest, RowsStopAtTheRoomForGrowth)
{
    // A list sheet with 60 rows before its entries: 500 talk groups do not fit into 532 rows.
    bed.SetTalkGroups(5);
    auto& list = dynamic_cast<iuiSh_Mch&>(bed.Open("GI_Sheet_MTest_LongTg,Q"));
    ASSERT_EQ(list.RowCount(), 1 + 60 + 6);
    datSetTalkGroupCount(bed.Image(), 500);
    bed.ui.events.Send(cmcEvCode::AddRows);
    EXPECT_EQ(list.RowCount(), iuiSh_Mch::RoomRows);
    EXPECT_EQ(list.Grid().RowCount(), iuiSh_Mch::RoomRows);
    // Row 61 holds entry 0, so row r holds entry r − 61 and the last room row holds entry RoomRows
    // − 62; the list stops at the room with no new-entry row.
    EXPECT_EQ(list.CellAt(0, iuiSh_Mch::RoomRows - 1).cell.arg, iuiSh_Mch::RoomRows - 62);
    // A second AddRows with the table already full must not add anything more.
    bed.ui.events.Send(cmcEvCode::AddRows);
    EXPECT_EQ(list.RowCount(), iuiSh_Mch::RoomRows);

    // A bank sheet with 14 rows before its channels: 32 channels do not fit into 42 rows.
    bed.ui.ProgramChannels(3);
    // Header, 14 fixed rows, three channels and the new row make 19 rows before growth.
    auto& bank = dynamic_cast<iuiSh_ChBank&>(bed.Open("[St_ChBank]GI_Sheet_MTest_TallBank,Bank 0"));
    ASSERT_EQ(bank.RowCount(), 1 + 14 + 3 + 1);
    datSetChannelCount(bed.Image(), 0, 32);
    bed.ui.events.Send(cmcEvCode::AddRows);
    EXPECT_EQ(bank.RowCount(), iuiSh_ChBank::RoomRows);
    // Going from 32 to 30 channels removes two rows from the full table, although 30 channels
    // still would not fit in it.
    datSetChannelCount(bed.Image(), 0, 30);
    bed.ui.events.Send(cmcEvCode::RemoveRows);
    EXPECT_EQ(bank.RowCount(), iuiSh_ChBank::RoomRows - 2);
}

} // namespace
