// The adjustment operations end to end: the clone manager, the model driver and the
// simulated radio over the in-memory serial line on virtual time, with the shipped overlay
// (sweep bounds and waits) and a document loaded from the initial file.
#include "CloneManBench.h"

#include "link/cmcCloneFrames.h"
#include "link/imcAdjustFrames.h"
#include "link/imcAdjustItems.h"
#include "link/imcCloneDrv.h"
#include "link/indAdjust.h"
#include "link/indAdjustBackup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace manbench;

namespace {
// A manager bench with an indAdjust over the bench's manager, document and state. It counts
// refreshes and done calls, and keeps the code of the last done call.
class AdjustBench : public Bench {
public:
    explicit AdjustBench(RadioSimConfig config = {}, bool network = false)
        : Bench(std::move(config), network), adjust(man, document, state)
    {
        adjust.SetRefresh([this] { ++refreshes; });
    }

    indAdjust::Done Finish()
    {
        return [this](int c) {
            ++finished;
            code = c;
        };
    }
    // Runs until the operation's done was called and the drivers are idle.
    bool RunAdjust(std::uint32_t limitMs = 600000)
    {
        const int earlier = finished;
        // Advances virtual time in 10 ms steps until done was called and the manager is idle, or
        // limitMs passes. It returns true only when exactly one new done call came and the manager
        // is idle.
        for (std::uint32_t t = 0; t < limitMs && (man.IsBusy() || finished == earlier); t += 10)
            timers.Advance(10);
        return finished == earlier + 1 && !man.IsBusy();
    }
    [[nodiscard]] int ItemInImages(int item) const
    {
        // The item must have an address in the images; dereferencing an item without one would be
        // undefined.
        const int address = *imcAdjustItemAddress(item);
        const int working = document.Working().GetByte(address);
        // The working image and the last-read image must agree after a store.
        EXPECT_EQ(working, const_cast<indDocument&>(document).LastRead().GetByte(address));
        return working;
    }

    indAdjustState state;
    indAdjust adjust;
    int refreshes = 0;
    int finished = 0;
    int code = -1;
};
} // namespace

TEST(AdjustOperationsTest, ModelLinkSetsOneLineAndTheSpeedCommand)
{
    // A preamble of FE bytes, then a frame whose speed argument is "27" or "09" in ASCII.
    const std::string speed27 = "FEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFE EEEF E8 88260000 01 3237 FD";
    const std::string speed09 = "FEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFE EEEF E8 88260000 01 3039 FD";
    AdjustBench b;
    imcCloneDrv& d = b.man.ModelDriver();
    // With true, the script opens at 9600 with the "09" command and the base settings are 38400;
    // with false it is the other way round, with the "27" command.
    b.man.ConfigureModelLink(true);
    EXPECT_EQ(d.Script(), "(9600,N,8,1)" + speed09);
    EXPECT_EQ(d.BaseSettings(), "38400,N,8,1");
    b.man.ConfigureModelLink(false);
    EXPECT_EQ(d.Script(), "(38400,N,8,1)" + speed27);
    EXPECT_EQ(d.BaseSettings(), "9600,N,8,1");
    // Once at 19200 baud, then as before.
    b.man.ArmAdjustLine19200();
    b.man.ConfigureModelLink(false);
    EXPECT_EQ(d.Script(), "(19200,N,8,1)" + speed27);
    b.man.ConfigureModelLink(false);
    EXPECT_EQ(d.Script(), "(38400,N,8,1)" + speed27);

    AdjustBench n({}, true);
    n.man.ConfigureModelLink(true);
    // Over the network no serial script is used.
    EXPECT_EQ(n.man.ModelDriver().Script(), "");
    EXPECT_EQ(n.man.ModelDriver().GetLinkChoice(), cmcCloneDrv::LinkChoice::Network);
}

