// The cable rule file and the port advice that names it: which cables the shipped rule
// gives to the logged-in user, how a cable's USB ids are found above its terminal device,
// which rule file udev would use, and what the user is told when the port is refused.
#include "platform/cmcPortDiagnosis.h"
#include "support/ShippedTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
namespace fs = std::filesystem;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A scratch folder removed with the test.
class Scratch {
public:
    Scratch()
    {
        path_ = fs::temp_directory_path() /
                ("torvane-cable-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Scratch() { fs::remove_all(path_); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    [[nodiscard]] const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};
} // namespace

TEST(CableRuleTest, ShippedRuleListsTheCommonCableConverters)
{
    const std::string rule = ReadFile(CABLE_RULE_FILE);
    ASSERT_FALSE(rule.empty()) << CABLE_RULE_FILE;
    // One converter of each maker the rule is for, as sysfs shows its ids.
    for (const char* cable :
         {"0403:6001", "0403:6015", "067b:2303", "067b:23a3", "10c4:ea60", "1a86:7523", "1a86:55d4"})
        EXPECT_TRUE(CableRuleLists(rule, cable)) << cable;
    for (const char* other : {"0403:ffff", "046d:c52b", "1d6b:0002", "", "0403", "EA60:10C4"})
        EXPECT_FALSE(CableRuleLists(rule, other)) << other;
}

TEST(CableRuleTest, RuleLinesAreReadAsUdevReadsThem)
{
    const std::string rule =
        "# ATTRS{idVendor}==\"abcd\", ATTRS{idProduct}==\"0001\", TAG+=\"uaccess\"\n"
        "ATTRS{idVendor}==\"abcd\", ATTRS{idProduct}==\"0002\", MODE=\"0666\"\n"
        "ATTRS{idVendor}==\"beef\", ATTRS{idProduct}==\"00[0-3]?|1234\", TAG+=\"uaccess\"\n";
    EXPECT_FALSE(CableRuleLists(rule, "abcd:0001")) << "a comment gives no access";
    EXPECT_FALSE(CableRuleLists(rule, "abcd:0002")) << "a line without the uaccess tag gives none";
    EXPECT_TRUE(CableRuleLists(rule, "beef:002f")) << "patterns match";
    EXPECT_TRUE(CableRuleLists(rule, "beef:1234")) << "alternatives match";
    EXPECT_FALSE(CableRuleLists(rule, "beef:0042"));
}

TEST(CableRuleTest, UsbIdsAreFoundAboveTheTerminalDevice)
{
    Scratch sys;
    const fs::path devices = sys.Path() / "devices";
    // A converter with its own driver: usb device / interface / ttyUSB0 / tty / ttyUSB0.
    const fs::path ftdi = devices / "pci0" / "usb1" / "1-2";
    WriteFile(ftdi / "idVendor", "0403\n");
    WriteFile(ftdi / "idProduct", "6001\n");
    fs::create_directories(ftdi / "1-2:1.0" / "ttyUSB0" / "tty" / "ttyUSB0");
    // A CDC converter: usb device / interface / tty / ttyACM0.
    const fs::path acm = devices / "pci0" / "usb1" / "1-3";
    WriteFile(acm / "idVendor", "1a86\n");
    WriteFile(acm / "idProduct", "55d4\n");
    fs::create_directories(acm / "1-3:1.0" / "tty" / "ttyACM0");
    // A serial port on the board.
    fs::create_directories(devices / "platform" / "serial8250" / "tty" / "ttyS0");

    const fs::path classTty = sys.Path() / "class" / "tty";
    fs::create_directories(classTty);
    fs::create_directory_symlink(ftdi / "1-2:1.0" / "ttyUSB0" / "tty" / "ttyUSB0", classTty / "ttyUSB0");
    fs::create_directory_symlink(acm / "1-3:1.0" / "tty" / "ttyACM0", classTty / "ttyACM0");
    fs::create_directory_symlink(devices / "platform" / "serial8250" / "tty" / "ttyS0", classTty / "ttyS0");

    const std::string root = sys.Path().string();
    EXPECT_EQ(FindUsbId("ttyUSB0", root), "0403:6001");
    EXPECT_EQ(FindUsbId("ttyACM0", root), "1a86:55d4");
    EXPECT_EQ(FindUsbId("ttyS0", root), "");
    EXPECT_EQ(FindUsbId("ttyUSB9", root), "");
    EXPECT_EQ(FindUsbId("../../devices/pci0/usb1/1-2", root), "") << "a name is a name, not a path";
}

TEST(CableRuleTest, TheFirstRuleFolderThatHoldsTheFileDecides)
{
    Scratch scratch;
    const fs::path etc = scratch.Path() / "etc";
    const fs::path lib = scratch.Path() / "lib";
    fs::create_directories(etc);
    fs::create_directories(lib);
    const std::vector<std::string> folders{etc.string(), lib.string()};

    EXPECT_EQ(CheckCableRule("0403:6001", folders), cmcCableRule::NotInstalled);
    EXPECT_EQ(CheckCableRule("", folders), cmcCableRule::NotUsb);

    fs::copy_file(CABLE_RULE_FILE, lib / cmcCableRuleName);
    EXPECT_EQ(CheckCableRule("0403:6001", folders), cmcCableRule::Listed);
    EXPECT_EQ(CheckCableRule("046d:c52b", folders), cmcCableRule::NotListed);
    EXPECT_EQ(CheckCableRule("", folders), cmcCableRule::NotUsb);

    // An empty file of the same name in /etc masks the installed one.
    WriteFile(etc / cmcCableRuleName, "");
    EXPECT_EQ(CheckCableRule("0403:6001", folders), cmcCableRule::NotInstalled);
    // The administrator's own copy with one more cable takes its place.
    WriteFile(
        etc / cmcCableRuleName,
        "SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"046d\", ATTRS{idProduct}==\"c52b\", TAG+=\"uaccess\"\n");
    EXPECT_EQ(CheckCableRule("046d:c52b", folders), cmcCableRule::Listed);
    EXPECT_EQ(CheckCableRule("0403:6001", folders), cmcCableRule::NotListed);
}

TEST(CableRuleTest, RefusedUsbCableAdviceNamesTheRuleFile)
{
    ShippedTexts texts;
    cmcPortAccess access;
    access.exists = true;
    access.group = "dialout";
    access.groupMayUse = true;
    access.user = "dealer";
    access.usbId = "10c4:ea60";

    struct Case {
        cmcCableRule rule;
        std::vector<std::string> says;
    };
    const Case cases[] = {
        {cmcCableRule::NotInstalled, {"70-torvane-cables.rules", "10c4:ea60", "plug the cable in again"}},
        {cmcCableRule::NotListed,
         {"70-torvane-cables.rules", "10c4:ea60", "/etc/udev/rules.d", "not among them"}},
        {cmcCableRule::Listed, {"70-torvane-cables.rules", "10c4:ea60", "Plug the cable in again", "remote"}},
    };
    for (const Case& c : cases) {
        access.cableRule = c.rule;
        const std::string text = DescribeAccessProblem(access, "5 (/dev/ttyUSB0)");
        // The group advice stays: it works over a remote login too.
        EXPECT_TRUE(Contains(text, "usermod -aG dialout dealer")) << text;
        for (const std::string& part : c.says)
            EXPECT_TRUE(Contains(text, part)) << static_cast<int>(c.rule) << ": " << text;
        EXPECT_FALSE(Contains(text, "%")) << text;
    }

    // A port that is not on USB: the rule could not have helped, so it is not named.
    access.cableRule = cmcCableRule::NotUsb;
    access.usbId.clear();
    const std::string board = DescribeAccessProblem(access, "1 (/dev/ttyS0)");
    EXPECT_FALSE(Contains(board, "rules")) << board;
    EXPECT_TRUE(Contains(board, "usermod -aG dialout dealer")) << board;
}
