// The safeguards of a write from the menu, against the radio simulator: the backup read
// offered for a radio without an archived image, and the read-back after the write.
#include "cells/clLogic.h"
#include "cells/clPopupMenu.h"
#include "cells/indModelData.h"
#include "support/ShippedTexts.h"

#include "MainWindowTestBed.h"

#include "app/iuiCloneCommands.h"
#include "base/cmcGTex.h"
#include "base/cmcText.h"
#include "base/cmcTextTables.h"
#include "platform/cmcDataFolder.h"
#include "ui/cuiSheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

// Test bed for the menu's write against the radio simulator; each test starts with an empty
// archive folder and a working image holding one programmed channel, with the read-back off.
class CloneSafetyTest : public MainWindowRadioTestBed {
protected:
    // The config defaults to a fault-free simulator; the corrupting fixtures below pass one with a
    // fault. Emptying the archive first leaves no archived image for the simulated radio, which is
    // the case in which the write asks for a backup.
    explicit CloneSafetyTest(const RadioSimConfig& config = {}) : MainWindowRadioTestBed(config)
    {
        for (const QString& old : archive().entryList(QDir::Files))
            QFile::remove(archive().filePath(old));
        // A programmed channel of our own, so the write is allowed.
        datCh channel(model->Document().Working());
        // Set changes the decoded channel; encode puts it back into the working image at index 0,
        // after which the count below marks the channel as programmed.
        channel.decode(datKindChannel, 0);
        channel.Set(datField::ChRxFreq, 440'000'000);
        channel.encode(datKindChannel, 0);
        datSetChannelCount(model->Document().Working(), 0, 1);
        // 0 turns the read-back off for every test; the verify tests set 1 to turn it on, and -1
        // leaves it to the link, as VerifyIsOnForTheSerialLinkUntilTheUserSetsIt shows.
        env.verifyWrite = 0;
    }
    // Folder the backup read stores its images in; the constructor and the tests list and clear it
    // through this.
    static QDir archive() { return QDir(QString::fromStdString(indMain::ArchiveFolder())); }
    std::string serial() const
    {
        // Falls back to "unknown" when the serial gives no text, so the expected question still
        // gets its single argument.
        return clSerialNumberText(model->Clone().Manager().Info().SerialNumber()).value_or("unknown");
    }
    std::string backupQuestion() const
    {
        // The exact text the backup question must show: the multi-line message with the serial
        // filled in.
        return FormatTextArgs(MainText().GetMultiLineText("GI_Mess_Confirm_BackupRead"), {serial()});
    }
    int boxesSaying(const std::string& text) const
    {
        // Counts recorded boxes whose text matches exactly, across every box since the last
        // ClearBoxes.
        return static_cast<int>(std::count_if(boxes.Boxes().begin(), boxes.Boxes().end(),
                                              [&](const cmcMessage& m) { return m.text == text; }));
    }
    // The write as the menu runs it, with the outcome of the sequence.
    indCloneSequences::Outcome write()
    {
        // The network link is chosen before each write; the log test expects "network" as the link
        // word of every logged frame.
        indLinkSettings settings;
        settings.network = true;
        model->Clone().Manager().SetLinkSettings(settings);
        // Code -1 stays only if the callback never ran, so a stuck sequence shows up in the
        // result.
        indCloneSequences::Outcome outcome{-1, false};
        // WriteRadio returns whether the sequence started; the outcome comes later through the
        // callback, so the event loop must run until idle before it is read.
        EXPECT_TRUE(
            model->Clone().Sequences().WriteRadio([&](const indCloneSequences::Outcome& o) { outcome = o; }));
        runUntilIdle();
        return outcome;
    }
    // Text of the success message, compared against the last box or counted among all boxes.
    std::string succeeded() const { return MainText().GetMultiLineText("GI_Mess_CloneWrite_Succeeded"); }
};

