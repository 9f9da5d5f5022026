// torvane-cli export and import run as a program: a list written as CSV and read back, and the
// exit codes of a refused line, an unknown list, a missing file and a CSV file that cannot be
// written.
#include "cells/datCounts.h"
#include "tools/CliToolTest.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Adds write, which puts a test input file into the test folder.
class CliListTest : public CliToolTest {
protected:
    void write(const std::string& name, const std::string& text) const
    {
        // Binary mode writes the line ends exactly as given, "\r\n" included.
        std::ofstream(path(name), std::ios::binary) << text;
    }
};

TEST_F(CliListTest, ExportThenImportKeepsTheFileAndAnImportSavesTheList)
{
    const std::string file = newFile("a.icf");
    // Two repeaters are added so the export has a second row to check.
    ASSERT_EQ(cli("set '" + file + "' CT_Rpt.CL_Rpt_FreqR[0]=450 CT_Rpt.CL_Rpt_FreqR[1]=451").exitCode, 0);
    const CliRun exported = cli("export '" + file + "' repeaters '" + path("r.csv") + "'");
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const std::string csv = CliReadAll(path("r.csv"));
    // The CSV uses "\r\n" line ends; the second row starts with its quoted, padded number, an
    // empty field, then 451.000000 and 456.000000.
    EXPECT_NE(csv.find("\r\n\"  2\",,451.000000,456.000000,"), std::string::npos) << csv;

    const std::string before = CliReadAll(file);
    // Importing the list just exported must leave the file byte for byte as it was.
    const CliRun same = cli("import '" + file + "' repeaters '" + path("r.csv") + "'");
    ASSERT_EQ(same.exitCode, 0) << same.err;
    EXPECT_EQ(CliReadAll(file), before);

    write("ids.csv", "Unit ID,Hex,Name\r\n5,0005,FIVE\r\n6,0006,SIX\r\n");
    const CliRun imported = cli("import '" + file + "' ids '" + path("ids.csv") + "'");
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    // Importing two rows makes the file hold two individual IDs.
    EXPECT_EQ(datIndividualIdCount(open(file)->document.Working()), 2);
}

TEST_F(CliListTest, ExitCodesOfTheListCommands)
{
    const std::string file = newFile("a.icf");
    const std::string before = CliReadAll(file);
    // The third line of the file has "nine" where a number belongs.
    write("bad.csv", "No.,Unit ID,Hex,Name\n1,5,0005,A\n2,nine,0009,B\n");
    const CliRun refused = cli("import '" + file + "' ids '" + path("bad.csv") + "'");
    EXPECT_EQ(refused.exitCode, 3);
    // The message names the file and line as "bad.csv:3: ".
    EXPECT_NE(refused.err.find("bad.csv:3: "), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("nine"), std::string::npos) << refused.err;
    EXPECT_EQ(CliReadAll(file), before) << "a refused import saves nothing";

    struct Case {
        std::string arguments;
        int exitCode;
    };
    // Unknown lists and a missing target are usage errors (64), a missing input file is 1, and a
    // CSV that cannot be written is 2.
    const std::vector<Case> cases{
        {"export '" + file + "' zones '" + path("z.csv") + "'", 64},
        {"import '" + file + "' zones '" + path("bad.csv") + "'", 64},
        {"export '" + file + "' ids", 64},
        {"import '" + file + "' ids '" + path("missing.csv") + "'", 1},
        {"export '" + path("missing.icf") + "' ids '" + path("z.csv") + "'", 1},
        {"export '" + file + "' ids '" + path("no/such/folder/z.csv") + "'", 2},
    };
    for (const Case& c : cases) {
        const CliRun run = cli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.err;
    }
    // None of these commands may change the file.
    EXPECT_EQ(CliReadAll(file), before);
}

} // namespace