TEST(AdjustOperationsTest, ReadAdjustItemsFillsTheStateAtHighSpeed)
{
    AdjustBench b;
    ASSERT_TRUE(b.adjust.ReadAdjustItems(b.Finish()));
    EXPECT_FALSE(b.host.enabled); // the windows are disabled while it runs
    ASSERT_TRUE(b.RunAdjust());
    EXPECT_EQ(b.code, 0);
    EXPECT_TRUE(b.host.enabled);
    EXPECT_TRUE(b.Errors().empty());
    EXPECT_GE(b.refreshes, 1);
    EXPECT_EQ(b.sim.LineBaud(), 38400);
    for (const std::uint8_t item : imcAdjustReadItems()) {
        SCOPED_TRACE(item);
        // Reads of 2 and 6 capture the radio's measurements.
        if (item == imcMeasureSweep || item == imcMeasureSearch)
            continue;
        EXPECT_EQ(b.state.items[item], b.sim.AdjustItem(item));
    }
    // The items in the image area come from the radio's memory.
    EXPECT_EQ(b.state.items[33], b.radioImage.GetByte(0x0100 + 33));
}

TEST(AdjustOperationsTest, SweepStoresTheMiddleOfThePlateau)
{
    RadioSimConfig config;
    config.adjust.peak = 100;
    config.adjust.plateau = 10; // 95 to 105 measure highest
    AdjustBench b(config);
    // Item 122: bounds 40 to 200 in steps of 2 (GI_Sys_Adjust_BPF_Ind_* entry 0).
    ASSERT_TRUE(b.adjust.SweepAdjustItem(122, b.Finish()));
    ASSERT_TRUE(b.RunAdjust());
    EXPECT_EQ(b.code, 0);
    // Steps of 2 from 40 reach only even values, so the plateau 95..105 is seen from 96 to 104,
    // and the middle stored is 100.
    EXPECT_EQ(b.state.sweep.best, 96);
    EXPECT_EQ(b.state.sweep.lastGood, 104);
    EXPECT_EQ(b.sim.AdjustItem(122), 100);
    EXPECT_EQ(b.ItemInImages(122), 100);
    EXPECT_EQ(b.state.itemMode, indAdjustState::UsualItemMode);
    EXPECT_EQ(b.sim.LineBaud(), 38400); // the sweep ran at low speed, the store at high
    // The sweep covers (200 - 40) / 2 + 1 = 81 values.
    EXPECT_GT(b.refreshes, 80);
}

TEST(AdjustOperationsTest, SearchStoresTheValueThatMeetsTheTarget)
{
    // Row 0, column 1: item 191, references 196 and 204, so 200 within 4. The simulated
    // measurement is 10 + 80 % of the value.
    AdjustBench b;
    ASSERT_TRUE(b.adjust.MatchAdjustItem(0, 1, b.Finish()));
    ASSERT_TRUE(b.RunAdjust());
    EXPECT_EQ(b.code, 0);
    // The references 196 and 204 give the target (196 + 204) / 2 = 200 and the tolerance (204 -
    // 196) / 2 = 4.
    EXPECT_EQ(b.state.target, 200);
    EXPECT_EQ(b.state.tolerance, 4);
    const int value = b.state.searchResult;
    EXPECT_LE(std::abs(10 + value * 80 / 100 - 200), 4);
    EXPECT_EQ(b.sim.AdjustItem(191), value);
    EXPECT_EQ(b.ItemInImages(191), value);
}

TEST(AdjustOperationsTest, SearchThatCannotMeetItsTargetPutsTheOldValueBack)
{
    RadioSimConfig weak;
    weak.adjust.gainPercent = 20; // at most 61: the high-power target of 200 is out of reach
    AdjustBench b(weak);
    const int old = b.ItemInImages(191);
    ASSERT_TRUE(b.adjust.MatchAdjustItem(0, 1, b.Finish()));
    ASSERT_TRUE(b.RunAdjust());
    EXPECT_EQ(b.code, 0);
    EXPECT_EQ(b.sim.AdjustItem(191), old);
    EXPECT_EQ(b.ItemInImages(191), old);
}

