/*
 * Tests the INI-file settings store, which keeps registry-style key paths, value names and typed
 * values under a current-user and a local-machine root. A typed suite runs the same contract
 * checks on the in-memory store and the INI store, so both answer reads, overwrites and key
 * deletions alike. The remaining tests drive only the INI store through its file. A fresh store on
 * the same path reads back what was flushed, and a hand-edited file keeps its good lines and lists
 * the bad ones in Problems. A failed save leaves the previous file as it was while the changes
 * wait in memory for the next Flush.
 */
#include "base/cmcMemorySettingsStore.h"
#include "platform/cmcConfigFolder.h"
#include "platform/cmcCreateSettingsStore.h"
#include "platform/cmcIniSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

namespace {
constexpr auto user = cmcSettingsRoot::CurrentUser;
constexpr auto machine = cmcSettingsRoot::LocalMachine;
// Key paths use backslashes as in the registry; global is a subkey of root, and reads under root
// itself check that values stay with the key they were written to.
const std::string root = "Software\\Zelk\\Torvane (NXDN)";
const std::string global = root + "\\Global";

// Returns an empty array when the file cannot be opened, so a missing file and an empty one read
// alike.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when every byte of data was written.
bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Every store behaves alike; the INI store is checked against the in-memory one.
template <typename Store> class SettingsStoreContract : public testing::Test {
protected:
    // The INI store gets a file in this fixture's own temporary folder, so each test starts
    // without an existing file.
    std::unique_ptr<cmcSettingsStore> makeStore()
    {
        if constexpr (std::is_same_v<Store, cmcIniSettingsStore>)
            return std::make_unique<cmcIniSettingsStore>(folder_.filePath(QStringLiteral("torvane.ini")));
        else
            return std::make_unique<Store>();
    }
    // Removed with the fixture, taking the INI file with it.
    QTemporaryDir folder_;
};
using StoreTypes = testing::Types<cmcMemorySettingsStore, cmcIniSettingsStore>;
TYPED_TEST_SUITE(SettingsStoreContract, StoreTypes);
} // namespace

TYPED_TEST(SettingsStoreContract, ValuesKeepTheirType)
{
    auto store = this->makeStore();
    ASSERT_TRUE(store->WriteInteger(user, global, "ComPort", 3));
    ASSERT_TRUE(store->WriteText(user, global, "TcpipPort", "41000"));
    EXPECT_EQ(store->ReadInteger(user, global, "ComPort"), 3);
    // Each read asks for one type: the integer written under ComPort is not found by a text read.
    EXPECT_EQ(store->ReadText(user, global, "ComPort"), std::nullopt);
    // A number stored as text is no integer, as with a registry string value.
    EXPECT_EQ(store->ReadInteger(user, global, "TcpipPort"), std::nullopt);
    EXPECT_EQ(store->ReadText(user, global, "TcpipPort"), "41000");
    // Writing again under the same name replaces value and type.
    ASSERT_TRUE(store->WriteText(user, global, "ComPort", "COM3"));
    // After the text write, the earlier integer is gone rather than kept beside the text.
    EXPECT_EQ(store->ReadInteger(user, global, "ComPort"), std::nullopt);
    EXPECT_EQ(store->ReadText(user, global, "ComPort"), "COM3");
}

TYPED_TEST(SettingsStoreContract, MissingKeysValuesAndOtherRootsReadAsNone)
{
    auto store = this->makeStore();
    ASSERT_TRUE(store->WriteInteger(user, global, "BBT", 753951));
    // Value names are matched exactly, so "bbt" does not find "BBT".
    EXPECT_EQ(store->ReadInteger(user, global, "bbt"), std::nullopt);
    EXPECT_EQ(store->ReadInteger(user, root + "\\Setup", "BBT"), std::nullopt);
    EXPECT_EQ(store->ReadInteger(machine, global, "BBT"), std::nullopt);
    EXPECT_EQ(store->ReadText(user, root, "BBT"), std::nullopt);
}

