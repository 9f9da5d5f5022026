// torvane-cli tree, sheet and the pages and labels of settings, run as a program: what it
// prints is what the program's own tree builder and sheets lay out.
#include "base/cmcGTex.h"
#include "base/cmcText.h"
#include "cells/cmcCellObj.h"
#include "cells/cmcCellParser.h"
#include "support/ShippedTexts.h"
#include "tools/CliToolTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {
namespace fs = std::filesystem;

constexpr char commonPage[] = "[St_Common]GI_Sheet_Common";

// The label a settings page shows for a setting: the display text of the first cell on the
// page's row of that cell, read from the shipped overlay with the cell parser.
std::string shippedLabel(const std::string& sheetName, const std::string& logicName)
{
    ShippedTexts texts;
    const std::string marker = "(%" + logicName + ")";
    for (int i = 0;; ++i) {
        const std::string line = texts.Main().GetEntry(sheetName + "_Cells", i);
        if (!line.empty() && line[0] == '#')
            return {};
        if (line.find(marker) == std::string::npos)
            continue;
        cmcCellObj cell;
        (void)cmcParseCell(cell, line, nullptr, nullptr);
        return cell.DisplayText();
    }
}

// The line of the output whose first field is first, none when there is none.
std::vector<std::string> rowStarting(const std::string& out, const std::string& first)
{
    for (const std::string& line : CliLinesOf(out)) {
        const std::vector<std::string> fields = CliFieldsOf(line);
        if (fields[0] == first)
            return fields;
    }
    return {};
}

std::string withoutIndent(const std::string& text)
{
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

class CliSheetTest : public CliToolTest {
protected:
    // A copy of the staged data whose overlay adds, after the extended functions node, a
    // maker node (Flag4) with a page below it, and that page: a joined header cell, the
    // time-out timer under a label of its own, and a row kept only in the maker's view.
    std::string makerData() const
    {
        const fs::path data = folder / "data";
        fs::create_directories(data);
        for (const fs::directory_entry& entry : fs::directory_iterator(ShippedTexts::ProgramFolder())) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() &&
                (extension == ".OVL" || extension == ".icf" || extension == ".txt"))
                fs::copy_file(entry.path(), data / entry.path().filename());
        }
        std::string overlay;
        for (const std::string& line : CliLinesOf(CliReadAll(data / "RB8826E.OVL"))) {
            if (line == "#End_Of_Ovl")
                overlay += "#GI_Sheet_CliFixture_Style\n(FixedRows=1)\n"
                           "#GI_Sheet_CliFixture_BasicCell\n{(%CT_Null.)}\n"
                           "#GI_Sheet_CliFixture_Cells\n"
                           "Item|Value|{+}\n"
                           "Timer label|{(%CL_Comm_Tot_Timer)}|\n"
                           ":(Only_Maker 1)\n"
                           "Maker row|{(%CL_Maker_SqlDelay_Op)}\n";
            overlay += line + "\n";
            if (line.find("+Extended functions") != std::string::npos)
                overlay += "  +Maker node\t{(ImageIndex=2)(Flag4=1)}\n"
                           "   +Maker page\t{(ImageIndex=2)(%CallSheet:[St_Common]GI_Sheet_CliFixture)}\n";
        }
        std::ofstream(data / "RB8826E.OVL", std::ios::binary | std::ios::trunc) << overlay;
        return data.string() + "/";
    }

    // Runs the tool on another data folder.
    CliRun cliWithData(const std::string& data, const std::string& arguments) const
    {
        ::setenv("TORVANE_DATA_DIR", data.c_str(), 1);
        CliRun run = cli(arguments);
        ::unsetenv("TORVANE_DATA_DIR");
        return run;
    }
};