TEST(AdjustOperationsTest, StoreIsKeptByTheRadioAndRestoresABackup)
{
    AdjustBench b;
    int backups = 0;
    // The hook returns true, so the backup counts as written and the store may go ahead; backups
    // counts its calls.
    b.adjust.SetBeforeStore([&] { return ++backups > 0; });
    ASSERT_TRUE(b.adjust.StoreAdjustItem(33, 0x42, b.Finish()));
    ASSERT_TRUE(b.RunAdjust());
    EXPECT_EQ(b.code, 0);
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(b.sim.AdjustItem(33), 0x42);
    // The store also reaches the radio's memory at the item's image address, 0x121.
    EXPECT_EQ(b.sim.Memory().GetByte(0x0100 + 33), 0x42);

    const std::vector<std::pair<int, int>> items{{33, 7}, {40, 8}, {200, 9}};
    ASSERT_TRUE(b.adjust.StoreAdjustItems(items, b.Finish()));
    ASSERT_TRUE(b.RunAdjust());
    for (const auto& [item, value] : items)
        EXPECT_EQ(b.sim.AdjustItem(item), value);
}

TEST(AdjustOperationsTest, RefusedOperationsSendNothing)
{
    AdjustBench b;
    // Frames already sent are counted before the refused calls, so only new frames are compared.
    const int framesBefore = b.FramesFromProgram(cmcCmdService);
    b.adjust.SetBeforeStore([] { return false; }); // the backup could not be written
    EXPECT_FALSE(b.adjust.StoreAdjustItem(33, 1, b.Finish()));
    EXPECT_FALSE(b.adjust.SweepAdjustItem(122, b.Finish()));
    EXPECT_FALSE(b.adjust.MatchAdjustItem(0, 0, b.Finish()));
    b.adjust.SetBeforeStore({});
    // 256 does not fit a byte, and 70000 is no item.
    EXPECT_FALSE(b.adjust.StoreAdjustItem(33, 256, b.Finish()));
    EXPECT_FALSE(b.adjust.StoreAdjustItem(70000, 1, b.Finish()));
    EXPECT_FALSE(b.adjust.SweepAdjustItem(50, b.Finish()));    // not a sweep item
    EXPECT_FALSE(b.adjust.MatchAdjustItem(3, 0, b.Finish()));  // no such row
    EXPECT_FALSE(b.adjust.MatchAdjustItem(0, 7, b.Finish()));  // no such column
    b.adjust.SetEnabledTest([] { return false; });
    EXPECT_FALSE(b.adjust.ReadAdjustItems(b.Finish()));
    b.adjust.SetEnabledTest({});
    ASSERT_TRUE(b.adjust.ReadAdjustItems(b.Finish()));
    // A second read while the first runs is refused as busy.
    EXPECT_FALSE(b.adjust.ReadAdjustItems(b.Finish())); // busy
    ASSERT_TRUE(b.RunAdjust());
    // Refused calls never call done, so only the one accepted read finished.
    EXPECT_EQ(b.finished, 1);
    EXPECT_EQ(b.sim.AdjustStores(), 0);
    EXPECT_EQ(b.FramesFromProgram(cmcCmdService) - framesBefore, 1 + 16); // the speed command, the reads
}

TEST(AdjustOperationsTest, FailureShowsItsMessageOnceAndKeepsTheValuesWritten)
{
    RadioSimConfig config;
    ASSERT_TRUE(ParseRadioSimFault("stall@3", config.faults));
    AdjustBench b(config);
    // Adjust mode is switched on before the sweep, so the check below shows that the failure
    // switched it off, with one message and no store.
    b.state.marker = indAdjustState::Entering;
    b.man.SetAdjustMode(true);
    ASSERT_TRUE(b.adjust.SweepAdjustItem(123, b.Finish()));
    ASSERT_TRUE(b.RunAdjust());
    EXPECT_EQ(b.code, static_cast<int>(cmcCloneCode::Timeout));
    EXPECT_EQ(b.Errors().size(), 1u);
    EXPECT_FALSE(b.man.AdjustMode());
    EXPECT_EQ(b.sim.AdjustStores(), 0);
}

