// torvane-cli radio adjust against torvane-radiosim over TCP, both run as programs: the
// items read, a sweep that stores the middle of the simulator's plateau, a search that
// meets the table's target, a store the radio keeps (in its saved file too), and the
// alignment backup written before the first store and put back by restore.
#include "support/ChildProgram.h"
#include "support/ShippedTexts.h"

#include "image/cmcEeprom.h"
#include "image/cmcIcfFile.h"
#include "image/cmcImageGeometry.h"
#include "link/imcAdjustItems.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// Runs the torvane-cli program with the argument string and gathers its exit code and output.
ToolRun cli(const std::string& arguments) { return RunTool("torvane-cli", arguments); }

// The "item N: V" lines of an output.
std::map<int, int> itemsPrinted(const std::string& out)
{
    std::map<int, int> items;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        int item = 0;
        int value = 0;
        // Lines that do not yield both numbers are skipped; a repeated item keeps the value of its
        // last line.
        if (std::sscanf(line.c_str(), "item %d: %d", &item, &value) == 2)
            items[item] = value;
    }
    return items;
}

int savedByte(const std::string& path, int address)
{
    cmcEeprom image;
    image.SetSize(cmcImageSize);
    cmcIcfFile file;
    file.SetImage(image);
    // Both checks accept everything, so the simulator's saved file is read whatever model and map
    // revision it carries.
    file.SetModelCheck([](int, int, cmcIcfResult&) { return true; });
    file.SetMapRevCheck([](int) { return true; });
    EXPECT_EQ(file.ReadCloneFile(path, nullptr), cmcIcfResult::Ok);
    return image.GetByte(address);
}

class CliAdjustTest : public testing::Test {
protected:
    // The folder is named by process id, so concurrent test processes do not share backups.
    CliAdjustTest() : folder(fs::temp_directory_path() / ("torvane-adjust-" + std::to_string(::getpid())))
    {
        fs::create_directories(folder);
        // The previous value is kept so the destructor can restore it, or unset the variable if
        // there was none.
        const char* data = std::getenv("TORVANE_USER_DATA_DIR");
        if (data)
            savedDataHome = data;
        setenv("TORVANE_USER_DATA_DIR", (folder / "torvane").c_str(), 1); // the backups go here
    }
    ~CliAdjustTest() override
    {
        if (savedDataHome)
            setenv("TORVANE_USER_DATA_DIR", savedDataHome->c_str(), 1);
        else
            unsetenv("TORVANE_USER_DATA_DIR");
        fs::remove_all(folder);
    }
    // Lists the files of the alignment folder the tool writes into; an absent folder gives an
    // empty list.
    [[nodiscard]] std::vector<fs::path> backups() const
    {
        std::vector<fs::path> found;
        const fs::path at = folder / "torvane" / "alignment";
        if (fs::exists(at))
            for (const auto& entry : fs::directory_iterator(at))
                found.push_back(entry.path());
        return found;
    }

    ShippedTexts texts;
    fs::path folder;
    std::optional<std::string> savedDataHome;
};
} // namespace