TEST_F(CliSheetTest, TreeListsTheShippedPagesWithTheirReferencesAndTheBankBranch)
{
    const CliRun tree = cli("tree");
    ASSERT_EQ(tree.exitCode, 0) << tree.err;
    const std::vector<std::string> lines = CliLinesOf(tree.out);
    const auto at = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    // Nesting by two blanks a level; a node without a page has no reference.
    const std::string common = "  Common";
    ASSERT_LT(at(common), std::ssize(lines)) << tree.out;
    EXPECT_EQ(at("    Common settings\t" + std::string(commonPage)), at(common) + 1) << tree.out;
    for (const char* page :
         {"[St_Common]GI_Sheet_SetMode", "[St_Common]GI_Sheet_KeyDisp", "[St_Common]GI_Sheet_ExtPort",
          "[St_Common]GI_Sheet_Expansion", "[St_Common]GI_Sheet_ScanCommon", "[St_Common]GI_Sheet_Digital"}) {
        EXPECT_TRUE(std::ranges::any_of(lines, [page](const std::string& line) {
            return line.starts_with("    ") && line.ends_with(std::string("\t") + page);
        })) << page;
    }
    // The bank branch of bank 0 right under the memory-channel node, one level deeper.
    const auto memory = std::ranges::find_if(
        lines, [](const std::string& line) { return line.ends_with("\t[St_Common]GI_Sheet_Memory_CH_Top"); });
    ASSERT_NE(memory, lines.end()) << tree.out;
    ASSERT_NE(memory + 1, lines.end());
    const std::string indent((*memory).find_first_not_of(' ') + 2, ' ');
    EXPECT_TRUE((memory + 1)->starts_with(indent) && (memory + 1)->at(indent.size()) != ' ');
    EXPECT_TRUE((memory + 1)->ends_with("\t[St_ChBank]GI_Sheet_Mch_Conv_Lmr_VADOR_Rep,Bank 0"))
        << *(memory + 1);

    // Every listed page the overlay holds is laid out; the others are refused by name.
    const std::string file = newFile("tree.icf");
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = CliFieldsOf(line);
        if (fields.size() < 2)
            continue;
        const CliRun page = cli("sheet '" + file + "' '" + fields[1] + "'");
        EXPECT_TRUE(page.exitCode == 0 || page.exitCode == 3) << fields[1] << ": " << page.err;
        EXPECT_EQ(page.out.empty(), page.exitCode == 3) << fields[1];
    }
}

TEST_F(CliSheetTest, MakerNodesAndRowsAreListedOnlyInTheMakersView)
{
    const std::string data = makerData();
    const CliRun dealer = cliWithData(data, "tree");
    ASSERT_EQ(dealer.exitCode, 0) << dealer.err;
    EXPECT_EQ(dealer.out.find("Maker"), std::string::npos) << "the flagged node goes with its page";
    const CliRun maker = cliWithData(data, "tree --maker");
    ASSERT_EQ(maker.exitCode, 0) << maker.err;
    const std::vector<std::string> lines = CliLinesOf(maker.out);
    const auto node = std::ranges::find(lines, "    Maker node");
    ASSERT_NE(node, lines.end()) << maker.out;
    ASSERT_NE(node + 1, lines.end());
    EXPECT_EQ(*(node + 1), "      Maker page\t[St_Common]GI_Sheet_CliFixture");
    EXPECT_EQ(cliWithData(data, "tree --bogus").exitCode, 64);

    // The page: a joined cell draws nothing of its own; the maker's row needs the maker's view.
    const std::string file = path("fixture.icf");
    ASSERT_EQ(cliWithData(data, "new '" + file + "'").exitCode, 0);
    const std::string timer = CliLinesOf(cliWithData(data, "get '" + file + "' CL_Comm_Tot_Timer").out).at(0);
    const std::string sqlDelay =
        CliLinesOf(cliWithData(data, "get '" + file + "' CL_Maker_SqlDelay_Op").out).at(0);
    const std::string reference = "'[St_Common]GI_Sheet_CliFixture'";
    const CliRun page = cliWithData(data, "sheet '" + file + "' " + reference);
    ASSERT_EQ(page.exitCode, 0) << page.err;
    EXPECT_EQ(CliLinesOf(page.out),
              (std::vector<std::string>{"Item\tValue\t", "Timer label\t" + timer + "\t"}));
    const CliRun makerPage = cliWithData(data, "sheet '" + file + "' " + reference + " --maker --logic");
    ASSERT_EQ(makerPage.exitCode, 0) << makerPage.err;
    EXPECT_EQ(CliLinesOf(makerPage.out),
              (std::vector<std::string>{"Item\tValue\t", "Timer label\tCL_Comm_Tot_Timer=" + timer + "\t",
                                        "Maker row\tCL_Maker_SqlDelay_Op=" + sqlDelay + "\t"}));
}