TEST(AdjustOperationsTest, SetAdjustItemAnswersIntoItsPlace)
{
    RadioSimConfig config;
    config.adjust.peak = 30;
    AdjustBench b(config);
    std::uint8_t place = 0;
    ASSERT_TRUE(b.adjust.SetAdjustItem(imcSubSweepSet, 30, &place, false, b.Finish()));
    EXPECT_EQ(place, 30); // without an answer the argument goes there at once
    ASSERT_TRUE(b.RunAdjust());
    EXPECT_EQ(b.sim.LineBaud(), 9600); // item mode 8: low speed
    ASSERT_TRUE(b.adjust.SetAdjustItem(imcSubRead, imcMeasureSweep, &b.state.measurement, true, b.Finish()));
    ASSERT_TRUE(b.RunAdjust());
    // The measurement read lands in the place that was passed, state.measurement.
    EXPECT_EQ(b.state.measurement, 200);

    ASSERT_TRUE(b.adjust.StartMeasurement(b.Finish()));
    EXPECT_EQ(b.state.itemMode, indAdjustState::MeasurementItemMode);
    EXPECT_TRUE(b.state.allBands);
    ASSERT_TRUE(b.RunAdjust());
    EXPECT_EQ(b.sim.LineBaud(), 38400); // item mode 5: high speed
}

TEST(AdjustOperationsTest, BackupFileRoundTripsAndKeepsTheFirstValueOfTheDay)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "torvane-adjust-backup";
    std::filesystem::remove_all(folder);
    // The path is built from the folder, the serial and a date; the '-' and '/' in the serial
    // become '_' in the file name.
    const std::string path = indAdjustBackupPath(folder.string(), "AB-12/34", "2026-12-13");
    EXPECT_EQ(std::filesystem::path(path).filename(), "alignment-AB_12_34-2026-12-13.txt");
    const indAdjustBackup first{"AB-12/34", "2026-12-13", {{0, 1}, {48, 255}}};
    // An empty string means the write succeeded.
    EXPECT_EQ(indWriteAdjustBackup(path, first), "");
    // A second write with the same serial and date keeps item 0 at its first value, 1, keeps 48
    // and adds 122.
    EXPECT_EQ(indWriteAdjustBackup(path, {"AB-12/34", "2026-12-13", {{0, 9}, {122, 60}}}), "");
    std::string error;
    const auto read = indReadAdjustBackup(path, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->items, (std::vector<std::pair<int, int>>{{0, 1}, {48, 255}, {122, 60}}));
    EXPECT_EQ(read->serial, "AB-12/34");

    struct Bad {
        const char* name;
        const char* text;
    };
    // Each case breaks one rule: the heading is missing, a value above 255, a negative item, an
    // extra field, or no items at all.
    for (const Bad& bad : {Bad{"no heading", "item 1 2\n"}, Bad{"value", "Torvane alignment backup\nitem 1 256\n"},
                           Bad{"item", "Torvane alignment backup\nitem -1 2\n"},
                           Bad{"extra", "Torvane alignment backup\nitem 1 2 3\n"},
                           Bad{"empty", "Torvane alignment backup\nserial X\n"}}) {
        SCOPED_TRACE(bad.name);
        const std::filesystem::path badPath = folder / "bad.txt";
        std::ofstream(badPath) << bad.text;
        std::string why;
        EXPECT_FALSE(indReadAdjustBackup(badPath.string(), why));
        // Each rejection gives a reason.
        EXPECT_FALSE(why.empty());
    }
    std::filesystem::remove_all(folder);
}
