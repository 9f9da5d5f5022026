// The spreadsheet lists on the shipped pages: an export imported again leaves the image as it
// was, byte for byte, and rebuilds the same list in a new document; a file with one bad line
// changes nothing and names that line; a file as a spreadsheet program writes it imports.
#include "base/cmcCsv.h"
#include "cells/datCounts.h"
#include "cells/datRecordKind.h"
#include "cells/indCellDesk.h"
#include "cells/indDocument.h"
#include "support/ShippedTexts.h"
#include "ui/iuiListCsv.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Cells = std::vector<std::pair<std::string, std::string>>;

// Four channels of different types and settings, six individual IDs, four talk groups and
// three repeaters with a home repeater that is not the first.
const Cells wellFilled{
    {"CT_Mch.CL_Mch_FreqR[0]", "146.52"},
    {"CT_Mch.CL_Mch_Text[0]", "NORTH"},
    {"CT_Mch.CL_Mch_FreqR[1]", "446.1"},
    {"CT_Mch.CL_Mch_FreqT[1]", "441.1"},
    {"CT_Mch.CL_Mch_Text[1]", "A,B \"Q\""},
    {"CT_Mch.CL_Mch_RfPo[1]", "#1"},
    {"CT_Mch.CL_Mch_WNM[1]", "#1"},
    {"CT_Mch.CL_Mch_CTone_R[1]", "88.5"},
    {"CT_Mch.CL_Mch_FreqR[2]", "155.34"},
    {"CT_Mch.CL_Mch_Signaling_Type[2]", "#3"},
    {"CT_Mch.CL_Mch_Text[2]", "DIGI"},
    {"CT_Mch.CL_Mch_VADOR_TxRan[2]", "5"},
    {"CT_Mch.CL_Mch_FreqR[3]", "460.5"},
    {"CT_Mch.CL_Mch_Signaling_Type[3]", "#1"},
    {"CT_Mch.CL_Mch_CTone_T[3]", "023N"},
    {"CT_Mch.CL_Mch_TxInh[3]", "#1"},
    {"CT_DIG_Inv.CL_Digi_Ind_Id_Dec[0]", "1001"},
    {"CT_DIG_Inv.CL_Digi_Ind_Id_Name[0]", "ALPHA"},
    {"CT_DIG_Inv.CL_Digi_Ind_Id_Dec[1]", "1002"},
    {"CT_DIG_Inv.CL_Digi_Ind_Id_Name[1]", "B,ETA"},
    {"CT_DIG_Inv.CL_Digi_Ind_Id_Dec[2]", "65000"},
    {"CT_DIG_Inv.CL_Digi_Ind_Id_Dec[3]", "42"},
    {"CT_DIG_Inv.CL_Digi_Ind_Id_Name[3]", "X"},
    {"CT_DIG_Inv.CL_Digi_Ind_Id_Dec[4]", "7"},
    {"CT_DIG_Inv.CL_Digi_Ind_Id_Dec[5]", "8"},
    {"CT_DIG_Tg.CL_Digi_Grp_Id_Dec[0]", "300"},
    {"CT_DIG_Tg.CL_Digi_Grp_Id_Name[0]", "FIRE"},
    {"CT_DIG_Tg.CL_Digi_Grp_Id_Dec[1]", "301"},
    {"CT_DIG_Tg.CL_Digi_Grp_Id_Dec[2]", "302"},
    {"CT_DIG_Tg.CL_Digi_Grp_Id_Name[2]", "POLICE"},
    {"CT_DIG_Tg.CL_Digi_Grp_Id_Dec[3]", "9"},
    {"CT_Rpt.CL_Rpt_FreqR[0]", "450"},
    {"CT_Rpt.CL_Rpt_FreqR[1]", "451.125"},
    {"CT_Rpt.CL_Rpt_FreqT[1]", "456.2"},
    {"CT_Rpt.CL_Rpt_Nar[1]", "#1"},
    {"CT_Rpt.CL_Rpt_FreqR[2]", "452"},
    {"CT_Rpt.CL_Rpt_Atr[1]", "#1"},
};

// Parses the text with cmcReadCsv and ends each field with '|', so the record a,b gives "a|b|". A
// quoted field spanning line ends stays one field of one record, which keeps the line count equal
// to the entry count plus one.
std::vector<std::string> linesOf(const std::string& csv)
{
    std::vector<std::string> lines;
    for (const cmcCsvRecord& record : cmcReadCsv(csv).records) {
        std::string line;
        for (const std::string& field : record.fields)
            line += field + "|";
        lines.push_back(line);
    }
    return lines;
}

class ListCsvTest : public testing::Test {
protected:
    ListCsvTest()
    {
        // Both documents start from the same shipped initial image. Importing into other then
        // shows that the exported file alone rebuilds the list.
        for (indDocument* d : {&document, &other})
            EXPECT_EQ(d->LoadInitialFile(ShippedTexts::ProgramFolder() + "RB8826T_Initial.icf"),
                      cmcIcfResult::Ok);
    }

