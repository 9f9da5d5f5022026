// torvane-cli run as a program: exit codes, output, and the file commands end to end.
#include "cells/datCounts.h"
#include "cells/indDocument.h"
#include "image/cmcBigEndian.h"
#include "support/ChildProgram.h"
#include "support/ShippedTexts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {
namespace fs = std::filesystem;

ToolRun cli(const std::string& arguments) { return RunTool("torvane-cli", arguments); }

// Reads the whole file as bytes; a file that cannot be opened yields an empty string, so two
// missing files would compare equal.
std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class CliTest : public testing::Test {
protected:
    // The folder name carries the process id, so separate test processes never share a folder.
    // Each test starts from an empty folder because the destructor deletes it and everything the
    // tool wrote there.
    CliTest() : folder(fs::temp_directory_path() / ("torvane-cli-" + std::to_string(::getpid())))
    {
        fs::create_directories(folder);
    }
    ~CliTest() override { fs::remove_all(folder); }
    std::string path(const std::string& name) const { return (folder / name).string(); }
    fs::path folder;
};
} // namespace

TEST_F(CliTest, NewFileChecksAndRoundTripsByteIdentical)
{
    ASSERT_EQ(cli("new " + path("new.icf")).exitCode, 0);
    const ToolRun check = cli("check " + path("new.icf"));
    EXPECT_EQ(check.exitCode, 0);
    EXPECT_EQ(check.out, "OK\n");
    ASSERT_EQ(cli("roundtrip " + path("new.icf") + " " + path("again.icf")).exitCode, 0);
    // The roundtrip copy must match the original byte for byte.
    EXPECT_EQ(readAll(path("again.icf")), readAll(path("new.icf")));
}

TEST_F(CliTest, InfoAgreesWithTheImage)
{
    // A file with two channels and three talk groups, made through the document core.
    ShippedTexts texts;
    indDocument document;
    ASSERT_EQ(document.LoadInitialFile(ShippedTexts::ProgramFolder() + "RB8826T_Initial.icf"), cmcIcfResult::Ok);
    datSetChannelCount(document.Working(), 0, 2);
    datSetTalkGroupCount(document.Working(), 3);
    const char comment[] = "SITE NORTH      ";
    // The comment is padded with spaces to its 16 bytes; the info line expected below has the
    // trailing spaces trimmed.
    document.Working().WriteBlock(0x10C0C, reinterpret_cast<const std::uint8_t*>(comment), 16);
    ASSERT_EQ(document.Save(path("two.icf")), cmcIcfResult::Ok);

    const ToolRun info = cli("info " + path("two.icf"));
    ASSERT_EQ(info.exitCode, 0);
    EXPECT_NE(info.out.find("model words: 8826 0000\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("comment: SITE NORTH\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("map revision: 1\n"), std::string::npos);
    EXPECT_NE(info.out.find("channels in bank 0: 2\n"), std::string::npos);
    EXPECT_NE(info.out.find("individual IDs: 1\n"), std::string::npos);
    EXPECT_NE(info.out.find("talk groups: 3\n"), std::string::npos);
    EXPECT_NE(info.out.find("repeaters: 0\n"), std::string::npos);
    // The expected free count is computed from the same image that was saved, not hard-coded. For
    // example, a stored value of 0x8000 would give 0xFF80 - 0x8000 = 32640.
    const int usedEnd = GetBE16(document.Working().Bytes() + 0x2B2);
    char expected[64];
    std::snprintf(expected, sizeof expected, "free bytes in the dynamic area: %d\n", 0xFF80 - usedEnd);
    EXPECT_NE(info.out.find(expected), std::string::npos) << info.out;
}

TEST_F(CliTest, FailuresGiveTheCloneFileCodeAndUsageErrors64)
{
    // A missing file gives 1, and the two malformed files give different codes. Running with no
    // command, a command without its file, or an unknown command all give the usage code 64.
    EXPECT_EQ(cli("check " + path("missing.icf")).exitCode, 1);
    std::ofstream(path("bad.icf")) << "88270000\r\n";
    EXPECT_EQ(cli("check " + path("bad.icf")).exitCode, 3);
    std::ofstream(path("garbage.icf")) << "hello\r\n";
    EXPECT_EQ(cli("check " + path("garbage.icf")).exitCode, 6);
    EXPECT_EQ(cli("").exitCode, 64);
    EXPECT_EQ(cli("check").exitCode, 64);
    EXPECT_EQ(cli("frobnicate x").exitCode, 64);
}

TEST_F(CliTest, BatchRunsEveryLineInOneProcessAndExitsWithTheFirstFailure)
{
    // A quoted path with a space, a comment, a blank line, a failing command, a line with an
    // open quote and a nested batch: every line runs and reports its own code.
    fs::create_directories(folder / "with space");
    // Comment and blank lines print nothing, and a CRLF line end is accepted. This leaves five
    // reported lines: new, the missing check, roundtrip, the unclosed quote and the nested batch,
    // where the last two give 64.
    std::ofstream(path("commands.txt")) << "# made by a support script\n"
                                        << "new \"" << path("with space/a.icf") << "\"\n"
                                        << "\n"
                                        << "check " << path("missing.icf") << "\r\n"
                                        << "roundtrip \"" << path("with space/a.icf") << "\" " << path("b.icf")
                                        << "\n"
                                        << "check \"unclosed\n"
                                        << "batch " << path("commands.txt") << "\n";
    const ToolRun run = cli("batch " + path("commands.txt"));
    EXPECT_EQ(run.out, "exit 0\nexit 1\nexit 0\nexit 64\nexit 64\n");
    // The process exit code is the first failure (1), not the last one (64).
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(readAll(path("b.icf")), readAll(path("with space/a.icf")));
    // This guards the comparison above, which would also pass if neither file had been written.
    EXPECT_FALSE(readAll(path("b.icf")).empty());
    // A batch file that does not exist is a usage error, not a clone-file code.
    EXPECT_EQ(cli("batch " + path("none.txt")).exitCode, 64);
}
