// The CSV reader and writer: what spreadsheet programs write is read back field by field,
// with the line each record begins on; malformed text is refused with the line of the fault.
#include "base/cmcCsv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::vector<std::string>>;

// Builds the expected-fields shape from a table: each record's fields in record order, so a whole
// table compares against one nested vector literal.
Fields fieldsOf(const cmcCsvTable& table)
{
    Fields fields;
    for (const cmcCsvRecord& record : table.records)
        fields.push_back(record.fields);
    return fields;
}

// Gives the line each record begins on, in the same order as fieldsOf, so field and line
// expectations line up record by record.
std::vector<int> linesOf(const cmcCsvTable& table)
{
    std::vector<int> lines;
    for (const cmcCsvRecord& record : table.records)
        lines.push_back(record.line);
    return lines;
}

TEST(CsvTest, ReadsWhatSpreadsheetProgramsWrite)
{
    struct Case {
        const char* name;
        std::string text;
        Fields fields;
        std::vector<int> lines;
    };
    const std::vector<Case> cases{
        {"LF, last line ended", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"CRLF, last line not ended", "a,b\r\n1,2", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"CR alone", "a\r1\r", {{"a"}, {"1"}}, {1, 2}},
        {"byte-order mark", std::string(cmcUtf8Bom) + "a,b\r\n", {{"a", "b"}}, {1}},
        {"quoted comma and doubled quotes", "\"x, \"\"y\"\"\",z\n", {{"x, \"y\"", "z"}}, {1}},
        {"line break in quotes, CRLF kept as one break",
         "\"one\r\ntwo\",3\r\nnext\r\n",
         {{"one\ntwo", "3"}, {"next"}},
         {1, 3}},
        {"empty fields and a trailing comma", ",,\n", {{"", "", ""}}, {1}},
        {"trailing comma at the end of the text", "a,", {{"a", ""}}, {1}},
        {"empty quoted field", "\"\",x\n", {{"", "x"}}, {1}},
        {"blank lines are skipped but counted", "a\n\r\n\nb\n", {{"a"}, {"b"}}, {1, 4}},
        {"blanks are kept", " a , b \n", {{" a ", " b "}}, {1}},
        {"UTF-8 text", "Kan\xC3\xA4le,\xE2\x82\xAC\n", {{"Kan\xC3\xA4le", "\xE2\x82\xAC"}}, {1}},
        {"nothing", "", {}, {}},
    };
    // Every case must read without fault; the name is streamed into each failure message to
    // identify the case.
    for (const Case& c : cases) {
        const cmcCsvTable table = cmcReadCsv(c.text);
        EXPECT_EQ(table.fault, cmcCsvFault::None) << c.name;
        EXPECT_EQ(fieldsOf(table), c.fields) << c.name;
        EXPECT_EQ(linesOf(table), c.lines) << c.name;
    }
}

TEST(CsvTest, MalformedTextIsRefusedWithTheLineOfTheFault)
{
    struct Case {
        std::string text;
        cmcCsvFault fault;
        int line;
    };
    const std::vector<Case> cases{
        {"a\nb\"c\n", cmcCsvFault::QuoteInField, 2},
        {"a\n\"b\"c\n", cmcCsvFault::TextAfterQuote, 2},
        {"a\nb,\"c\nd\ne", cmcCsvFault::UnclosedQuote, 2},
        {"a\nb\n\xFF\n", cmcCsvFault::NotUtf8, 3},
        {"a\n\xC0\xAF\n", cmcCsvFault::NotUtf8, 2},         // an overlong '/'
        {"a\xED\xA0\x80\n", cmcCsvFault::NotUtf8, 1},       // a surrogate
        {"a\n\"b\nc\xE2\x82\"\n", cmcCsvFault::NotUtf8, 3}, // cut in a quoted field
        {std::string("a\nb\0c\n", 6), cmcCsvFault::NotUtf8, 2},
    };
    for (const Case& c : cases) {
        const cmcCsvTable table = cmcReadCsv(c.text);
        EXPECT_EQ(table.fault, c.fault) << c.text;
        EXPECT_EQ(table.faultLine, c.line) << c.text;
    }
}

TEST(CsvTest, WrittenLinesReadBackAsTheirFields)
{
    // These fields carry a line break, leading blanks, a comma and quotes, so the writer must
    // quote them for the round trip to work.
    const Fields written{
        {"No.", "RX frequency\n(MHz)", "Name"},
        {"  1", "146.520000", "A,B \"q\""},
        {"", "<-", "Kan\xC3\xA4le"},
    };
    std::string text;
    for (const std::vector<std::string>& fields : written)
        text += cmcCsvLine(fields);
    // cmcCsvLine ends every line with CRLF. An inner blank does not force quotes, and an empty
    // field is written as nothing.
    EXPECT_EQ(cmcCsvLine({"a", "b c", ""}), "a,b c,\r\n") << "plain fields are not quoted";
    // A leading blank forces quotes, and an inner quote is doubled inside them.
    EXPECT_EQ(cmcCsvLine({" 1", "x\"y"}), "\" 1\",\"x\"\"y\"\r\n");
    const cmcCsvTable table = cmcReadCsv(text);
    EXPECT_EQ(table.fault, cmcCsvFault::None);
    EXPECT_EQ(fieldsOf(table), written);
    EXPECT_EQ(linesOf(table), (std::vector<int>{1, 3, 4}));
}

} // namespace