TEST_F(CloneSafetyTest, YesReadsTheRadioIntoTheArchiveOnlyThenWritesAndASecondWriteDoesNotAsk)
{
    // The queued path answers SaveAs's file dialog, giving the document a path that must survive
    // the backup and the write.
    files.Queue(path("mine.icf"));
    ASSERT_EQ(model->SaveAs(), 0);
    datCh channel(model->Document().Working());
    channel.decode(datKindChannel, 0);
    // The unsaved edit makes the model modified, so the test can show the backup neither saves nor
    // reloads the document.
    channel.Set(datField::ChRxFreq, 441'000'000); // an unsaved edit
    channel.encode(datKindChannel, 0);
    // Snapshot taken after the edit, to show below that the backup read leaves the working image
    // as it was.
    cmcEeprom before;
    before.CopyFrom(model->Document().Working());
    ASSERT_TRUE(model->IsModified());

    // Only one answer is queued: Yes to the backup question, which is then the first box; the last
    // box is the success message.
    boxes.Queue(cmcMbResult::Yes);
    model->RunCommand(clIndex(clLogic::CL_Menu_Clone_Write), 0, {});
    runUntilIdle();
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(boxes.Boxes()[0].text, backupQuestion());
    EXPECT_EQ(boxes.Boxes()[0].buttons, cmcMbButtons::YesNoCancel);
    EXPECT_EQ(lastBox().text, succeeded());
    EXPECT_EQ(sim.CompletedWrites(), 1);

    // Exactly one archived file, named with the serial and an underscore in front of the rest of
    // its name.
    const QStringList kept = archive().entryList(QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept[0].startsWith(QString::fromStdString(serial() + "_")));
    // A fresh document gets the initial file first, then opens the archived image; its LastRead
    // bytes must match radioImage, the simulator's contents before the write.
    indDocument opened;
    ASSERT_EQ(opened.LoadInitialFile(ShippedTexts::ProgramFolder() + "RB8826T_Initial.icf"),
              cmcIcfResult::Ok);
    ASSERT_EQ(opened.Open(archive().filePath(kept[0]).toStdString()), cmcIcfResult::Ok);
    EXPECT_EQ(std::memcmp(opened.LastRead().Bytes(), radioImage.Bytes(), 0xFF80), 0)
        << "the archive keeps what the radio held before the write";

    EXPECT_FALSE(model->Document().Working().Differs(before))
        << "the backup does not touch the working image";
    EXPECT_EQ(model->Document().Path(), path("mine.icf"));
    EXPECT_TRUE(model->IsModified());

    // The second write asks nothing, writes once more and adds no second archive file, because the
    // radio now has an archived image.
    boxes.ClearBoxes();
    model->RunCommand(clIndex(clLogic::CL_Menu_Clone_Write), 0, {});
    runUntilIdle();
    EXPECT_EQ(boxesSaying(backupQuestion()), 0) << "the radio has an archived image now";
    EXPECT_EQ(lastBox().text, succeeded());
    EXPECT_EQ(sim.CompletedWrites(), 2);
    EXPECT_EQ(archive().entryList(QDir::Files).size(), 1);
}

