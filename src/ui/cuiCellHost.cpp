#include "ui/cuiCellHost.h"

#include "base/cmcGTex.h"
#include "base/cmcTextTables.h"
#include "cells/indDocument.h"
#include "cells/indGlyphGeometry.h"
#include "ui/cuiFBitsR.h"
#include "ui/cuiFText.h"
#include "ui/cuiFlector.h"
#include "ui/indFlector.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

namespace {
// The check mark style of the bit-field popup the cells open.
constexpr int checkMarks = 1;
// The character editor's dot side at a font size of 100 %.
constexpr int characterDot = 14;
} // namespace

cuiCellHost::cuiCellHost(indDocument& document, int zoomPercent)
    : document_(document), zoomPercent_(zoomPercent)
{
}

cuiCellHost::~cuiCellHost() = default;

void cuiCellHost::OpenSelectionPopup(const cmcCellCapsule& opener, const std::string& listName, int flexCode,
                                     int currentValue)
{
    last_ = new cuiFlector(opener, *this, MainText(), listName, flexCode, currentValue);
}

void cuiCellHost::OpenModelSelectionPopup(const cmcCellCapsule& opener, const std::string& listName,
                                          int flexCode, int currentValue, const std::string& title)
{
    last_ = new indFlector(opener, *this, flexCode, currentValue, MainText(), listName, title);
}

void cuiCellHost::OpenBitFieldPopup(const cmcCellCapsule& opener, unsigned bits, int first, int last,
                                    int labelStyle)
{
    last_ = new cuiFBitsR(opener, *this, MainText(), bits, first, last, labelStyle, checkMarks);
}

void cuiCellHost::OpenTextPopup(const cmcCellCapsule& opener, const std::string& escapedText, int maxLength)
{
    // Enter (or backspace) opens on the whole text, which the user then overwrites; a typed
    // character opens on that character with the caret after it.
    const bool selectAll = opener.key == '\r' || opener.key == '\b';
    last_ = new cuiFText(opener, *this, escapedText, selectAll, maxLength);
}

void cuiCellHost::OpenCharacterEditor(const cmcCellCapsule& opener, const std::string& bits, int width,
                                      int height)
{
    // The dots grow with the sheets' font size, never below 14 pixels.
    const int dotSize = std::max(characterDot, zoomPercent_ * characterDot / 100);
    const indGlyphGeometry glyph = indGlyphGeometry::Of(document_.LcdFontSize());
    editor_ = new cuiCEdit(opener, *this, dotSize, width, height, bits, glyph);
}

void cuiCellHost::SetClipboardText(const std::string& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdString(text));
}

void cuiCellHost::OpenHelp(const std::string& topic)
{
    if (help_)
        help_(topic);
}

void cuiCellHost::RunCommand(int logic, int arg, const std::string& text)
{
    if (command_)
        command_(logic, arg, text);
}

CellMenuState cuiCellHost::MenuState() const
{
    CellMenuState state;
    state.zoomPercent = zoomPercent_;
    return state;
}
