#pragma once
// Two memory images laid out page by page as the program shows them, and every cell whose
// text differs. Each page is a sheet built without a window over the image's cell host and
// read with DrawnText; rows and columns of zero size are not shown and not compared. Cells
// are matched by their place among the shown rows and columns, so a row that only the
// second image fills (a channel added on the blank row) counts as a difference of every
// cell it fills. The sheets are built under an event manager of their own, so nothing they
// raise reaches the program's windows.
#include "cells/clLogic.h"
#include "cells/ctCategory.h"

#include <string>
#include <vector>

class CellHost;
class cmcGTex;

// One cell whose text differs.
struct cuiCellDifference {
    std::string reference; // the sheet reference of the page
    std::string title;     // the page's title
    // The cell in the first image's sheet; -1 when that page does not show it (the second
    // image has more rows).
    int col = -1;
    int row = -1;
    // The cell's identity (from the first image's sheet, else the second's).
    int category = ctNoCategory;
    int logic = clNoLogic;
    int arg = 0;
    std::string label;   // the text of the row's first shown cell
    std::string heading; // the column's heading on a table (fixed rows), else ""
    std::string first;   // the text in the first image
    std::string second;  // the text in the second image
};

class cuiPageCompare {
public:
    // The differing cells of the pages of both lists: the first list's pages in order (a
    // page the second list lacks counts as empty there), then the pages only the second
    // list holds; within a page by row, then by column.
    [[nodiscard]] static std::vector<cuiCellDifference>
    Compare(CellHost& first, const std::vector<std::string>& firstPages, CellHost& second,
            const std::vector<std::string>& secondPages, cmcGTex& overlay);
};
