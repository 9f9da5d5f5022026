/*
 * Serves the record field rows. clFieldLogic, the handler for logics that have a row, finds that
 * row through an index built once from the channel and record row families, then passes it to
 * clRunValueRow. The helpers read and write one part of a record field, make run.record hold the
 * record the cell's argument names, and decide whether a field applies to a channel. They also
 * draw the fallback displays: empty, "error" or "----". clShowsField chains these checks in order:
 * blank row, then record, then applies.
 */
#include "cells/clFieldRow.h"

#include "cells/clValueRow.h"

#include "base/cmcFatal.h"
#include "base/cmcGTex.h"
#include "base/cmcMessageBox.h"
#include "base/cmcText.h"
#include "base/cmcTextTables.h"
#include "cells/datCh.h"
#include "cells/datRecordKind.h"

#include <string>

namespace {

bool bytesField(const datFieldDef& f)
{
    return f.compose == datCompose::Bytes;
}

std::vector<const clFieldRow*> joinRows()
{
    std::vector<const clFieldRow*> byLogic(static_cast<std::size_t>(clLogicCount), nullptr);
    for (const auto rows : {clChannelFieldRows(), clRecordFieldRows()}) {
        for (const clFieldRow& row : rows) {
            const int logic = clIndex(row.logic);
            // Rows are checked the way the handler table checks bindings: an index outside the
            // logic table, or a second row for one logic, stops the program.
            if (logic < 0 || logic >= clLogicCount)
                cmcFatalStop(Format("Record field row outside the logic table. (%d)", logic));
            auto& slot = byLogic[static_cast<std::size_t>(logic)];
            if (slot != nullptr)
                cmcFatalStop(Format("Two record field rows for one logic.\n'%s'",
                                    std::string(clLogicName(logic)).c_str()));
            slot = &row;
        }
    }
    return byLogic;
}

} // namespace

const clFieldRow* clFieldRowOf(int logic)
{
    static const std::vector<const clFieldRow*> rows = joinRows();
    // A logic outside the index yields null instead of reading past the vector.
    if (logic < 0 || logic >= static_cast<int>(rows.size()))
        return nullptr;
    return rows[static_cast<std::size_t>(logic)];
}

std::vector<clBinding> clBindingsOf(std::span<const clFieldRow> rows)
{
    std::vector<clBinding> bindings;
    bindings.reserve(rows.size());
    for (const clFieldRow& row : rows)
        bindings.push_back({row.logic, &clFieldLogic});
    return bindings;
}

std::uint32_t clReadField(const datCh& record, const datBoundValue& row)
{
    const datFieldDef& f = datFieldOf(row.field);
    // Only the first part is used; nParts decides whether it applies at all.
    const datSetPart& part = row.parts[0];
    std::uint32_t value = 0;
    if (bytesField(f)) {
        const std::string bytes = record.Text(row.field);
        // A byte place outside the field's bytes reads as 0.
        if (part.place < 0 || part.place >= static_cast<int>(bytes.size()))
            return 0;
        value = static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(part.place)]);
    } else {
        value = record.Get(row.field);
    }
    // With a part, the value is shifted down and masked: 0xB4 with lo 4 and Mask() 3 reads (0xB4
    // >> 4) & 3 = 3.
    if (row.nParts != 0)
        value = (value >> part.lo) & part.Mask();
    // A stored 0 is shown as zeroReadsAs when that is nonzero; any other value passes through
    // unchanged.
    return value == 0 && row.zeroReadsAs != 0 ? static_cast<std::uint32_t>(row.zeroReadsAs) : value;
}

void clWriteField(datCh& record, const datBoundValue& row, std::uint32_t value)
{
    const datFieldDef& f = datFieldOf(row.field);
    const datSetPart& part = row.parts[0];
    const std::uint32_t mask = part.Mask() << part.lo;
    const auto merge = [&](std::uint32_t old) {
        if (row.nParts == 0)
            return value;
        // Keeps every bit outside the part. For example, old 0xB4 with lo 4, Mask() 3 and value 1
        // gives (0xB4 & ~0x30) | 0x10 = 0x94. Without a part, the value replaces the whole field.
        return (old & ~mask) | ((value << part.lo) & mask);
    };
    if (bytesField(f)) {
        std::string bytes = record.Text(row.field);
        // A byte place outside the field leaves the record unchanged.
        if (part.place < 0 || part.place >= static_cast<int>(bytes.size()))
            return;
        auto& b = bytes[static_cast<std::size_t>(part.place)];
        b = static_cast<char>(merge(static_cast<std::uint8_t>(b)) & 0xFF);
        // The whole byte string is written back, so the other bytes keep the values just read.
        record.SetText(row.field, bytes);
        return;
    }
    record.Set(row.field, merge(record.Get(row.field)));
}