TEST_F(CliAdjustTest, AdjustOverTcpWithBackupAndRestore)
{
    const std::string saved = (folder / "S.icf").string();
    ChildProgram sim("torvane-radiosim",
                     {"--tcp", "127.0.0.1:0", "--save", saved, "--adjust-peak", "100", "--adjust-plateau", "10"});
    // Port 0 lets the simulator pick a free port and report it on its first line; Where gives that
    // address.
    ASSERT_EQ(sim.FirstLine().rfind("listening 127.0.0.1:", 0), 0u) << sim.FirstLine();
    const std::string link = " --tcp " + sim.Where();

    const ToolRun read = cli("radio adjust read" + link);
    ASSERT_EQ(read.exitCode, 0) << read.out;
    const std::map<int, int> before = itemsPrinted(read.out);
    EXPECT_EQ(before.size(), static_cast<std::size_t>(imcAdjustReadCount));
    EXPECT_TRUE(backups().empty()); // reading stores nothing, so no backup yet

    const ToolRun sweep = cli("radio adjust sweep 122" + link);
    ASSERT_EQ(sweep.exitCode, 0) << sweep.out;
    // The sweep stores the middle of the good range: best 96 and last good 104 give (96 + 104) / 2
    // = 100.
    EXPECT_NE(sweep.out.find("item 122: 100 (best 96, last good 104)"), std::string::npos) << sweep.out;
    EXPECT_EQ(savedByte(saved, *imcAdjustItemAddress(122)), 100);
    // The first store writes exactly one backup file.
    ASSERT_EQ(backups().size(), 1u);
    const std::string backup = backups().front().string();

    const ToolRun store = cli("radio adjust store 33 66" + link);
    ASSERT_EQ(store.exitCode, 0) << store.out;
    const ToolRun search = cli("radio adjust search 0 1" + link);
    ASSERT_EQ(search.exitCode, 0) << search.out;
    const std::map<int, int> searched = itemsPrinted(search.out);
    ASSERT_EQ(searched.count(191), 1u) << search.out;
    // The simulator measures 10 + 80 % of the value; the table's target is 200 within 4.
    EXPECT_LE(std::abs(10 + searched.at(191) * 80 / 100 - 200), 4);
    EXPECT_EQ(savedByte(saved, *imcAdjustItemAddress(191)), searched.at(191));
    // A plain store of 66 to item 33 is read back from the radio.
    EXPECT_EQ(itemsPrinted(cli("radio adjust read" + link).out).at(33), 66);

    // One file for the day; it holds what the items were before anything was stored.
    ASSERT_EQ(backups().size(), 1u);
    std::ifstream in(backup);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each backup line is "item N V"; item 33 must hold its value from the first read, not the 66
    // stored later.
    EXPECT_NE(text.find("item 33 " + std::to_string(before.at(33)) + "\n"), std::string::npos) << text;

    const ToolRun restore = cli("radio adjust restore " + backup + link);
    ASSERT_EQ(restore.exitCode, 0) << restore.out;
    const std::map<int, int> after = itemsPrinted(cli("radio adjust read" + link).out);
    for (const auto& [item, value] : before) {
        if (item != 2 && item != 6) { // those reads capture measurements
            EXPECT_EQ(after.at(item), value) << item;
        }
    }
    const std::map<int, int> restored = itemsPrinted(restore.out);
    // The restored values are what both the radio's answer and its saved file now hold.
    EXPECT_EQ(savedByte(saved, *imcAdjustItemAddress(122)), restored.at(122));
    EXPECT_EQ(savedByte(saved, *imcAdjustItemAddress(191)), restored.at(191));
    // Restore undoes the sweep, which had stored 100.
    EXPECT_NE(restored.at(122), 100);
}

TEST_F(CliAdjustTest, BadOperandsAreRefusedBeforeTheRadioIsAsked)
{
    const std::string bad = (folder / "bad.txt").string();
    std::ofstream(bad) << "not a backup\n";
    // Nothing listens on port 1, so exit code 64 means each operand was refused while parsing; the
    // last command has no link at all.
    for (const char* arguments : {"radio adjust sweep 50 --tcp 127.0.0.1:1", "radio adjust search 3 0 --tcp 127.0.0.1:1",
                                  "radio adjust store 33 256 --tcp 127.0.0.1:1", "radio adjust store 33 --tcp 127.0.0.1:1",
                                  "radio adjust tune --tcp 127.0.0.1:1", "radio adjust read"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(cli(arguments).exitCode, 64);
    }
    EXPECT_EQ(cli("radio adjust restore " + bad + " --tcp 127.0.0.1:1").exitCode, 64);
    // A well-formed command whose radio does not answer ends with code 5 instead.
    EXPECT_EQ(cli("radio adjust read --tcp 127.0.0.1:1").exitCode, 5); // nobody answers
    // No refused command may write a backup.
    EXPECT_TRUE(backups().empty());
}
