/*
 * Checks the radio simulator's command-line parsing and the information record built from its
 * settings. ParseRadioSimOptions turns the words of a command line into RadioSimOptions. Its error
 * string stays empty on success and holds a reason on refusal. Fault words go through
 * ParseRadioSimFault into RadioSimFaults, and RadioSimInfoRecord turns a RadioSimConfig into the
 * bytes of the record. Words splits at whitespace without any quoting, so each test can write its
 * command line as one string.
 */
#include "radiosim/RadioSimConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {
// Splits at runs of whitespace; an empty line gives no words at all, which the refusal test relies
// on for its "no port" case.
std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}
} // namespace

// One line sets every option at once; "0x02" is read as hex with its prefix and "800f" as hex
// without one, while the revision "0" is plain.
TEST(RadioSimConfigTest, CommandLineSetsTheRadio)
{
    const RadioSimOptions o = ParseRadioSimOptions(Words(
        "--pty --image a.icf --save b.icf --log c.log --revision 0 --map-rev 0x02 --password Dealer7 "
        "--password-for-read --last-address 800f --baud 38400 --pace --fault stall@5 --fault write-fail "
        "--adjust-peak 90 --adjust-plateau 12 --adjust-gain 150 --adjust-offset 3"));
    // Asserted so that a refused line stops here instead of reporting every field below with its
    // default.
    ASSERT_EQ(o.error, "");
    EXPECT_TRUE(o.pty);
    // Only --pty was given, so the TCP port keeps its unset value of -1.
    EXPECT_EQ(o.tcpPort, -1);
    EXPECT_EQ(o.imagePath, "a.icf");
    EXPECT_EQ(o.savePath, "b.icf");
    EXPECT_EQ(o.logPath, "c.log");
    EXPECT_EQ(o.config.revision, 0);
    EXPECT_EQ(o.config.mapRevision, 2);
    EXPECT_EQ(o.config.password, "Dealer7");
    EXPECT_TRUE(o.config.passwordForRead);
    EXPECT_EQ(o.config.lastAddress, 0x800F);
    EXPECT_EQ(o.config.baud, 38400);
    EXPECT_TRUE(o.config.pace);
    // Two --fault options both take effect: faults add up in one set rather than the last one
    // replacing the first.
    EXPECT_EQ(o.config.faults.stallAfter, 5);
    EXPECT_TRUE(o.config.faults.writeFail);
    EXPECT_EQ(o.config.adjust.peak, 90);
    EXPECT_EQ(o.config.adjust.plateau, 12);
    EXPECT_EQ(o.config.adjust.gainPercent, 150);
    EXPECT_EQ(o.config.adjust.offset, 3);

    // The host and the port are split at the colon; a missing host, a missing number or a number
    // above 65535 are refused below.
    const RadioSimOptions tcp = ParseRadioSimOptions(Words("--tcp 127.0.0.1:41000"));
    ASSERT_EQ(tcp.error, "");
    EXPECT_EQ(tcp.tcpHost, "127.0.0.1");
    EXPECT_EQ(tcp.tcpPort, 41000);
}

TEST(RadioSimConfigTest, BadCommandLinesAreRefusedWithAReason)
{
    // Each line only has to leave error non-empty; the wording of the reason is not checked.
    const char* refused[] = {
        "",                        // no port
        "--tcp 127.0.0.1:1 --pty", // two ports
        "--tcp 127.0.0.1",         // no port number
        "--tcp 127.0.0.1:65536",
        "--tcp :41000",
        "--pty --revision 0xFD", // would end the information frame
        "--pty --map-rev 256",
        "--pty --password 12345678901234567", // 17 characters
        "--pty --password-for-read",          // without a password
        "--pty --last-address FF80",          // beyond the radio memory
        "--pty --last-address 12G4",
        "--pty --fault melt",
        "--pty --fault refuse@2",       // takes no count
        "--pty --fault bad-checksum@0", // records count from 1
        "--pty --fault stall@x",
        "--pty --adjust-peak 256",
        "--pty --adjust-gain 1001",
        "--pty --adjust-plateau -1",
        "--pty --image", // missing value
        "--pty --verbose",
    };
    for (const char* line : refused)
        EXPECT_NE(ParseRadioSimOptions(Words(line)).error, "") << line;
}

TEST(RadioSimConfigTest, FaultNamesAndCounts)
{
    RadioSimFaults f;
    // Faults accumulate in one RadioSimFaults across calls; a bare name sets a flag, and a name
    // with @ stores the count after it.
    for (const char* name :
         {"silent", "refuse", "bad-checksum", "bad-count", "stall@7", "drop@0", "write-fail", "busy@3",
          "corrupt-write@4"})
        ASSERT_TRUE(ParseRadioSimFault(name, f)) << name;
    EXPECT_TRUE(f.silent);
    EXPECT_TRUE(f.refuse);
    // "bad-checksum" without a count names record 1, since records count from 1.
    EXPECT_EQ(f.badChecksumRecord, 1);
    EXPECT_TRUE(f.badCount);
    EXPECT_EQ(f.stallAfter, 7);
    // drop@0 is accepted and stored as 0, unlike bad-checksum@0 and corrupt-write@0, which are
    // refused.
    EXPECT_EQ(f.dropAfter, 0);
    EXPECT_TRUE(f.writeFail);
    EXPECT_EQ(f.busyWrites, 3);
    EXPECT_EQ(f.corruptRecord, 4);
    RadioSimFaults plain;
    ASSERT_TRUE(ParseRadioSimFault("corrupt-write", plain));
    EXPECT_EQ(plain.corruptRecord, 1);
    // A refused name makes the call return false; what it leaves in plain is not checked.
    EXPECT_FALSE(ParseRadioSimFault("corrupt-write@0", plain));
}

TEST(RadioSimConfigTest, InformationRecord)
{
    RadioSimConfig c;
    c.revision = 0x21;
    c.mapRevision = 1;
    c.lastAddress = 0x800F;
    const auto r = RadioSimInfoRecord(c);
    // Record layout as checked: the count at 0, revision at 34, map revision at 35, and the last
    // address 0x800F as the four upper-case characters "800F" at 56..59.
    EXPECT_EQ(r[0], RadioSimInfoSize); // begins with its own count
    EXPECT_EQ(r[34], 0x21);
    EXPECT_EQ(r[35], 1);
    EXPECT_EQ(std::string(r.begin() + 56, r.begin() + 60), "800F");
    EXPECT_EQ(std::string(r.begin() + 127, r.begin() + 137), "0136001740");
    // No byte of it may end or restart the frame it travels in.
    EXPECT_EQ(std::count_if(r.begin(), r.end(), [](std::uint8_t b) { return b >= 0xFD; }), 0);
}