bool clEnsureRecord(clRun& run, int kind)
{
    // A record of this kind that is already held is kept as it is, without checking arg again.
    if (run.record.Kind() == kind)
        return true;
    const int arg = run.Arg();
    // An unknown kind, or an arg outside the kind's slots, leaves run.record untouched and fails.
    if (!datIsRecordKind(kind) || arg < 0 || arg >= datSlotsOf(kind))
        return false;
    run.record.decode(kind, arg);
    run.kind = kind;
    return true;
}

bool clRecordOrError(clRun& run, int kind)
{
    if (clEnsureRecord(run, kind))
        return true;
    run.capsule.output = "error";
    run.capsule.SetError();
    return false;
}

bool clShowsField(clRun& run, int kind, clWhen when, clBankUse bank)
{
    if (run.blank) {
        // A row past the used part of its table shows nothing and takes no edit here; the
        // row's first cell adds the record.
        run.capsule.output.clear();
        return false;
    }
    if (!clRecordOrError(run, kind))
        return false;
    // This runs only after the record is loaded, because clApplies reads the record's kind, bank
    // status and mode.
    if (!clApplies(run.record, when, bank)) {
        clShowNotApplicable(run);
        return false;
    }
    return true;
}

void clShowNotApplicable(clRun& run)
{
    cmcCellCapsule& c = run.capsule;
    c.output = "----";
    // Selects all four characters of "----".
    c.selStart = 0;
    c.selLength = 4;
    c.fontColour = clSilverColour;
    // A capsule without a cell gets only the text, selection and colour.
    if (c.cell != nullptr) {
        c.cell->SetHorizontalAlignment(1);
        c.cell->SetVerticalAlignment(1);
    }
}

void clNotInFamily(clRun& run)
{
    clShowNotApplicable(run);
}

int clChannelType(const datCh& channel)
{
    return static_cast<int>(channel.Get(datField::ChMode));
}

bool clTrunkedBank(const datCh& channel)
{
    return (channel.status & datStBank2) != 0;
}

bool clApplies(const datCh& channel, clWhen when, clBankUse bank)
{
    // Records other than channels always apply, whatever the condition.
    if (channel.Kind() != datKindChannel)
        return true;
    const bool trunked = clTrunkedBank(channel);
    // A conventional-only field on a trunked bank, or a trunked-only field on a conventional one,
    // never applies, whatever the type.
    if ((bank == clBankUse::Conventional && trunked) || (bank == clBankUse::Trunked && !trunked))
        return false;
    const int type = clChannelType(channel);
    // Type 3 fails Analog, type 0 fails Digital, and Mixed takes only types 1 and 2.
    switch (when) {
    case clWhen::Always:
        return true;
    case clWhen::Analog:
        return type != 3;
    case clWhen::Digital:
        return type != 0;
    case clWhen::Mixed:
        return type == 1 || type == 2;
    }
    return true;
}

bool clIsAddKey(const cmcCellCapsule& capsule)
{
    // Only a plain key event counts: no event, another operation or a command means no add key.
    if (!capsule.HasEvent() || capsule.op != cmcCellCapsule::OpKeyOrDraw || capsule.command != 0)
        return false;
    const int k = capsule.key;
    return (k >= '0' && k <= '9') || k == '.' || k == cmcKey::Space || k == cmcKey::Backspace ||
           k == cmcKey::Enter;
}

void clShowOverflow()
{
    cmcMessageBox(MainText().GetMultiLineText("GI_AppMess_ChErr_Overflow"),
                  MainText().GetText("GI_Sys_AppTitle"), cmcMbButtons::Ok, cmcMbIcon::Error);
}

void clMarkListError(clRun& run)
{
    // A stored value that no item of the list stands for is shown as "error": it is an
    // error of the record (the warning check list collects it).
    if (run.capsule.output == "error")
        run.capsule.SetError();
}

cmcForeignSource clForeignRule(int kind)
{
    // Every kind except the repeater treats a foreign source as blank.
    return kind == datKindRepeater ? cmcForeignSource::Absent : cmcForeignSource::Blank;
}

void clFieldLogic(clRun& run)
{
    const clFieldRow* row = clFieldRowOf(run.Cell().logic);
    // A logic bound to this handler without a row is a definition error and stops the program.
    if (row == nullptr)
        cmcFatalStop(Format("No record field row for the logic.\n'%s'",
                            std::string(clLogicName(run.Cell().logic)).c_str()));
    clRunValueRow(run, *row);
}