    // Parses each "table.cell[index]" spec and assigns the text through indCellDesk; a nullopt
    // from assign means the value was taken. A failed ASSERT here returns from fill only, so the
    // calling test runs on.
    static void fill(indDocument& into, const Cells& cells)
    {
        indCellDesk desk(into);
        for (const auto& [spec, text] : cells) {
            std::string error;
            const std::optional<indCellRef> cell = indParseCell(spec, error);
            ASSERT_TRUE(cell) << error;
            EXPECT_EQ(desk.assign({*cell, text}), std::nullopt) << spec << "=" << text;
        }
    }

    // Copies the whole working image, so a before-and-after comparison covers every byte.
    static std::vector<std::uint8_t> bytesOf(const indDocument& d)
    {
        const cmcEeprom& image = d.Working();
        return {image.Bytes(), image.Bytes() + image.GetSize()};
    }

    // Finds a list by its word. On no match it records a failure and returns the first list, so
    // the caller still has a reference to use.
    static const iuiListCsv::List& list(const char* word)
    {
        const iuiListCsv::List* found = iuiListCsv::Find(word);
        if (found == nullptr)
            ADD_FAILURE() << "no list " << word;
        return found != nullptr ? *found : iuiListCsv::Lists().front();
    }

    ShippedTexts texts;
    indDocument document;
    indDocument other;
};

TEST_F(ListCsvTest, ExportThenImportRoundTripsEveryListOfAWellFilledImage)
{
    fill(document, wellFilled);
    struct Expect {
        const char* word;
        int entries;
        const char* line2; // the first entry's fields
    };
    // The channels come last: they name entries of the ID lists, which the new document
    // must hold first.
    for (const Expect& e :
         {Expect{"ids", 6, "1|1001|03E9|ALPHA|"}, Expect{"talkgroups", 4, "1|300|012C|FIRE|"},
          Expect{"repeaters", 3, "  1||450.000000|455.000000|"},
          Expect{"channels", 4, "1-  1|NORTH|146.520000|<-|"}}) {
        // Each failure in this pass is tagged with the list's word.
        SCOPED_TRACE(e.word);
        const iuiListCsv::List& l = list(e.word);
        const std::string csv = iuiListCsv::Export(document, l);
        ASSERT_TRUE(csv.starts_with(cmcUtf8Bom));
        const std::vector<std::string> lines = linesOf(csv);
        // The export has one heading record plus one record per entry. For example, six IDs give
        // seven records.
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(e.entries + 1)) << csv;
        EXPECT_TRUE(lines[1].starts_with(e.line2)) << lines[1];
        // The count of used entries in the image matches the number of rows exported.
        EXPECT_EQ(datUsedCount(document.Working(), l.kind, 0), e.entries);

        // Into the image it came from: not one byte changes.
        const std::vector<std::uint8_t> before = bytesOf(document);
        // Importing the export into the image it came from must be refused nowhere and must leave
        // every byte as it was.
        const std::optional<iuiListCsv::Refusal> again = iuiListCsv::Import(document, l, csv);
        EXPECT_FALSE(again) << again->line << ": " << again->reason;
        EXPECT_TRUE(bytesOf(document) == before);

        // Into a new document: the page shows the same list.
        const std::optional<iuiListCsv::Refusal> fresh = iuiListCsv::Import(other, l, csv);
        ASSERT_FALSE(fresh) << fresh->line << ": " << fresh->reason;
        // Exporting from the new document must give exactly the same text, BOM and all.
        EXPECT_EQ(iuiListCsv::Export(other, l), csv);
    }
    // The repeater list carries its home mark: the second repeater, not the first.
    EXPECT_EQ(linesOf(iuiListCsv::Export(other, list("repeaters"))).at(2).substr(0, 6), "  2|H|");
}

TEST_F(ListCsvTest, AFileWithOneBadLineIsRefusedWithThatLineAndChangesNothing)
{
    fill(document, wellFilled);
    struct Case {
        const char* word;
        std::string csv;
        int line;
        const char* reason; // a part of the reason
    };
    std::string twentyOne =
        "No.,Home,\"RX frequency\n(MHz)\",\"TX frequency\n(MHz)\",Bandwidth,Power,\"Data\nRX\","
        "\"Data\nTX\",Telephone\n";
    for (int i = 0; i < 21; ++i) {
        twentyOne += ",,45";
        twentyOne += std::to_string(i % 10);
        twentyOne += ".0,<-,Wide,High,Off,Off,Off\n";
    }
    const std::vector<Case> cases{
        {"ids", "No.,Unit ID,Hex,Name\n1,5,0005,A\n2,6,0006,B\n3,abc,0007,C\n", 4, "abc"},
        {"ids", "No.,Unit ID,Hex,Name\n1,5,0009,A\n", 2, "\"Unit ID\" and \"Hex\""},
        {"ids", "No.,Unit ID,Hex,Name,Colour\n1,5,0005,A,red\n", 1, "\"Colour\""},
        {"ids", "No.,Unit ID,Name\n1,5,A\n", 1, "\"Hex\""},
        {"ids", "No.,Unit ID,Hex,Name\n", 2, "at least one entry"},
        {"talkgroups", "No.,Group ID,Hex,Name\n1,5,0005,A\n2,6,0006\n", 3, "3 fields"},
        {"talkgroups", "No.,Group ID,Hex,Name\n1,5,0005,\"A\n2,6,0006,B\n", 2, "not closed"},
        {"channels", "No.,Name,RX frequency (MHz),TX frequency (MHz)\n1,A,146.52,<-\n2,B,146.5x,<-\n", 1,
         "is missing"},
        {"repeaters", twentyOne, 26, "at most 20"}, // the headings take lines 1 to 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csv);
        const std::vector<std::uint8_t> before = bytesOf(document);
        const std::optional<iuiListCsv::Refusal> refused = iuiListCsv::Import(document, list(c.word), c.csv);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->line, c.line) << refused->reason;
        EXPECT_NE(refused->reason.find(c.reason), std::string::npos) << refused->reason;
        // A refused import changes no byte of the image.
        EXPECT_TRUE(bytesOf(document) == before);
    }
}