TEST_F(CloneSafetyTest, NoWritesWithoutABackupAndCancelWritesNothing)
{
    // Each answer to the backup question with whether the write goes on: No writes without a
    // backup, Cancel stops everything.
    struct Case {
        cmcMbResult answer;
        bool written;
    };
    for (const Case c : {Case{cmcMbResult::No, true}, Case{cmcMbResult::Cancel, false}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        boxes.ClearBoxes();
        // Writes are counted relative to this round, since both rounds share one simulator.
        const int writesBefore = sim.CompletedWrites();
        boxes.Queue(c.answer);
        const indCloneSequences::Outcome outcome = write();
        // Neither answer archives anything, so the second round is asked again and the archive
        // stays empty.
        EXPECT_EQ(boxesSaying(backupQuestion()), 1);
        EXPECT_EQ(archive().entryList(QDir::Files).size(), 0);
        EXPECT_EQ(sim.CompletedWrites() - writesBefore, c.written ? 1 : 0);
        EXPECT_EQ(outcome.cancelled, !c.written);
        EXPECT_EQ(boxesSaying(succeeded()), c.written ? 1 : 0);
    }
    // After both rounds the simulator memory up to 0x02A0 still equals radioImage; the No round's
    // write sends its records from firstWrittenAddress on, and Cancel sends none.
    EXPECT_EQ(std::memcmp(sim.Memory().Bytes(), radioImage.Bytes(), 0x02A0), 0);
}

TEST_F(CloneSafetyTest, TheReadBackOfAGoodWriteReportsSuccess)
{
    // Read-back on; No skips the backup read, so the single read request counted below can only be
    // the read-back.
    env.verifyWrite = 1;
    boxes.Queue(cmcMbResult::No); // no backup
    const indCloneSequences::Outcome outcome = write();
    EXPECT_EQ(outcome.code, 0);
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_EQ(lastBox().text, succeeded());
    EXPECT_EQ(sim.CountFrames(0xE2, true), 1) << "one read request: the read-back";
}

TEST_F(CloneSafetyTest, VerifyIsOnForTheSerialLinkUntilTheUserSetsIt)
{
    // -1 means the user never set it, so the value follows the link: portSelect 0 gives on and 1
    // gives off. The menu toggle then turns it on under port 1, and after switching back to port 0
    // a second toggle gives off, so the link no longer decides.
    env.verifyWrite = -1;
    env.portSelect = 0;
    EXPECT_TRUE(model->MenuState().verifyWrite);
    env.portSelect = 1;
    EXPECT_FALSE(model->MenuState().verifyWrite);
    model->RunCommand(clIndex(clLogic::CL_Menu_Clone_Verify), 0, {});
    EXPECT_TRUE(model->MenuState().verifyWrite);
    env.portSelect = 0;
    model->RunCommand(clIndex(clLogic::CL_Menu_Clone_Verify), 0, {});
    EXPECT_FALSE(model->MenuState().verifyWrite) << "set by the user, whatever the link";
}

RadioSimConfig corruptingRecord(const char* fault)
{
    // A fault string that fails to parse fails the test through EXPECT, yet the config is still
    // returned so construction goes on.
    RadioSimConfig config;
    EXPECT_TRUE(ParseRadioSimFault(fault, config.faults));
    return config;
}

class CorruptingRadioTest : public CloneSafetyTest {
protected:
    // The simulator corrupts the first record of the write, the one starting at
    // firstWrittenAddress.
    CorruptingRadioTest() : CloneSafetyTest(corruptingRecord("corrupt-write@1")) {}
};

// The search below uses its eight characters without the terminating null.
constexpr char channelName[] = "VERIFYME";
constexpr int firstWrittenAddress = 0x2A0; // a write sends 16-byte records from here on

// The first channel with the name above, as CloneSafetyTest programs it.
void nameFirstChannel(indDocument& document)
{
    // The same channel the base constructor programs, plus the name, so the searched image and the
    // written image carry the name at the same offset.
    datCh channel(document.Working());
    channel.decode(datKindChannel, 0);
    channel.Set(datField::ChRxFreq, 440'000'000);
    channel.SetText(datField::ChName, channelName);
    channel.encode(datKindChannel, 0);
    datSetChannelCount(document.Working(), 0, 1);
}

// The record of the write that carries the first byte of that name in the radio's form.
std::string nameRecordFault()
{
    // Builds the write image from a fresh document holding the initial file and the named channel,
    // then finds where the name's bytes sit.
    indDocument document;
    EXPECT_EQ(document.LoadInitialFile(ShippedTexts::ProgramFolder() + "RB8826T_Initial.icf"),
              cmcIcfResult::Ok);
    nameFirstChannel(document);
    cmcEeprom image;
    AddressRangeList ranges;
    indCloneInfo info;
    EXPECT_TRUE(indPrepareWriteImage(document, info, false, image, ranges));
    const std::uint8_t* bytes = image.Bytes();
    const std::uint8_t* found = std::search(bytes, bytes + image.GetSize(), channelName, channelName + 8);
    EXPECT_NE(found, bytes + image.GetSize());
    // Records are numbered from 1, 16 bytes each, from firstWrittenAddress. Example: a name found
    // at 0x2C5 gives (0x2C5 - 0x2A0) / 16 + 1 = 37 / 16 + 1 = 3, so "corrupt-write@3".
    return "corrupt-write@" + std::to_string((found - bytes - firstWrittenAddress) / 16 + 1);
}

// The radio keeps the first byte of the first channel's name wrong.
class ChannelCorruptingRadioTest : public CloneSafetyTest {
protected:
    // The fault string is computed while building the base's argument; its c_str stays valid until
    // that full expression ends. The model's own document then gets the same channel, so the
    // corrupted record is the one holding the name.
    ChannelCorruptingRadioTest() : CloneSafetyTest(corruptingRecord(nameRecordFault().c_str()))
    {
        nameFirstChannel(model->Document());
    }
};

TEST_F(CorruptingRadioTest, TheReadBackNamesTheDifferingAddressAndFailsTheWrite)
{
    // Read-back on and no backup; the corrupted record must turn the outcome into VerifyFailed
    // with one error message and no success box.
    env.verifyWrite = 1;
    boxes.Queue(cmcMbResult::No);
    const indCloneSequences::Outcome outcome = write();
    EXPECT_EQ(outcome.code, static_cast<int>(cmcCloneCode::VerifyFailed));
    EXPECT_EQ(boxesSaying(succeeded()), 0);
    const std::string& text = lastBox().text;
    EXPECT_EQ(lastBox().icon, cmcMbIcon::Error);
    // rfind with position 0 checks that the text starts with the message head entry.
    EXPECT_EQ(text.rfind(MainText().GetEntry(cmcCloneMessageHeadKey, 19), 0), 0u) << text;
    // The first record of the write starts at 02A0; the radio kept its first byte wrong.
    EXPECT_NE(text.find("02A0"), std::string::npos) << text;
    // Only the first byte is wrong, so the next address must not appear.
    EXPECT_EQ(text.find("02A1"), std::string::npos) << text;
    EXPECT_EQ(boxesSaying(text), 1) << "one message";
    // No page shows the header byte, so the message names no page.
    const std::string pages = MainText().GetMultiLineText("GI_Mess_CloneVerify_Pages");
    // The text before "%s" is the fixed part of the pages line; its absence means no page line was
    // added.
    EXPECT_EQ(text.find(pages.substr(0, pages.find("%s"))), std::string::npos) << text;
}

TEST_F(ChannelCorruptingRadioTest, TheReadBackMessageNamesThePageThatShowsTheDifference)
{
    env.verifyWrite = 1;
    boxes.Queue(cmcMbResult::No);
    EXPECT_EQ(write().code, static_cast<int>(cmcCloneCode::VerifyFailed));
    const std::string& text = lastBox().text;
    const std::string pages = MainText().GetMultiLineText("GI_Mess_CloneVerify_Pages");
    // The page title is searched from this position, so it must appear on the pages line or after
    // it.
    const std::size_t line = text.find(pages.substr(0, pages.find("%s")));
    ASSERT_NE(line, std::string::npos) << text;
    // The memory channel page of the bank, as the tree names it.
    model->ShowSheet(Format("[St_ChBank]GI_Sheet_Mch_%s,Bank %d", indModelSheetSuffix, 0));
    ASSERT_NE(model->CurrentSheet(), nullptr);
    EXPECT_NE(text.find(model->CurrentSheet()->GetTitle(), line), std::string::npos) << text;
}

TEST_F(CorruptingRadioTest, WithoutTheReadBackTheCorruptedWriteIsReportedAsWritten)
{
    boxes.Queue(cmcMbResult::No);
    // The constructor left the read-back off, so the corrupted write reports code 0 and success,
    // and no read request is counted.
    EXPECT_EQ(write().code, 0);
    EXPECT_EQ(lastBox().text, succeeded());
    EXPECT_EQ(sim.CountFrames(0xE2, true), 0);
}

TEST_F(CloneSafetyTest, WithTheLogOnAReadWritesEveryFrameToANewFileInTheLogFolder)
{
    // The first command turns exchange logging on; the No then answers the question about the
    // constructor's unsaved channel edit before the read.
    model->RunCommand(clIndex(clLogic::CL_Menu_Clone_Log), 0, {});
    ASSERT_TRUE(model->MenuState().logExchanges);
    boxes.Queue(cmcMbResult::No); // the unsaved channel edit is not saved
    model->RunCommand(clIndex(clLogic::CL_Menu_Clone_Read), 0, {});
    runUntilIdle();
    const std::string logPath = model->Clone().ExchangeLogPath();
    ASSERT_FALSE(logPath.empty());
    // The log file lies in the "logs" folder under the user data folder.
    EXPECT_EQ(QFileInfo(QString::fromStdString(logPath)).absolutePath(),
              QDir(QString::fromStdString(cmcUserDataFolder() + "logs")).absolutePath());
    QFile log(QString::fromStdString(logPath));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    // One line per simulator frame in order; word 1 is the direction, word 2 the link, and every
    // word after the first three is one frame byte.
    ASSERT_EQ(lines.size(), static_cast<int>(sim.Frames().size())) << "one line per frame, both ways";
    for (std::size_t i = 0; i < sim.Frames().size(); ++i) {
        const QStringList words = lines[static_cast<int>(i)].split(' ');
        ASSERT_GE(words.size(), 4);
        EXPECT_EQ(words[1], sim.Frames()[i].fromProgram ? "sent" : "received") << i;
        EXPECT_EQ(words[2], "network");
        EXPECT_EQ(words.size() - 3, static_cast<int>(sim.Frames()[i].bytes.size())) << i;
    }
}

} // namespace
