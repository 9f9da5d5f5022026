#pragma once
// What the cell tests run cells with. FakeCell owns a cell and the capsules of one run, and
// builds the usual events (draw, key, typed text, popup choice). CellTestBed installs what a
// cell run needs around them: the shipped English overlay, virtual timers, an event manager
// whose events are recorded, and the recording host (indDeskHost, embedded in the bed's
// surroundings) on a document loaded from the shipped initial file.
#include "base/cmcEvMan.h"
#include "base/cmcManualTimers.h"
#include "cells/CellHost.h"
#include "cells/clLogic.h"
#include "cells/clRun.h"
#include "cells/cmcCellCapsule.h"
#include "cells/ctCategory.h"
#include "cells/indDeskHost.h"
#include "cells/indDocument.h"
#include "support/ShippedTexts.h"

#include <cstdint>
#include <string>
#include <vector>

// Loads the shipped initial file into a test host's document; the overlay must be installed
// (CellTestBed does it).
void LoadShippedInitialFile(indDocument& document);

// A cell (category, logic, argument) with the capsule of one run. Each event method resets
// what a run produces (output, state, selection, redirect, return code) and sets up the
// event; the capsule is then handed to a logic or codec. Not copyable: the capsule points
// at the cells held here.
class FakeCell {
public:
    FakeCell(ctCategory category, clLogic logic, int arg = 0);
    FakeCell(int category, int logic, int arg = 0);
    FakeCell(const FakeCell&) = delete;
    FakeCell& operator=(const FakeCell&) = delete;

    // Drawing or evaluation: no event source.
    cmcCellCapsule& Draw();
    // A key (cmcKey or a printable character) from the sheet.
    cmcCellCapsule& Key(int key);
    // op 1: the in-place editor or text popup closed with this text.
    cmcCellCapsule& Input(const std::string& text);
    // op 2: a popup closed with the item of logic flex and value arg (the label becomes the
    // item's text argument when given); input carries the bit-field or text result.
    cmcCellCapsule& Choice(clLogic flex, int value, const std::string& label = {},
                           const std::string& input = {});
    // The codec context of this run, its return code in result.
    [[nodiscard]] cmcCodecContext Context(CellHost& host) { return {capsule, host, result}; }

    cmcCellObj cell;
    cmcCellObj sourceCell;
    cmcCellCapsule source;
    cmcCellCapsule capsule;
    int result = 0;

private:
    cmcCellCapsule& begin(bool event);
    int eventSourceTag_ = 0; // any non-null address marks an interactive event
};

// The shipped overlay, virtual timers, an installed event manager that records what is
// raised, and the recording host. Construct it as a member of a test fixture.
struct FakeRaisedEvent {
    cmcEvCode code{};
    std::intptr_t arg1 = 0;
    std::intptr_t arg2 = 0;
};

class CellTestBed {
public:
    CellTestBed();
    ~CellTestBed();
    CellTestBed(const CellTestBed&) = delete;
    CellTestBed& operator=(const CellTestBed&) = delete;

    // Lets the dispatcher deliver posted events, then returns (and forgets) every event
    // raised since the last call, idle turns left out.
    std::vector<FakeRaisedEvent> TakeEvents();
    // Whether code is among the events TakeEvents returns now.
    bool Raised(cmcEvCode code);

    ShippedTexts texts;
    cmcManualTimers timers;
    cmcEvMan events;
    indDeskHost host{indDeskScope::Embedded};

private:
    static void onEvent(void* user, const cmcEvent& event);
    cmcEvMan* previous_ = nullptr;
    std::vector<FakeRaisedEvent> raised_;
};
