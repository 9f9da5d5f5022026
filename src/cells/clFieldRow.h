#pragma once
// The record fields the cells show and edit, as value rows (datValueRow.h) whose base is a
// field of the record the cell's argument selects: one row per logic that binds a cell to a
// field of a record (or to some bits of one) through a value codec, with the list or range
// the codec takes and the conditions under which the field applies. One generic logic
// (clFieldLogic) runs every row through the value-row runner; the logics that need more
// than a codec call (frequencies, tones, marks, blank-row adds, reference fields) have
// handlers of their own in the family files and use the helpers declared here.
//
// A row names a field of the record layout (datRecordLayout.h) and optionally a part of
// it: bits lo..lo+width-1 of the field's value, or, for a field of uninterpreted bytes, of
// its byte InByte(b). Writing a part replaces only its own bits, so the fields that share
// bytes stay independent and every other byte of the record is written back as it was read.
#include "cells/clLogic.h"
#include "cells/clRun.h"
#include "cells/cmcCodecs.h"
#include "cells/datRecordLayout.h"
#include "cells/datValueRow.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class datCh;

// The codecs a record field row can name (datValueCodec says what each does).
enum class clFieldCodec : std::uint8_t {
    Choice = datCodecId(datValueCodec::Choice),
    MarkedChoice = datCodecId(datValueCodec::MarkedChoice),
    TypedChoice = datCodecId(datValueCodec::TypedChoice),
    Number = datCodecId(datValueCodec::Number),
    PaddedNumber = datCodecId(datValueCodec::PaddedNumber),
    HexNumber = datCodecId(datValueCodec::HexNumber),
    Text = datCodecId(datValueCodec::Text),
    FlagString = datCodecId(datValueCodec::FlagString),
    Show = datCodecId(datValueCodec::Show),
};

using clFieldRow = datValueRow<clFieldCodec>;

constexpr clFieldRow clRow(clLogic logic, datField field)
{
    return datRecordRow(logic, field, clFieldCodec::Choice);
}

// The rows of the families (each family file defines its own).
std::span<const clFieldRow> clChannelFieldRows();
std::span<const clFieldRow> clRecordFieldRows();
// The row of a logic, from every family; null when none has one.
[[nodiscard]] const clFieldRow* clFieldRowOf(int logic);
// Bindings (logic, clFieldLogic) for rows.
[[nodiscard]] std::vector<clBinding> clBindingsOf(std::span<const clFieldRow> rows);

// The handler of every logic that has a row.
void clFieldLogic(clRun& run);

// --- helpers of the record logics ---

// The value of the row's field (its part) in record, and writing it back.
[[nodiscard]] std::uint32_t clReadField(const datCh& record, const datBoundValue& row);
void clWriteField(datCh& record, const datBoundValue& row, std::uint32_t value);
// Makes run.record hold the cell's record of kind: a cell of another category (a title
// cell, a check) addresses record arg itself. False when arg names no record of kind.
bool clEnsureRecord(clRun& run, int kind);
// Makes run.record hold the cell's record of kind, or shows "error" and returns false.
bool clRecordOrError(clRun& run, int kind);
// Whether the cell of a field of a record of kind shows its value: not on a blank row
// (empty), with a record the argument names ("error" otherwise), to which the field applies
// ("----" otherwise).
bool clShowsField(clRun& run, int kind, clWhen when, clBankUse bank);
// A field that does not apply: "----", centred both ways, grey; events are ignored.
void clShowNotApplicable(clRun& run);
// The logics of features this family does not have (the LTR system settings, the channel
// settings of the data-signalling and P25 systems, ...): "----" in grey, no events.
void clNotInFamily(clRun& run);
// The channel's type (0 analog, 1 and 2 mixed, 3 digital only) and bank type.
[[nodiscard]] int clChannelType(const datCh& channel);
[[nodiscard]] bool clTrunkedBank(const datCh& channel);
[[nodiscard]] bool clApplies(const datCh& channel, clWhen when, clBankUse bank);
// Whether the event of the capsule adds a record on a blank row: a digit, '.', blank,
// backspace or Enter.
[[nodiscard]] bool clIsAddKey(const cmcCellCapsule& capsule);
// Runs draw (a callable taking a cmcCodecContext) on a copy of the capsule without an event
// and takes its display text: the cell shows a value the logic stored in place of the one
// the codec chose.
template <class Draw> void clRedrawWith(clRun& run, Draw draw)
{
    cmcCellCapsule copy = run.capsule;
    copy.eventSource = nullptr;
    copy.source = nullptr;
    copy.key = 0;
    copy.op = cmcCellCapsule::OpKeyOrDraw;
    copy.command = 0;
    int result = 0;
    draw(cmcCodecContext{copy, run.host, result});
    run.capsule.output = copy.output;
    run.capsule.selStart = copy.selStart;
    run.capsule.selLength = copy.selLength;
}
// Sets the error bit when a choice codec showed "error" (a value no list item stands for).
void clMarkListError(clRun& run);
// Shows GI_AppMess_ChErr_Overflow, captioned GI_Sys_AppTitle.
void clShowOverflow();
// The foreign-source rule of the choice codecs for a record kind: repeater cells run in the
// repeater window with its opening cell as source and treat it as absent.
[[nodiscard]] cmcForeignSource clForeignRule(int kind);
