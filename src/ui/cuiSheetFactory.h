#pragma once
// The main window's sheets are made here from their sheet reference: the reference's class
// chooses the sheet class (cuiSheetRef::SheetKind), the sheet gets the reference as the key
// of its stored column widths and the kind letters. The sheet is not built yet: the caller
// sets its start position first and then calls Build.
#include <string>

class CellHost;
class QWidget;
class cmcGTex;
class cuiImageList;
class cuiSheet;

// A new sheet, child of parent.
[[nodiscard]] cuiSheet* cuiCreateSheet(QWidget* parent, CellHost& host, cmcGTex& overlay,
                                       const std::string& reference, const cuiImageList* images);
