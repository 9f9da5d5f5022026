// The value-row runner on rows of both bases: the same codec and rules on an image address
// and on a field of the cell's record, run directly (not through a table).
#include "RecordLogicFixture.h"
#include "cells/clValueRow.h"
#include "cells/datVudaAdr.h"

#include <gtest/gtest.h>

namespace {

using L = clLogic;
using F = datField;
using V = datValueCodec;
using C = ctCategory;
using Row = datValueRow<V>;

// A byte of the settings area, and the channel byte that stands for it on the record base.
constexpr int ImagePlace = 0x10BA4;
constexpr int DigitalByte = 2;

void warnAbove100(clRun& run, int value)
{
    if (value > 100)
        run.capsule.SetWarning();
}

constexpr Row ImageByte = datImageRow(L::CL_Dummy, ImagePlace, V::Choice).Byte();
constexpr Row RecordByte = datRecordRow(L::CL_Dummy, F::ChDigital, V::Choice).InByte(DigitalByte);

struct Place {
    const char* name;
    Row row;
    C category;
};
const Place Places[] = {
    {"image", ImageByte.Number(0, 255), C::CT_Null},
    {"record", RecordByte.Number(0, 255), C::CT_Mch},
};

class ValueRowRunnerTest : public RecordLogicTest {
public:
    ValueRowRunnerTest() { AddChannels(1); }

    // Runs row on a cell of category (argument 0) with the capsule cell prepared; returns
    // the result flags of the run.
    int RunRow(const Row& row, C category, FakeCell& cell)
    {
        datCh record(Image());
        datVudaAdr address;
        clRun run{cell.capsule, bed.host, record, address};
        run.kind = category == C::CT_Mch ? datKindChannel : 0;
        clRunValueRow(run, row);
        return run.flags;
    }
    int TypeInto(const Place& p, const std::string& text, std::uint8_t* state = nullptr)
    {
        FakeCell cell(p.category, p.row.logic, 0);
        cell.Input(text);
        const int flags = RunRow(p.row, p.category, cell);
        if (state != nullptr)
            *state = cell.capsule.state;
        return flags;
    }
    std::string DrawRow(const Place& p, std::uint8_t* state = nullptr)
    {
        FakeCell cell(p.category, p.row.logic, 0);
        cell.Draw();
        RunRow(p.row, p.category, cell);
        if (state != nullptr)
            *state = cell.capsule.state;
        return cell.capsule.output;
    }
    // The byte the row of base `place` stands on.
    int StoredByte(const Place& p)
    {
        if (p.row.base == datRowBase::Image)
            return Image().GetByte(ImagePlace);
        return static_cast<std::uint8_t>(Record(datKindChannel, 0).Text(F::ChDigital)[DigitalByte]);
    }
    // The working image with the byte the row stands on set to value.
    std::vector<std::uint8_t> WithByte(const Place& p, std::uint8_t value)
    {
        cmcEeprom expected;
        expected.CopyFrom(Image());
        if (p.row.base == datRowBase::Image) {
            expected.SetByte(ImagePlace, value);
        } else {
            datCh channel(expected);
            channel.decode(datKindChannel, 0);
            std::string bytes = channel.Text(F::ChDigital);
            bytes[DigitalByte] = static_cast<char>(value);
            channel.SetText(F::ChDigital, bytes);
            channel.encode(datKindChannel, 0);
        }
        return {expected.Bytes(), expected.Bytes() + expected.GetSize()};
    }
};

TEST_F(ValueRowRunnerTest, EveryBaseWritesTheTypedValueToItsOwnByteOnly)
{
    for (const Place& p : Places) {
        SCOPED_TRACE(p.name);
        const std::vector<std::uint8_t> expected = WithByte(p, 77);
        TypeInto(p, "77");
        EXPECT_EQ(FirstDifference(Bytes(), expected), -1);
        EXPECT_EQ(DrawRow(p), "77");
    }
}

TEST_F(ValueRowRunnerTest, RetypingTheSameValueCommitsOnlyWhereTheRowSaysSo)
{
    const struct {
        Place place;
        int flags; // result flags of typing the value the place holds
    } cases[] = {
        {Places[0], cmcRepaint::SameLogic},
        {Places[1], 0},
        {{"record, every change", RecordByte.Number(0, 255).Repaint(cmcRepaint::All).CommitSameValue(),
          C::CT_Mch},
         cmcRepaint::All},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place.name);
        TypeInto(c.place, "40");
        EXPECT_EQ(TypeInto(c.place, "40"), c.flags);
        EXPECT_EQ(StoredByte(c.place), 40);
    }
}

TEST_F(ValueRowRunnerTest, TheRowsCheckMarksTheCellOnEitherBase)
{
    for (const Place& p : Places) {
        const Place checked{p.name, p.row.Check(&warnAbove100), p.category};
        for (const auto& [typed, warning] : {std::pair{"150", true}, std::pair{"50", false}}) {
            SCOPED_TRACE(std::string(p.name) + " " + typed);
            std::uint8_t state = 0;
            TypeInto(checked, typed, &state);
            EXPECT_EQ((state & cmcCellCapsule::Warning) != 0, warning);
            DrawRow(checked, &state);
            EXPECT_EQ((state & cmcCellCapsule::Warning) != 0, warning);
        }
    }
}

TEST_F(ValueRowRunnerTest, ASettingHeldOutsideItsRangeIsAWarningAndARecordNumberIsNot)
{
    for (const Place& p : Places) {
        SCOPED_TRACE(p.name);
        TypeInto(p, "200");
        Row narrow = p.row.Number(0, 100);
        std::uint8_t state = 0;
        DrawRow({p.name, narrow, p.category}, &state);
        EXPECT_EQ((state & cmcCellCapsule::Warning) != 0, p.row.base == datRowBase::Image);
    }
}

} // namespace