TYPED_TEST(SettingsStoreContract, DeleteKeyRemovesTheSubkeyWithAllBelowIt)
{
    auto store = this->makeStore();
    const std::string display = root + "\\Display";
    // "Sheet AB" shares a prefix with "Sheet A", so deleting "Sheet A" must match whole key
    // segments, not the start of the string.
    ASSERT_TRUE(store->WriteInteger(user, display + "\\Sheet A\\colwidth", "0", 40));
    ASSERT_TRUE(store->WriteInteger(user, display + "\\Sheet A\\colwidth\\deeper", "x", 1));
    ASSERT_TRUE(store->WriteInteger(user, display + "\\Sheet AB\\colwidth", "0", 50));
    ASSERT_TRUE(store->WriteInteger(user, display, "kept", 7));

    EXPECT_TRUE(store->DeleteKey(user, display, "Sheet A"));
    EXPECT_EQ(store->ReadInteger(user, display + "\\Sheet A\\colwidth", "0"), std::nullopt);
    EXPECT_EQ(store->ReadInteger(user, display + "\\Sheet A\\colwidth\\deeper", "x"), std::nullopt);
    EXPECT_EQ(store->ReadInteger(user, display + "\\Sheet AB\\colwidth", "0"), 50); // a sibling, not a child
    EXPECT_EQ(store->ReadInteger(user, display, "kept"), 7);
    // Deleting a subkey that is not there is fine; a parent that is not there is not.
    EXPECT_TRUE(store->DeleteKey(user, display, "Sheet A"));
    // A parent key that was never written under that root makes DeleteKey return false; the
    // machine root never had display, so the next call fails too and leaves the user copy
    // untouched.
    EXPECT_FALSE(store->DeleteKey(user, root + "\\Nowhere", "Sheet A"));
    EXPECT_FALSE(store->DeleteKey(machine, display, "Sheet AB"));
    EXPECT_EQ(store->ReadInteger(user, display + "\\Sheet AB\\colwidth", "0"), 50);
}

TEST(IniSettingsStoreTest, EveryValueComesBackFromTheFileOfAnotherRun)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sub/torvane.ini")); // the folder is made on Flush
    // Brackets, a comma and quotes in the key, and an equals sign, quotes, a backslash and a
    // newline in the value name, must all be escaped so that the section header and the quoted
    // name parse back whole.
    const std::string awkwardKey = root + "\\Display\\[St_Common]Key, with ] and \"quotes\"\\colwidth";
    // Control characters, DEL, UTF-8 bytes and a trailing blank must all come back unchanged.
    const std::string awkwardText =
        "tab\tnewline\nCR\r quote\" backslash\\ bell\x07 del\x7f umlaut \xc3\xbc end ";
    {
        cmcIniSettingsStore store(path);
        ASSERT_TRUE(store.WriteInteger(user, global, "BBT", 753951));
        // Both ends of the 32-bit range and -1 check that negative values survive the dword form.
        ASSERT_TRUE(store.WriteInteger(user, global, "Min", INT32_MIN));
        ASSERT_TRUE(store.WriteInteger(user, global, "Max", INT32_MAX));
        ASSERT_TRUE(store.WriteInteger(user, global, "Minus one", -1));
        ASSERT_TRUE(store.WriteText(user, global, "IpAddress", "192.168.0.11"));
        ASSERT_TRUE(store.WriteText(user, global, "Current Directory", ""));
        // A text value that looks like the dword syntax is written quoted, so it reads back as
        // text and not as an integer.
        ASSERT_TRUE(store.WriteText(user, global, "Looks like an integer", "dword:0000002a"));
        ASSERT_TRUE(store.WriteText(user, root + "\\Recent File List", "Recent0", "/home/u/My Radios/a.icf"));
        ASSERT_TRUE(store.WriteText(user, awkwardKey, "name = \"odd\"\\\n", awkwardText));
        // An empty key path puts the value at the root itself.
        ASSERT_TRUE(store.WriteInteger(user, "", "at the root", 5));
        // The same key and name under the machine root is a separate value.
        ASSERT_TRUE(store.WriteInteger(machine, global, "BBT", 1));
        ASSERT_TRUE(store.Flush());
    }
    const QByteArray file = readFile(path);
    // Sections are named by root, then key path, and lines end with a single \n.
    EXPECT_TRUE(file.contains("[CurrentUser\\Software\\Zelk\\Torvane (NXDN)\\Global]\n")) << file.constData();
    // Integers are written as dword: with eight lower-case hex digits: 753951 is 0xB811F, padded
    // to 000b811f.
    EXPECT_TRUE(file.contains("\n\"BBT\"=dword:000b811f\n"));
    EXPECT_TRUE(file.contains("\n\"IpAddress\"=\"192.168.0.11\"\n"));

    cmcIniSettingsStore again(path);
    // A file the store wrote itself parses without a single problem.
    EXPECT_TRUE(again.Problems().empty()) << again.Problems().front();
    EXPECT_EQ(again.ReadInteger(user, global, "BBT"), 753951);
    EXPECT_EQ(again.ReadInteger(user, global, "Min"), INT32_MIN);
    EXPECT_EQ(again.ReadInteger(user, global, "Max"), INT32_MAX);
    EXPECT_EQ(again.ReadInteger(user, global, "Minus one"), -1);
    EXPECT_EQ(again.ReadText(user, global, "IpAddress"), "192.168.0.11");
    EXPECT_EQ(again.ReadText(user, global, "Current Directory"), "");
    EXPECT_EQ(again.ReadInteger(user, global, "Looks like an integer"), std::nullopt);
    EXPECT_EQ(again.ReadText(user, global, "Looks like an integer"), "dword:0000002a");
    EXPECT_EQ(again.ReadText(user, root + "\\Recent File List", "Recent0"), "/home/u/My Radios/a.icf");
    EXPECT_EQ(again.ReadText(user, awkwardKey, "name = \"odd\"\\\n"), awkwardText);
    EXPECT_EQ(again.ReadInteger(user, "", "at the root"), 5);
    EXPECT_EQ(again.ReadInteger(machine, global, "BBT"), 1);
    // Serialising what was read gives the same bytes, so the order and form of the file hold from
    // one run to the next.
    EXPECT_EQ(again.Serialise(), file);
}

