#pragma once
// One page of the print preview: the sheet it comes from, where it lies on the paper, and
// which part of the sheet it shows. The boxes are in the preview bitmap's pixels (printer
// dots × bitmap pixels per inch div printer dots per inch); a box's right and bottom edges
// are x + width and y + height.
#include <QRect>

#include <string>

struct dst_Preview {
    std::string reference;
    QRect margins;  // the margin box
    QRect measured; // the box the page's cells used on the printer, from the grid area's corner
    int firstCol = 0;
    int firstRow = 0;
    int colCount = 0;
    int rowCount = 0;
    int fontHeight = 0; // the printer font height the page was laid out with (dots, negative)
};
