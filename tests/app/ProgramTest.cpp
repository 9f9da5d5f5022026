// End-to-end runs of the program: single instance, settings written on close and clamped on
// the next start, and the fatal stop of a missing overlay key.
#include "platform/cmcIniSettingsStore.h"
#include "support/ShippedTexts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Section paths inside the ini file that cmcIniSettingsStore reads. kGlobal holds "BBT" and kView
// holds the font size.
const std::string kGlobal = "Software\\Zelk\\Torvane (NXDN)\\Global";
const std::string kView = "Software\\Zelk\\Torvane (NXDN)\\View Option";

class ProgramTest : public testing::Test {
protected:
    // QProcess and QTest::qWaitFor need a QCoreApplication, so one is created once for the whole
    // suite. argc and argv are static because QCoreApplication keeps references to them.
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "test_app";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            application = new QCoreApplication(argc, argv); // lives for the test program
    }

    // Each run gets an offscreen display, the test's temporary config folder and a message log
    // inside it. Runs within one test therefore share a config folder and settings file.
    std::unique_ptr<QProcess> launch(const QStringList& extraEnvironment = {}, const QStringList& arguments = {})
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("TORVANE_CONFIG_DIR", config.path());
        environment.insert("TORVANE_MESSAGE_LOG", config.filePath("boxes.log"));
        for (const QString& assignment : extraEnvironment)
            environment.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
        process->setProcessEnvironment(environment);
        process->start(QString::fromStdString(ShippedTexts::ProgramFolder() + "torvane"), arguments);
        // This is EXPECT rather than ASSERT, so the process is returned even when it failed to
        // start.
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    }
    // Waits until the running program holds its single-instance lock.
    bool waitUntilRunning()
    {
        // Polls the config folder for up to 10 seconds and returns true as soon as any *.lock file
        // appears there.
        return QTest::qWaitFor([&] { return !QDir(config.path()).entryList({"*.lock"}).isEmpty(); }, 10000);
    }
    void closePolitely(QProcess& process)
    {
        // The close is a terminate request, not a kill. The program must end normally with code 0,
        // which is the path on which it writes its settings.
        process.terminate();
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }
    QString settingsFile() const { return config.filePath("torvane.ini"); }

    static inline QCoreApplication* application = nullptr;
    // Removed with everything in it when the test ends, so each test starts with no settings file
    // and no message log.
    QTemporaryDir config;
};
} // namespace

TEST_F(ProgramTest, SecondInstanceEndsAtOnceAndTheFirstSavesOnClose)
{
    auto first = launch();
    ASSERT_TRUE(waitUntilRunning());

    auto second = launch();
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(second->exitCode(), 0);
    // The second instance ends while the first still runs, so at this point no process has written
    // settings or raised a box.
    EXPECT_FALSE(QFile::exists(settingsFile())); // the second instance wrote nothing
    EXPECT_FALSE(QFile::exists(config.filePath("boxes.log")));

    closePolitely(*first);
    ASSERT_TRUE(QFile::exists(settingsFile()));

    // A changed value is read back on the next start, clamped as the settings table says.
    {
        cmcIniSettingsStore store(settingsFile());
        EXPECT_EQ(store.ReadInteger(cmcSettingsRoot::CurrentUser, kGlobal, "BBT"), 753951);
        // 5000 is written straight into the file, bypassing the program, to test the clamp applied
        // on the next start.
        ASSERT_TRUE(store.WriteInteger(cmcSettingsRoot::CurrentUser, kView, "FontSize Percentage", 5000));
        ASSERT_TRUE(store.Flush());
    }
    auto third = launch();
    ASSERT_TRUE(waitUntilRunning());
    closePolitely(*third);
    cmcIniSettingsStore store(settingsFile());
    // The stored 5000 comes back as 1000, so on start the value is clamped to 1000 and saved again
    // on close.
    EXPECT_EQ(store.ReadInteger(cmcSettingsRoot::CurrentUser, kView, "FontSize Percentage"), 1000);
}

TEST_F(ProgramTest, MissingOverlayKeyStopsWithTheGtexBoxAndWritesNoSettings)
{
    QTemporaryDir data;
    QFile list(data.filePath("RB8826T.OVL"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // The overlay list sends English to BROKEN.OVL, which holds only the title key. The lookup of
    // GI_Sys_MyHelpOvl therefore fails during start.
    list.write("#GI_Sys_Language\nEnglish\tBROKEN.OVL\n#End_Of_Ovl\n");
    list.close();
    QFile broken(data.filePath("BROKEN.OVL"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("#GI_Sys_AppTitle\nTorvane (NXDN)\n#End_Of_Ovl\n");
    broken.close();

    auto program = launch({"TORVANE_DATA_DIR=" + data.path()});
    ASSERT_TRUE(program->waitForFinished(10000));
    EXPECT_NE(program->exitCode(), 0);

    QFile log(config.filePath("boxes.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Text that ends with a line end splits into one more element than it has lines, so the size
    // of 2 checked below means exactly one box.
    const QList<QByteArray> lines = log.readAll().split('\n');
    ASSERT_GE(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("torvane\t")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("GTEX Error !\\nThe index 'GI_Sys_MyHelpOvl' was not found."))
        << lines[0].toStdString();
    EXPECT_EQ(lines.size(), 2); // one box, then the line end
    EXPECT_FALSE(QFile::exists(settingsFile()));
}

TEST_F(ProgramTest, AFileNamedOnTheCommandLineOpensAsOpenWouldOpenIt)
{
    const QString file = config.filePath("radio.icf");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(ShippedTexts::ProgramFolder() + "RB8826T_Initial.icf"), file));
    auto first = launch({}, {file});
    ASSERT_TRUE(waitUntilRunning());
    auto second = launch({}, {file});
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(second->exitCode(), 0) << "a second instance still ends at once";
    closePolitely(*first);
    EXPECT_FALSE(QFile::exists(config.filePath("boxes.log"))) << "opened without a message";
    cmcIniSettingsStore store(settingsFile());
    EXPECT_EQ(store.ReadText(cmcSettingsRoot::CurrentUser, "Software\\Zelk\\Torvane (NXDN)\\Recent File List", "Recent0"),
              file.toStdString())
        << "the opened file heads the recent list";

    // A file that cannot be read gives its one message and the program goes on.
    auto missing = launch({}, {config.filePath("missing.icf")});
    ASSERT_TRUE(waitUntilRunning());
    closePolitely(*missing);
    QFile log(config.filePath("boxes.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count('\n'), 1);
}
