// Flag codecs: a row of labelled flags, a dot matrix, and a channel's position marks.
#include "base/cmcEvMan.h"
#include "base/cmcText.h"
#include "cells/cmcCodecSupport.h"
#include "cells/cmcCodecs.h"
#include "cells/datCh.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

using namespace cmcCodec;

namespace {
constexpr int MaxPositions = 17;
constexpr int LettersStyle = 3;

// The label of a flag position.
char PositionLabel(int position, int labelStyle)
{
    // Up to 9 a position is its own digit, 17 is 'Z', and 10 is '0' unless the style is 3; the
    // rest count from 'A', so style 3 shows 10 as 'A' and 12 as 'C'.
    if (position <= 9)
        return static_cast<char>('0' + position);
    if (position == 17)
        return 'Z';
    if (position == 10 && labelStyle != LettersStyle)
        return '0';
    return static_cast<char>('A' + position - 10);
}

std::uint32_t PositionBit(int position, int last)
{
    // Position last takes bit 0 and each earlier position the next higher bit: for first 1, last
    // 8, position 1 is 0x80 and position 8 is 0x01.
    return 1u << (last - position);
}

// Where dot (x, y) of a user character lies in its record.
struct DotPlace {
    std::size_t byte;
    std::uint8_t mask;
};
DotPlace PlaceOfDot(int x, int y)
{
    // Example: dot (2, 10) lies in byte 6 + 2*3 + 1 = 13, under mask 1 << 2 = 0x04.
    return {static_cast<std::size_t>(cmcDotsFirstByte + x * cmcDotsBytesPerColumn + y / 8),
            static_cast<std::uint8_t>(1U << (y % 8))};
}
} // namespace

bool editFlagString(const cmcCodecContext& c, std::uint32_t& bits, int first, int last, int labelStyle)
{
    cmcCellCapsule& cap = c.capsule;
    last = std::min(last, first + MaxPositions - 1);
    // all holds one bit per position: first 1, last 8 gives 0xFF; last below first gives 0 and an
    // empty text.
    const std::uint32_t all = (last >= first) ? ((1u << (last - first + 1)) - 1) : 0;
    bool changed = false;
    if (IsChoiceOf(c, clIndex(clLogic::Flex0))) {
        const std::string typed = TrimBlanks(cap.input);
        char* end = nullptr;
        const unsigned long set = std::strtoul(typed.c_str(), &end, 10);
        // Taken only when strtoul consumes the whole non-empty trimmed text; the result replaces
        // bits, so bits outside all end up clear.
        if (!typed.empty() && end != nullptr && *end == '\0') {
            bits = static_cast<std::uint32_t>(set) & all;
            changed = true;
        }
    } else if (IsKeyEvent(c)) {
        const int key = Key(c);
        if (key == cmcKey::Enter) {
            c.host.OpenBitFieldPopup(cap, bits & all, first, last, labelStyle);
            c.result = cmcRunResult::PopupOpened;
        } else if (key == cmcKey::Space) {
            // Space sets every position when none in the range is set, else clears them all; bits
            // outside the range are kept.
            bits = (bits & all) == 0 ? (bits | all) : (bits & ~all);
            changed = true;
        } else if (key == cmcKey::Backspace) {
            bits ^= all;
            changed = true;
        } else if (IsPrintable(key)) {
            // Upper-casing lets lower-case letters match; only the first position with that label
            // toggles.
            const auto upper = static_cast<char>(std::toupper(key));
            for (int position = first; position <= last; ++position) {
                if (PositionLabel(position, labelStyle) == upper) {
                    bits ^= PositionBit(position, last);
                    changed = true;
                    break;
                }
            }
        }
    }
    // Example: first 1, last 4, bits 0b1010 shows "1_3_".
    std::string text;
    for (int position = first; position <= last; ++position)
        text.push_back((bits & PositionBit(position, last)) != 0 ? PositionLabel(position, labelStyle) : '_');
    Show(c, text);
    return changed;
}

std::string cmcDotsText(std::span<const std::uint8_t> dots, int width, int height)
{
    std::string text;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const DotPlace at = PlaceOfDot(x, y);
            const bool set = at.byte < dots.size() && (dots[at.byte] & at.mask) != 0;
            text.push_back(set ? '1' : '0');
        }
    }
    return text;
}

bool editBits(const cmcCodecContext& c, std::span<std::uint8_t> dots, int width, int height)
{
    cmcCellCapsule& cap = c.capsule;
    Show(c, "");
    if (IsChoiceOf(c, clIndex(clLogic::Flex0))) {
        const std::string& text = cap.input;
        // Any character besides '0' and '1' rejects the whole text; an empty text passes and
        // clears every dot of the area.
        if (text.find_first_not_of("01") != std::string::npos)
            return false;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const DotPlace at = PlaceOfDot(x, y);
                if (at.byte >= dots.size())
                    continue;
                // The index is row-major, x + y * width; characters past the text's end count as
                // '0'.
                const auto i = static_cast<std::size_t>(x + y * width);
                if (i < text.size() && text[i] == '1')
                    dots[at.byte] = static_cast<std::uint8_t>(dots[at.byte] | at.mask);
                else
                    dots[at.byte] = static_cast<std::uint8_t>(dots[at.byte] & ~at.mask);
            }
        }
        return true;
    }
    if (IsEnter(c)) {
        // Returns false here: the dots change only on the later run that brings the editor's text
        // as a Flex0 choice.
        c.host.OpenCharacterEditor(cap, cmcDotsText(dots, width, height), width, height);
        c.result = cmcRunResult::PopupOpened;
    }
    return false;
}

bool editChannelMarks(const cmcCodecContext& c, std::uint8_t& status, const std::string& list)
{
    bool changed = false;
    if (IsChoiceOf(c, clIndex(clLogic::Flex0))) {
        switch (ChosenValue(c)) {
        case 1:
            status |= datStPrioA;
            break;
        case 2:
            status |= datStPrioB;
            break;
        case 3:
            // Third and ThirdOff are kept opposite, so the "E" test below follows items 3 and 4.
            status = static_cast<std::uint8_t>((status | datStThird) & ~datStThirdOff);
            break;
        case 4:
            status = static_cast<std::uint8_t>((status & ~datStThird) | datStThirdOff);
            break;
        case 5:
            status ^= datStBank1;
            break;
        case 6:
            status ^= datStBank2;
            break;
        default:
            break;
        }
        // Any chosen value, one outside 1-6 included, reports a change and posts both refresh
        // events.
        changed = true;
        cmcEvents().Post(cmcEvCode::RefreshBankImages);
        cmcEvents().Post(cmcEvCode::RefreshSheetTitle);
    } else if (IsEnter(c)) {
        // The list opens on item 1 when A is set (even with B), on 2 when only B is set, else on
        // 0.
        const int current = (status & datStPrioA) != 0 ? 1 : (status & datStPrioB) != 0 ? 2 : 0;
        OpenList(c, list, clIndex(clLogic::Flex0), current);
    }
    std::string text;
    if ((status & datStPrioA) != 0)
        text += "A";
    if ((status & datStPrioB) != 0)
        text += "B";
    if ((status & datStThird) != 0 && (status & datStThirdOff) == 0)
        text += "E";
    Show(c, text);
    return changed;
}
