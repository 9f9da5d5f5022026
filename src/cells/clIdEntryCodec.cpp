/*
 * Edits an int that indexes the individual-ID list and returns whether it changed. The value can
 * come from a choice in the list's popup, from typed digits matched against each used entry's ID,
 * or from step keys that cycle through the used entries. Enter opens the popup, and a digit key
 * hands control to the text editor. Otherwise the cell always ends by showing the entry's ID, and
 * is marked as an error when the index is outside the used count.
 */
#include "cells/clIdEntryCodec.h"

#include "base/cmcGTex.h"
#include "base/cmcText.h"
#include "base/cmcTextTables.h"
#include "cells/cmcCodecSupport.h"
#include "cells/cmcCodecs.h"
#include "cells/datCh.h"
#include "cells/datCounts.h"
#include "cells/datRecordKind.h"
#include "image/cmcEeprom.h"

#include <string>

namespace {

using L = clLogic;

constexpr char IdListSheet[] = "GI_Sheet_Sel_DIG_INDList";
constexpr char IdListTitle[] = "GI_Sheet_Sel_DIG_INDList_Title";

// Decodes the entry as an individual-ID record and reads its ID field.
std::uint32_t idOfEntry(const cmcEeprom& image, int entry)
{
    datCh record(image);
    record.decode(datKindIndividualId, entry);
    return record.Get(datField::IndId);
}

// The entry's ID in decimal, "error" for an entry past the list's used count.
std::string idEntryText(const cmcEeprom& image, int entry)
{
    if (entry < 0 || entry >= datIndividualIdCount(image))
        return "error";
    return std::to_string(idOfEntry(image, entry));
}

} // namespace

bool clEditIdEntry(clRun& run, int& value)
{
    using namespace cmcCodec;
    const cmcCodecContext c = run.Codec();
    cmcCellCapsule& cap = run.capsule;
    const cmcEeprom& image = run.Image();
    const int used = datIndividualIdCount(image);
    bool changed = false;
    if (IsChoiceOf(c, clIndex(L::Flex_InvIDList_ChNo))) {
        const int chosen = ChosenValue(c);
        if (chosen >= 0 && chosen < used && chosen != value) {
            value = chosen;
            changed = true;
        }
    } else if (cap.HasEvent() && cap.op == cmcCellCapsule::OpSetInput) {
        const std::string typed = TrimBlanks(cap.input);
        const std::string digits = Keep(typed, "0123456789", 10);
        int found = -1;
        // The search stops at the first match, so a duplicate ID selects the lowest entry. Empty
        // digits skip it.
        for (int entry = 0; entry < used && !digits.empty() && found < 0; ++entry)
            if (idOfEntry(image, entry) == std::stoull(digits))
                found = entry;
        if (found >= 0) {
            changed = found != value;
            value = found;
        } else if (!typed.empty()) {
            Refuse("GI_AppMess_ValueErr_Text", typed);
        }
    } else if (IsKeyEvent(c)) {
        const int key = Key(c);
        if (IsStepKey(key) && used > 0) {
            const int step = key == cmcKey::Space ? 1 : -1;
            // With 3 used entries, Space from 2 gives (2+1+3)%3 = 0, and the other step key from 0
            // gives (0-1+3)%3 = 2. An out-of-range value restarts at 0.
            value = value < 0 || value >= used ? 0 : (value + step + used) % used;
            changed = true;
        } else if (key == cmcKey::Enter) {
            run.host.OpenModelSelectionPopup(cap, IdListSheet, clIndex(L::Flex_InvIDList_ChNo), value,
                                             MainText().GetText(IdListTitle));
            run.result = cmcRunResult::PopupOpened;
        } else if (IsDigit(key)) {
            StartEditorWithKey(c);
            // Returns before Show so that the editor, not this cell, supplies the text.
            return false;
        }
    }
    Show(c, idEntryText(image, value));
    if (value < 0 || value >= used)
        cap.SetError();
    return changed;
}
