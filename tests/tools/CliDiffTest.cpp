// torvane-cli diff: a file against itself says nothing; against a copy with three settings,
// a channel and a talk group changed it names exactly those cells; a file that cannot be
// read is trouble, not a difference.
#include "CliToolTest.h"

#include <algorithm>

namespace {

class CliDiffTest : public CliToolTest {};

TEST_F(CliDiffTest, AFileAgainstItselfIsAlikeAndAChangedCopyNamesEachChangedCell)
{
    const std::string empty = newFile("empty.icf");
    const std::string base = path("base.icf");
    ASSERT_EQ(cli("set '" + empty + "' 'CT_Mch.CL_Mch_FreqR[0]=440.1' 'CT_DIG_Tg.CL_Digi_Grp_Id_Dec[0]=5' -o '" +
                  base + "'")
                  .exitCode,
              0);
    const CliRun same = cli("diff '" + base + "' '" + base + "'");
    EXPECT_EQ(same.exitCode, 0);
    EXPECT_EQ(same.out, "");

    const std::string changed = path("changed.icf");
    ASSERT_EQ(cli("set '" + base +
                  "' CL_Comm_Tot_Timer=60 CL_Comm_Tot_Beep=On CL_Comm_PwrOnPassword=On 'CT_Mch.CL_Mch_Text[0]=DEPOT' "
                  "'CT_DIG_Tg.CL_Digi_Grp_Id_Dec[0]=123' -o '" +
                  changed + "'")
                  .exitCode,
              0);
    const CliRun run = cli("diff '" + base + "' '" + changed + "'");
    EXPECT_EQ(run.exitCode, 1);
    std::vector<std::string> lines = CliLinesOf(run.out);
    std::sort(lines.begin(), lines.end());
    // Page, row label, column heading (tables only), the first file's text, the second's.
    const std::vector<std::string> expected{
        "Common settings\tAsk for the password at power-on\t\tOff\tOn",
        "Common settings\tPre-alert beep\t\tOff\tOn",
        "Common settings\tTime-out timer (s)\t\t180\t 60",
        "Memory channels\t1-  1\tName\t\tDEPOT",
        "Talk groups\t1\tGroup ID\t5\t123",
        "Talk groups\t1\tHex\t0005\t007B",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(CliDiffTest, AFileThatCannotBeReadIsTroubleWithTheReadersMessage)
{
    const std::string file = newFile("a.icf");
    const CliRun run = cli("diff '" + file + "' '" + path("missing.icf") + "'");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("could not be used"), std::string::npos) << run.err;
}

} // namespace
