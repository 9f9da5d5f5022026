/*
 * Builds the surroundings the small-window tests share: a host on the test document and a shown
 * owner window made active inside the primary work area, destroyed and settled before the rest
 * goes. Its helpers read a sheet: the text a cell paints, run through the active-cell code on a
 * copy of the cell; where a unique logic stands; and the width of a cell together with the cells
 * joined to its right.
 */
#include "WindowTestBed.h"

#include "cells/indActiveCell.h"
#include "platform/cmcScreens.h"
#include "ui/cuiGrid.h"
#include "ui/cuiSheet.h"

#include <QApplication>

// The header declares ui before host, so ui.document exists when the host is built.
WindowTestBed::WindowTestBed() : host(ui.document, 100), owner_(std::make_unique<QWidget>())
{
    const QRect area = cmcPrimaryWorkArea();
    // Insets of 40 and 30 on each side: a 1024x768 area at 0,0 gives 40,30 with size 944x708.
    owner_->setGeometry(area.x() + 40, area.y() + 30, area.width() - 80, area.height() - 60);
    owner_->show();
    owner_->activateWindow();
    QApplication::setActiveWindow(owner_.get());
    Settle();
}

WindowTestBed::~WindowTestBed()
{
    // The owner goes first, so the windows it owns close while ui still exists; Settle then runs
    // their deferred deletions.
    owner_.reset();
    Settle();
}

std::string WindowTestBed::ShownText(cuiSheet& sheet, int col, int row)
{
    // A copy of the cell, so the drawing run cannot change the sheet's own cell.
    cmcCellObj cell = sheet.CellAt(col, row).cell;
    cmcCellCapsule capsule;
    capsule.cell = &cell;
    capsule.drawing = true;
    capsule.sheet = &sheet;
    indActiveCell(host).run(capsule);
    return capsule.output;
}

bool WindowTestBed::FindCell(cuiSheet& sheet, int logic, int& col, int& row)
{
    // Every cell is scanned, and col and row keep the last match, so with two matches they are
    // written and false is returned.
    int found = 0;
    for (int r = 0; r < sheet.RowCount(); ++r) {
        for (int c = 0; c < sheet.ColCount(); ++c) {
            if (sheet.CellAt(c, r).cell.logic == logic) {
                col = c;
                row = r;
                ++found;
            }
        }
    }
    return found == 1;
}

QRect WindowTestBed::RunRect(cuiSheet& sheet, int col, int row)
{
    const cuiGrid& grid = sheet.Grid();
    int width = grid.ColWidth(col);
    // The walk goes right while the next cell is marked Joined, stopping at the first unjoined
    // cell or the last column; widths 50, 30 and 20 give 100. Only the size is meaningful, since
    // the rectangle sits at the origin.
    for (int c = col + 1;
         c < sheet.ColCount() && (sheet.CellAt(c, row).cell.layout & cmcCellObj::Joined) != 0; ++c)
        width += grid.ColWidth(c);
    return {0, 0, width, grid.RowHeight(row)};
}
