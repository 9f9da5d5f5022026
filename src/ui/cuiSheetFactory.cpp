#include "ui/cuiSheetFactory.h"

#include "ui/cuiSheet.h"
#include "ui/cuiSheetRef.h"

cuiSheet* cuiCreateSheet(QWidget* parent, CellHost& host, cmcGTex& overlay, const std::string& reference,
                         const cuiImageList* images)
{
    const cuiSheetRef ref = cuiSheetRef::Parse(reference);
    auto* sheet = new cuiSheet(parent, host, nullptr, 0, 0, overlay, ref.name, images);
    sheet->SetWidthKey(reference);
    sheet->SetKind(ref.kind);
    return sheet;
}