TEST_F(ListCsvTest, ABadValueOnAnAddedChannelNamesItsLineAndTheCellsOwnRefusal)
{
    fill(document, wellFilled);
    std::string csv = iuiListCsv::Export(document, list("channels"));
    // A fifth channel whose receive frequency no band holds.
    const std::size_t start = csv.find("\r\n") + 2;
    // The text starting just past the first CRLF is taken up to and including the next CRLF. The
    // new row reuses that row's fields from ",Analog," on, so only its number, name and
    // frequencies differ.
    const std::string first = csv.substr(start, csv.find("\r\n", start) + 2 - start);
    csv += "1-  5,NEW,9999.5,<-" + first.substr(first.find(",Analog,"));
    const std::vector<std::uint8_t> before = bytesOf(document);
    const std::optional<iuiListCsv::Refusal> refused = iuiListCsv::Import(document, list("channels"), csv);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->line, 6);
    // The reason names the column and repeats the rejected text.
    EXPECT_NE(refused->reason.find("RX frequency"), std::string::npos) << refused->reason;
    EXPECT_NE(refused->reason.find("9999.5"), std::string::npos) << refused->reason;
    EXPECT_TRUE(bytesOf(document) == before);
}

TEST_F(ListCsvTest, AFileAsASpreadsheetProgramWritesItImports)
{
    fill(document, wellFilled);
    // Byte-order mark, CRLF, columns in another order without the entry number, a heading
    // and a name in quotes across a line end, doubled quotes, no line end after the last line.
    const std::string ids = "\xEF\xBB\xBF"
                            "Name,\"Hex\",Unit ID\r\n"
                            "\"Smith, \"\"J\"\"\",0011,17\r\n"
                            "OPS,0012,18\r\n"
                            ",0013,19";
    const std::optional<iuiListCsv::Refusal> refused = iuiListCsv::Import(document, list("ids"), ids);
    ASSERT_FALSE(refused) << refused->line << ": " << refused->reason;
    // The import replaces the whole list: three rows give three entries, and the other three of
    // the six filled IDs are deleted.
    EXPECT_EQ(datIndividualIdCount(document.Working()), 3) << "the other three entries are deleted";
    // The export puts the columns back in its own order and numbers the entries 1 to 3.
    EXPECT_EQ(linesOf(iuiListCsv::Export(document, list("ids"))),
              (std::vector<std::string>{"No.|Unit ID|Hex|Name|", "1|17|0011|Smith, \"J\"|", "2|18|0012|OPS|",
                                        "3|19|0013||"}));

    // The headings break across CRLF inside quotes. The trailing empty line adds no entry, and the
    // third row carries the home mark.
    const std::string repeaters =
        "No.,Home,\"RX frequency\r\n(MHz)\",\"TX frequency\r\n(MHz)\",Bandwidth,Power,"
        "\"Data\r\nRX\",\"Data\r\nTX\",Telephone\r\n"
        ",,450,455,Wide,High,Off,Off,Off\r\n"
        ",,460.0125,465.0125,Wide,High,Off,Off,Off\r\n"
        ",H,461,466,Wide,High,Off,Off,Off\r\n\r\n";
    const std::optional<iuiListCsv::Refusal> taken =
        iuiListCsv::Import(document, list("repeaters"), repeaters);
    ASSERT_FALSE(taken) << taken->line << ": " << taken->reason;
    EXPECT_EQ(datRepeaterCount(document.Working(), 0), 3);
    const std::vector<std::string> lines = linesOf(iuiListCsv::Export(document, list("repeaters")));
    ASSERT_EQ(lines.size(), 4u);
    // Values given as 450 and 460.0125 are written back with six decimals.
    EXPECT_EQ(lines[1], "  1||450.000000|455.000000|Wide|High|Off|Off|Off|") << "the same value written as a number";
    EXPECT_EQ(lines[2], "  2||460.012500|465.012500|Wide|High|Off|Off|Off|");
    EXPECT_EQ(lines[3], "  3|H|461.000000|466.000000|Wide|High|Off|Off|Off|");
}

} // namespace