TEST_F(CliSheetTest, SheetPrintsALabelAndTheValueItsCellDraws)
{
    const std::string file = newFile("a.icf");
    const std::string label = shippedLabel("GI_Sheet_Common", "CL_Comm_Tot_Timer");
    ASSERT_FALSE(label.empty());
    const std::string sheet = "sheet '" + file + "' '" + commonPage + "'";

    const CliRun before = cli(sheet);
    ASSERT_EQ(before.exitCode, 0) << before.err;
    const std::string drawn = CliLinesOf(cli("get '" + file + "' CL_Comm_Tot_Timer").out).at(0);
    EXPECT_EQ(rowStarting(before.out, label), (std::vector<std::string>{label, drawn}));

    ASSERT_EQ(cli("set '" + file + "' CL_Comm_Tot_Timer=60").exitCode, 0);
    const std::vector<std::string> after = rowStarting(cli(sheet).out, label);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(TrimBlanks(after[1]), "60");

    // With --logic the value is named by its logic; the label has none.
    const CliRun logic = cli(sheet + " --logic");
    ASSERT_EQ(logic.exitCode, 0) << logic.err;
    EXPECT_EQ(rowStarting(logic.out, label),
              (std::vector<std::string>{label, "CL_Comm_Tot_Timer=" + after[1]}));
    EXPECT_EQ(CliLinesOf(logic.out).size(), CliLinesOf(cli(sheet).out).size());
}

TEST_F(CliSheetTest, ColumnsOfZeroWidthAreLeftOut)
{
    // A conventional bank hides the group columns, whatever its rows hold.
    const std::string file = newFile("a.icf");
    const CliRun bank =
        cli("sheet '" + file + "' '[St_ChBank]GI_Sheet_Mch_Conv_Lmr_VADOR_Rep,Bank 0' --logic");
    ASSERT_EQ(bank.exitCode, 0) << bank.err;
    EXPECT_NE(bank.out.find("CL_Mch_FreqR="), std::string::npos) << bank.out;
    EXPECT_EQ(bank.out.find("CL_Grp_RxId="), std::string::npos) << bank.out;
    const std::vector<std::string> lines = CliLinesOf(bank.out);
    ASSERT_GE(lines.size(), 2u);
    for (const std::string& line : lines)
        EXPECT_EQ(CliFieldsOf(line).size(), CliFieldsOf(lines[0]).size()) << line;
}

TEST_F(CliSheetTest, APageTheOverlayLacksIsRefusedByName)
{
    const std::string file = newFile("a.icf");
    const CliRun missing = cli("sheet '" + file + "' '[St_Common]GI_Sheet_NoSuchPage'");
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_TRUE(missing.out.empty());
    EXPECT_EQ(CliLinesOf(missing.err).size(), 1u) << missing.err;
    EXPECT_NE(missing.err.find("[St_Common]GI_Sheet_NoSuchPage"), std::string::npos) << missing.err;

    EXPECT_EQ(cli("sheet '" + file + "' '" + commonPage + "' --frobnicate").exitCode, 64);
    EXPECT_EQ(cli("sheet '" + file + "'").exitCode, 64);
    EXPECT_EQ(cli("sheet '" + path("missing.icf") + "' '" + commonPage + "'").exitCode, 1);
}

TEST_F(CliSheetTest, SettingsNameThePageAndLabelOfEachSettingAndApplyTheirOwnListing)
{
    const std::string original = newFile("original.icf");
    ASSERT_EQ(cli("set '" + original + "' CL_Comm_Tot_Timer=60").exitCode, 0);
    const CliRun listed = cli("settings '" + original + "'");
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    for (const std::string& line : CliLinesOf(listed.out))
        ASSERT_EQ(CliFieldsOf(line).size(), 4u) << line;

    // The page is the caption of the first tree node that opens it.
    std::string caption;
    for (const std::string& line : CliLinesOf(cli("tree").out)) {
        const std::vector<std::string> fields = CliFieldsOf(line);
        if (fields.size() == 2 && fields[1] == commonPage) {
            caption = withoutIndent(fields[0]);
            break;
        }
    }
    ASSERT_FALSE(caption.empty());
    const std::vector<std::string> timer = rowStarting(listed.out, "CL_Comm_Tot_Timer");
    ASSERT_EQ(timer.size(), 4u) << listed.out;
    EXPECT_EQ(TrimBlanks(timer[1]), "60");
    EXPECT_EQ(timer[2], caption);
    EXPECT_EQ(timer[3], shippedLabel("GI_Sheet_Common", "CL_Comm_Tot_Timer"));

    // The listing applied to a new file gives that file the same listing.
    const std::string copy = newFile("copy.icf");
    std::ofstream(path("list.txt")) << listed.out;
    const CliRun applied = cli("settings '" + copy + "' --apply '" + path("list.txt") + "'");
    ASSERT_EQ(applied.exitCode, 0) << applied.err;
    EXPECT_EQ(applied.out, listed.out);
    EXPECT_EQ(cli("settings '" + copy + "'").out, listed.out);
}

} // namespace
