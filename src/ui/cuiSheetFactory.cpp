/*
 * Builds a sheet from a sheet reference string. The parsed reference's kind picks one of four
 * sheet classes, and each is constructed with the same arguments and the parsed name. The new
 * sheet then gets the full reference as its width key and the reference's kind letters.
 */
#include "ui/cuiSheetFactory.h"

#include "ui/cuiSheet.h"
#include "ui/cuiSheetRef.h"
#include "ui/iuiSh_ChBank.h"
#include "ui/iuiSh_Common.h"
#include "ui/iuiSh_Mch.h"

cuiSheet* cuiCreateSheet(QWidget* parent, CellHost& host, cmcGTex& overlay, const std::string& reference,
                         const cuiImageList* images)
{
    const cuiSheetRef ref = cuiSheetRef::Parse(reference);
    cuiSheet* sheet = nullptr;
    switch (ref.SheetKind()) {
    case cuiSheetRef::Kind::ChannelBank:
        sheet = new iuiSh_ChBank(parent, host, nullptr, 0, 0, overlay, ref.name, images);
        break;
    case cuiSheetRef::Kind::Common:
        sheet = new iuiSh_Common(parent, host, nullptr, 0, 0, overlay, ref.name, images);
        break;
    case cuiSheetRef::Kind::MemoryChannels:
        sheet = new iuiSh_Mch(parent, host, nullptr, 0, 0, overlay, ref.name, images);
        break;
    case cuiSheetRef::Kind::Plain:
        sheet = new cuiSheet(parent, host, nullptr, 0, 0, overlay, ref.name, images);
        break;
    }
    // The unparsed reference, kind letters included, becomes the width key, not only ref.name.
    sheet->SetWidthKey(reference);
    sheet->SetKind(ref.kind);
    return sheet;
}
