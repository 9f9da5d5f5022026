// What the cells rely on from every cell host, asserted against each host that runs without
// a window of its own: the windowless desk host (command-line tool, list import, cell tests),
// the screen's host, and the host of an image laid out beside the program's for a comparison.
#include "CellTestBed.h"

#include "base/cmcScriptedResponder.h"
#include "cells/datSettingsMap.h"
#include "cells/indActiveCell.h"
#include "cells/indDeskHost.h"
#include "cells/indDocument.h"
#include "ui/cuiCellHost.h"
#include "ui/cuiCompareHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>

namespace {

struct DeskHostMaker {
    indDocument document;
    indDeskHost host{document, indDeskScope::Embedded};
};

struct WindowHostMaker {
    indDocument document;
    cuiCellHost host{document, 100};
};

// The comparison's host answers for its own document beside the window's host.
struct CompareHostMaker {
    indDocument document;
    indDocument shown;
    cuiCellHost view{shown, 100};
    cuiCompareHost host{document, view};
};

template <class Maker> class CellHostContractTest : public testing::Test {
protected:
    CellHostContractTest() { LoadShippedInitialFile(maker.document); }

    CellHost& host() { return maker.host; }
    cmcEeprom& image() { return maker.document.Working(); }
    // The working-image address of a setting cell's value.
    static int placeOf(clLogic logic)
    {
        const datSettingDef* row = datFindSetting(clIndex(logic));
        EXPECT_NE(row, nullptr) << clLogicName(clIndex(logic));
        return row ? datSettingPlace(*row, 0, 0) : 0;
    }
    // Runs the cell through the dispatcher on the host, with the change notification on.
    int run(FakeCell& cell)
    {
        changeFlags = 0;
        cell.capsule.notify = [this](cmcCellCapsule&, int flags) { changeFlags = flags; };
        return indActiveCell(host()).run(cell.capsule, true);
    }

    CellTestBed bed; // overlay, virtual timers, recorded events
    cmcScriptedResponder boxes;
    Maker maker;
    int changeFlags = 0;
};

class HostNames {
public:
    template <class T> static std::string GetName(int)
    {
        if (std::is_same_v<T, DeskHostMaker>)
            return "Desk";
        return std::is_same_v<T, WindowHostMaker> ? "Window" : "Compare";
    }
};
using Hosts = testing::Types<DeskHostMaker, WindowHostMaker, CompareHostMaker>;
TYPED_TEST_SUITE(CellHostContractTest, Hosts, HostNames);

constexpr clLogic level = clLogic::CL_SetM_AFMinLev; // a byte, typed as a number 0..255

} // namespace

TYPED_TEST(CellHostContractTest, CellsShowTheValueOfTheHostsDocument)
{
    for (const int value : {0, 42, 255}) {
        this->image().SetByte(this->placeOf(level), static_cast<std::uint8_t>(value));
        FakeCell cell(ctCategory::CT_Null, level);
        cell.Draw();
        this->run(cell);
        EXPECT_EQ(cell.capsule.output, std::to_string(value));
    }
}

// A value the cell takes lands in the host's document and the run reports the change; a
// value it refuses leaves the document as it was and its message reaches the responder the
// program installed, past the host.
TYPED_TEST(CellHostContractTest, ATypedValueReachesTheDocumentOrTheInstalledResponder)
{
    struct Case {
        const char* typed;
        int stored;
        bool taken;
    };
    for (const Case c : {Case{"42", 42, true}, Case{"abc", 7, false}}) {
        this->boxes.ClearBoxes();
        this->image().SetByte(this->placeOf(level), 7);
        FakeCell cell(ctCategory::CT_Null, level);
        cell.Input(c.typed);
        this->run(cell);
        EXPECT_EQ(this->image().GetByte(this->placeOf(level)), c.stored) << c.typed;
        EXPECT_TRUE(!c.taken || this->changeFlags != 0) << c.typed; // a taken value is reported
        EXPECT_EQ(this->boxes.Boxes().empty(), c.taken) << c.typed;
    }
}

TYPED_TEST(CellHostContractTest, TheFamilyHasOneBankAndOneSite)
{
    EXPECT_EQ(this->host().CurrentBank(), 0);
    EXPECT_EQ(this->host().CurrentSite(), 0);
}

TYPED_TEST(CellHostContractTest, WithoutCloneInformationThereIsNoSerialNumber)
{
    EXPECT_EQ(this->host().CloneInfo(), nullptr);
    EXPECT_EQ(this->host().SerialNumber(), "");
}

TYPED_TEST(CellHostContractTest, WithoutAMainWindowACommandChangesNothing)
{
    cmcEeprom before;
    before.CopyFrom(this->image());
    this->host().RunCommand(clIndex(clLogic::CL_Menu_File_New), 0, "");
    EXPECT_EQ(std::memcmp(before.Bytes(), this->image().Bytes(), static_cast<std::size_t>(before.GetSize())),
              0);
    EXPECT_TRUE(this->bed.TakeEvents().empty());
}
