#include "ui/iuiSh_ChBank.h"

#include "base/cmcEvMan.h"
#include "base/cmcGTex.h"
#include "base/cmcScrBlock.h"
#include "cells/CellHost.h"
#include "cells/datCh.h"
#include "cells/datCounts.h"
#include "cells/datRecordKind.h"
#include "cells/indDocument.h"
#include "ui/iuiDirective.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

using L = clLogic;

// Title band colours: the first bank flag set, and clear.
constexpr std::uint32_t clAqua = 0x00FFFF00;
constexpr std::uint32_t clYellow = 0x0000FFFF;

// Cells that do not apply to a bank whose second bank flag is set (a trunked bank)...
constexpr std::array trunkedHidden{
    L::CL_Mch_FreqR,         L::CL_Mch_FreqT,        L::CL_Mch_TxInh,      L::CL_Mch_Nar,
    L::CL_Mch_CTone_R,       L::CL_Mch_CTone_T,      L::CL_Mch_PwrSave,    L::CL_Mch_RfPo,
    L::CL_Mch_Lockout,       L::CL_Mch_Sql_Tight,    L::CL_Mch_Log_Pmr,    L::CL_Mch_Dig_Sig,
    L::CL_Mch_RxNac,         L::CL_Mch_TxNac,        L::CL_Mch_Unit_Hex,   L::CL_Mch_Unit_Dec,
    L::CL_Mch_TG_List,       L::CL_Mch_Fast_Mute,    L::CL_Mch_SQL_Type,   L::CL_Mch_Encryption_No,
    L::CL_Grp_BlockIdEnable, L::CL_Grp_BlockIdStart, L::CL_Grp_BlockIdEnd,
};
// ... to a bank whose second bank flag is clear ...
constexpr std::array conventionalHidden{
    L::CL_Grp_RxId,      L::CL_Grp_TxId,          L::CL_Grp_TxInh,        L::CL_Grp_HomeRptCh,
    L::CL_Grp_PhonePriv, L::CL_Grp_BlockIdEnable, L::CL_Grp_BlockIdStart, L::CL_Grp_BlockIdEnd,
};
// ... and to no bank of this family (features it does not have). A cell that names CL_Null
// hides its column too; a cell without a logic does not.
constexpr std::array alwaysHidden{
    L::CL_Null,         L::CL_Mch_Atr,       L::CL_Mch_AutoReset,    L::CL_Mch_Compander,
    L::CL_Mch_Log,      L::CL_Mch_Id_C,      L::CL_Mch_Id_L,         L::CL_Mch_Scan,
    L::CL_Mch_Scan_Inc, L::CL_Mch_Scan_List, L::CL_Mch_Scan_ListSel, L::CL_Mch_AutoChScan,
    L::CL_Mch_Scrm_On,  L::CL_Mch_Scrm_Type, L::CL_Mch_Scrm_Code,    L::CL_Mch_Encryption_No,
};

template <std::size_t N> bool names(const std::array<clLogic, N>& logics, int logic)
{
    return std::any_of(logics.begin(), logics.end(), [logic](clLogic l) { return clIndex(l) == logic; });
}

// The bank number of a "Bank" command: a decimal number, 0 when there is none.
int bankOf(const std::string& text)
{
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return 0;
    return static_cast<int>(std::min<unsigned long>(std::stoul(text.substr(0, 9)), 999'999'999));
}

} // namespace

iuiSh_ChBank::iuiSh_ChBank(QWidget* parent, CellHost& host, const cmcCellCapsule* source, int startLogic,
                           int startArg, cmcGTex& overlay, std::string sheetName, const cuiImageList* images)
    : iuiSh_List(parent, host, source, startLogic, startArg, overlay, std::move(sheetName), images, RoomRows)
{
}

std::string iuiSh_ChBank::SetKind(std::string kind)
{
    std::string stored = cuiSheet::SetKind(std::move(kind));
    const cmcScrBlock command(stored);
    if (command.Name() == "Bank") {
        const cmcEeprom& image = Host().Document().Working();
        bank_ = bankOf(command.Item(0));
        firstEntry_ = datFirstChannel(image, bank_);
        entryCount_ = datChannelCount(image, bank_);
    }
    return stored;
}

void iuiSh_ChBank::Build()
{
    cuiSheet::Build();
    cmcEvents().Send(cmcEvCode::RefreshSheetTitle);
}

std::string iuiSh_ChBank::GetTitle()
{
    return Overlay().GetText("GI_AppInd_MchSheet_Printer_Head");
}

bool iuiSh_ChBank::IsPrintable()
{
    return cuiSheet::IsPrintable() && CurrentEntryCount() >= 1;
}

int iuiSh_ChBank::CurrentEntryCount()
{
    return datChannelCount(Host().Document().Working(), bank_);
}

std::uint8_t iuiSh_ChBank::bankFlags()
{
    if (bank_ < 0 || bank_ >= datBanks)
        return 0;
    datCh bank(static_cast<const cmcEeprom&>(Host().Document().Working()));
    bank.decode(datKindBank, bank_);
    return bank.status;
}

// "LoopFrom" without a number: a pass for each channel of the bank and, on screen, one more
// for the blank row below them, where a typed frequency adds a channel (below a full bank it
// shows the overflow message). The blank row is kept out of block selection. It is there
// whether the sheet was built with the channels or grew to them (events 39 and 40).
void iuiSh_ChBank::ApplyDirective(const std::string& directive, ScanState& scan)
{
    if (iuiDirective::Is(directive, "LoopFrom") && !iuiDirective::Number(directive)) {
        const int first = NextRow();
        BeginEntryLoop(scan, Printing() ? entryCount_ : entryCount_ + 1, false);
        if (!Printing())
            SetUnselectableRow(first + entryCount_);
        return;
    }
    iuiSh_List::ApplyDirective(directive, scan);
}

void iuiSh_ChBank::FillCells(const std::string& key)
{
    cuiSheet::FillCells(key);
    const bool trunked = (bankFlags() & datStBank2) != 0;
    HideColumns([trunked](const cmcCellObj& cell) {
        if (!cell.HasLogic())
            return false;
        return names(alwaysHidden, cell.logic) ||
               (trunked ? names(trunkedHidden, cell.logic) : names(conventionalHidden, cell.logic));
    });
}

void iuiSh_ChBank::RefreshTitleEvent()
{
    std::string text(1, ' ');
    text += Overlay().GetText("GI_MChSheetTitle");
    SetTitleBand(text, (bankFlags() & datStBank1) != 0 ? clAqua : clYellow);
}