TEST(IniSettingsStoreTest, DeletedKeysStayDeletedInTheFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("torvane.ini"));
    {
        cmcIniSettingsStore store(path);
        ASSERT_TRUE(store.WriteInteger(user, root + "\\Display\\S1\\colwidth", "0", 40));
        ASSERT_TRUE(store.WriteInteger(user, global, "BBT", 753951));
        ASSERT_TRUE(store.Flush());
        // The deletion comes after the first Flush, so only the second Flush can carry it to the
        // file; the reload shows S1 gone and BBT kept.
        ASSERT_TRUE(store.DeleteKey(user, root + "\\Display", "S1"));
        ASSERT_TRUE(store.Flush());
    }
    cmcIniSettingsStore again(path);
    EXPECT_EQ(again.ReadInteger(user, root + "\\Display\\S1\\colwidth", "0"), std::nullopt);
    EXPECT_EQ(again.ReadInteger(user, global, "BBT"), 753951);
}

TEST(IniSettingsStoreTest, HandEditedFileKeepsGoodLinesAndReportsTheRest)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("torvane.ini"));
    const QByteArray text = "\xEF\xBB\xBF; edited by hand\r\n"
                            "\"Orphan\"=dword:1\r\n" // 2: before any section
                            "[CurrentUser\\Software\\Zelk\\Torvane (NXDN)\\Global]\r\n" // 3
                            "  \"ComPort\" = dword:0000000A  \r\n" // 4: blanks, upper case
                            "\"TcpipPort\"=\"41000\"\r\n"          // 5
                            "\"Broken\"=dword:123456789\r\n"       // 6: nine digits
                            "\"Unquoted\"=text\r\n"                // 7
                            "\"Open=\"abc\r\n"                     // 8
                            "\"Escape\"=\"\\q\"\r\n"               // 9
                            "\"Trailing\"=\"a\" b\r\n"             // 10
                            "# another comment\r\n"
                            "\"ComPort\"=dword:b\r\n" // 12: a later line wins
                            "[Elsewhere\\Global]\r\n" // 13
                            "\"BBT\"=dword:1\r\n"     // 14: in a skipped section, silently
                            "[CurrentUser\\Software\\Zelk\\Torvane (NXDN)\\Global\r\n"; // 15
    ASSERT_TRUE(writeFile(path, text));

    cmcIniSettingsStore store(path);
    EXPECT_TRUE(store.FileReadable());
    EXPECT_EQ(store.ReadInteger(user, global, "ComPort"), 11);
    EXPECT_EQ(store.ReadText(user, global, "TcpipPort"), "41000");
    // A bad line is dropped entirely, and values before any section or under an unknown root are
    // not attached to Global.
    for (const char* name : {"Broken", "Unquoted", "Open", "Escape", "Trailing", "Orphan", "BBT"}) {
        EXPECT_EQ(store.ReadInteger(user, global, name), std::nullopt) << name;
        EXPECT_EQ(store.ReadText(user, global, name), std::nullopt) << name;
    }
    std::vector<int> lines;
    for (const std::string& problem : store.Problems())
        lines.push_back(std::atoi(problem.c_str() + 5)); // "line N: ..."
    EXPECT_EQ(lines, (std::vector<int>{2, 6, 7, 8, 9, 10, 13, 15}));

    // Nothing changed: Flush leaves the file alone.
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(readFile(path), text);
    // A change rewrites it; the old text, with the lines that are now dropped, is kept aside.
    ASSERT_TRUE(store.WriteInteger(user, global, "ComPort", 2));
    ASSERT_TRUE(store.Flush());
    // The previous bytes are copied unchanged to the path plus ".bad", so the dropped lines stay
    // recoverable.
    EXPECT_EQ(readFile(path + QStringLiteral(".bad")), text);
    cmcIniSettingsStore again(path);
    // The rewritten file has no problems left.
    EXPECT_TRUE(again.Problems().empty());
    EXPECT_EQ(again.ReadInteger(user, global, "ComPort"), 2);
}

