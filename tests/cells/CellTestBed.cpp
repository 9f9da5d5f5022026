/*
 * Provides what cell tests run on. The fake cell's capsule is reset, then filled for one of four
 * events: a draw, a key, typed text, or a popup choice whose source cell names the answering
 * popup. The bed loads the shipped initial file into its host and puts its own event manager in
 * place of the one installed before. It records every non-idle event and restores the previous
 * manager when destroyed. TakeEvents first advances the virtual timers so posted events get
 * dispatched, then hands over and empties the record.
 */
#include "CellTestBed.h"

#include <gtest/gtest.h>

// The failure is reported with EXPECT, so the test goes on with whatever the document holds.
void LoadShippedInitialFile(indDocument& document)
{
    const cmcIcfResult loaded = document.LoadInitialFile(ShippedTexts::ProgramFolder() + "RB8826T_Initial.icf");
    EXPECT_EQ(loaded, cmcIcfResult::Ok) << "the shipped initial file did not load";
}

FakeCell::FakeCell(ctCategory category, clLogic logic, int arg)
    : FakeCell(static_cast<int>(category), clIndex(logic), arg)
{
}

FakeCell::FakeCell(int category, int logic, int arg)
{
    cell.category = category;
    cell.logic = logic;
    cell.arg = arg;
    // The source cell has no category, and Choice alone gives it a logic and argument; source is
    // wired to it once here.
    sourceCell.category = ctNoCategory;
    source.cell = &sourceCell;
    // Ending with Draw leaves a new cell ready to be drawn without further setup.
    Draw();
}

// The event flag only decides whether eventSource points anywhere. The Warning and Error bits are
// cleared so a previous run's marks don't carry over, while the other state bits are kept.
cmcCellCapsule& FakeCell::begin(bool event)
{
    capsule.cell = &cell;
    capsule.source = nullptr;
    capsule.eventSource = event ? &eventSourceTag_ : nullptr;
    capsule.output.clear();
    capsule.input.clear();
    capsule.state &= static_cast<std::uint8_t>(~(cmcCellCapsule::Warning | cmcCellCapsule::Error));
    capsule.selStart = 0;
    capsule.selLength = 0;
    capsule.key = 0;
    capsule.command = 0;
    capsule.op = cmcCellCapsule::OpKeyOrDraw;
    capsule.redirect = {};
    capsule.fontColour.reset();
    result = 0;
    return capsule;
}

cmcCellCapsule& FakeCell::Draw()
{
    begin(false);
    capsule.drawing = true;
    return capsule;
}

cmcCellCapsule& FakeCell::Key(int key)
{
    begin(true);
    capsule.drawing = false;
    capsule.key = key;
    return capsule;
}

cmcCellCapsule& FakeCell::Input(const std::string& text)
{
    begin(true);
    capsule.drawing = false;
    capsule.op = cmcCellCapsule::OpSetInput;
    capsule.input = text;
    return capsule;
}

cmcCellCapsule& FakeCell::Choice(clLogic flex, int value, const std::string& label, const std::string& input)
{
    begin(true);
    capsule.drawing = false;
    capsule.op = cmcCellCapsule::OpPopupChoice;
    capsule.input = input;
    sourceCell.logic = clIndex(flex);
    sourceCell.arg = value;
    // An empty label clears the text argument, so a label from an earlier choice does not stay on
    // the source cell.
    if (label.empty())
        sourceCell.argText.reset();
    else
        sourceCell.argText = label;
    source.cell = &sourceCell;
    capsule.source = &source;
    return capsule;
}

CellTestBed::CellTestBed()
{
    LoadShippedInitialFile(host.Document());
    // The previously installed manager is kept so the destructor can put it back. Registration
    // comes after installation, and the destructor undoes both in reverse order.
    previous_ = cmcSetEvMan(&events);
    events.Register(&CellTestBed::onEvent, this);
}

CellTestBed::~CellTestBed()
{
    events.Unregister(&CellTestBed::onEvent, this);
    cmcSetEvMan(previous_);
}

void CellTestBed::onEvent(void* user, const cmcEvent& event)
{
    // Idle turns are dropped, so tests see only events that some code raised.
    if (event.code == cmcEvCode::Idle)
        return;
    static_cast<CellTestBed*>(user)->raised_.push_back({event.code, event.arg1, event.arg2});
}

std::vector<FakeRaisedEvent> CellTestBed::TakeEvents()
{
    // Advancing by two dispatch periods lets at least one dispatch turn pass before the record is
    // taken.
    timers.Advance(cmcEvMan::DispatchPeriodMs * 2);
    std::vector<FakeRaisedEvent> taken;
    taken.swap(raised_);
    return taken;
}

bool CellTestBed::Raised(cmcEvCode code)
{
    for (const FakeRaisedEvent& e : TakeEvents())
        if (e.code == code)
            return true;
    return false;
}