TEST(IniSettingsStoreTest, UnreadableFileIsNeverReplacedAndUnwritableFolderFails)
{
    QTemporaryDir folder;
    // A folder where the file should be: it exists but cannot be read as a file.
    const QString blocked = folder.filePath(QStringLiteral("torvane.ini"));
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/keep")));
    cmcIniSettingsStore store(blocked);
    // The path exists as a folder, so it counts as unreadable.
    EXPECT_FALSE(store.FileReadable());
    ASSERT_TRUE(store.WriteInteger(user, global, "BBT", 753951)); // the run goes on in memory
    EXPECT_EQ(store.ReadInteger(user, global, "BBT"), 753951);
    // Flush refuses rather than replacing the folder, whose contents stay in place.
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(QDir(blocked + QStringLiteral("/keep")).exists());

    // A file where the folder should be: the folder cannot be made.
    const QString plainFile = folder.filePath(QStringLiteral("plain"));
    ASSERT_TRUE(writeFile(plainFile, "x"));
    cmcIniSettingsStore nowhere(plainFile + QStringLiteral("/torvane.ini"));
    // A path that does not exist counts as readable even though its folder cannot be made.
    EXPECT_TRUE(nowhere.FileReadable());
    ASSERT_TRUE(nowhere.WriteInteger(user, global, "BBT", 753951));
    EXPECT_FALSE(nowhere.Flush());
    // The file standing where the folder should be is left as it was.
    EXPECT_EQ(readFile(plainFile), "x");
}

// A save interrupted at any step keeps the previous file whole and fails; the changes
// stay in memory and the next save writes them.
TEST(IniSettingsStoreTest, SaveInterruptedAtEachStepKeepsThePreviousFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("torvane.ini"));
    {
        cmcIniSettingsStore first(path);
        ASSERT_TRUE(first.WriteInteger(user, global, "BBT", 1));
        ASSERT_TRUE(first.Flush());
    }
    const QByteArray previous = readFile(path);
    cmcIniSettingsStore store(path);
    ASSERT_TRUE(store.WriteInteger(user, global, "BBT", 2));
    // Each step of the save fails in turn on the same store; the change to 2 stays pending in
    // memory through all five failures.
    for (const cmcDurableStep step : {cmcDurableStep::Create, cmcDurableStep::Write, cmcDurableStep::Flush,
                                      cmcDurableStep::Sync, cmcDurableStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        store.SetSaveFailureForTests(step);
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(readFile(path), previous);
        // Hidden files are listed too, so no temporary file from a failed save is left beside the
        // real one.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("torvane.ini")});
    }
    // None turns the injected failure off.
    store.SetSaveFailureForTests(cmcDurableStep::None);
    ASSERT_TRUE(store.Flush());
    // A new store reads 2, so the change held in memory through every failure reached the file.
    EXPECT_EQ(cmcIniSettingsStore(path).ReadInteger(user, global, "BBT"), 2);
}

TEST(IniSettingsStoreTest, KeyPathWithALineBreakIsRefused)
{
    QTemporaryDir folder;
    cmcIniSettingsStore store(folder.filePath(QStringLiteral("torvane.ini")));
    // A line break or a tab in a key path makes the write fail.
    EXPECT_FALSE(store.WriteInteger(user, root + "\\Bad\nKey", "v", 1));
    EXPECT_FALSE(store.WriteText(user, root + "\\Bad\tKey", "v", "t"));
    // No section header was created for either refused key.
    EXPECT_EQ(store.Serialise().count('['), 0);
}

TEST(IniSettingsStoreTest, FactoryUsesTheConfiguredFolder)
{
    const QString folder = cmcConfigFolder();
    // cmcConfigFolder returns the cleaned value of TORVANE_CONFIG_DIR while it is set.
    ASSERT_EQ(folder, QDir::cleanPath(qEnvironmentVariable("TORVANE_CONFIG_DIR"))); // set by the test main
    auto store = cmcCreateSettingsStore();
    ASSERT_TRUE(store->WriteInteger(user, global, "BBT", 753951));
    ASSERT_TRUE(store->Flush());
    // The factory's store writes torvane.ini in that folder.
    EXPECT_TRUE(readFile(folder + QStringLiteral("/torvane.ini")).contains("\"BBT\"=dword:000b811f"));

    // Without the variable: the user's configuration folder.
    const QByteArray saved = qgetenv("TORVANE_CONFIG_DIR");
    qunsetenv("TORVANE_CONFIG_DIR");
    const QString fallback = cmcConfigFolder();
    // Restored at once so later tests still use the test folder.
    qputenv("TORVANE_CONFIG_DIR", saved);
    EXPECT_TRUE(fallback.endsWith(QStringLiteral("/torvane"))) << fallback.toStdString();
    // The fallback ends in "/torvane" and differs from the configured folder.
    EXPECT_NE(fallback, folder);
}
