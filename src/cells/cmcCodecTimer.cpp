// Timer codecs: seconds with a unit of 1/u second, and minutes:seconds in units of c seconds.
#include "base/cmcGTex.h"
#include "base/cmcText.h"
#include "base/cmcTextTables.h"
#include "cells/cmcCodecSupport.h"
#include "cells/cmcCodecs.h"

#include <algorithm>
#include <cctype>
#include <cmath>

using namespace cmcCodec;

namespace {
// Steps by one and wraps to the other end: past highest gives lowest and below lowest gives
// highest, so with 0-255, 255 plus one becomes 0.
int StepWrapped(int value, int delta, int lowest, int highest)
{
    const int next = value + delta;
    if (next > highest)
        return lowest;
    if (next < lowest)
        return highest;
    return next;
}

std::string OffText()
{
    return MainText().GetText("GI_AppInd_TimerOff");
}

// The letters of a text, ASCII letters in lower case; other bytes (a word's UTF-8 letters)
// are kept, digits, blanks and signs dropped.
std::string LowerLetters(std::string_view text)
{
    std::string letters;
    for (char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (std::isalpha(byte))
            letters.push_back(static_cast<char>(std::tolower(byte)));
        else if (byte >= 0x80)
            letters.push_back(ch);
    }
    return letters;
}

// A text that says "off": "of" or "off" in any case, or the off text the cells show (in the
// user's language, so a German user may type the "Aus" the cell shows).
bool IsOffText(std::string_view text)
{
    const std::string letters = LowerLetters(text);
    // The empty check keeps a text without letters, such as plain digits, from matching an off
    // text that has no letters either.
    return letters == "of" || letters == "off" || (!letters.empty() && letters == LowerLetters(OffText()));
}

// A key that starts typing an off text: "o", or the first letter of the cells' off text.
bool IsOffKey(int key)
{
    if (key == 'o' || key == 'O')
        return true;
    const std::string off = LowerLetters(OffText());
    // Only keys 1-127 are compared, so an off text starting with a non-ASCII letter is reached by
    // 'o' alone.
    return key > 0 && key < 128 && !off.empty() && std::tolower(key) == static_cast<unsigned char>(off[0]);
}
} // namespace

bool editSeconds(const cmcCodecContext& c, int& value, const cmcSecondsForm& form)
{
    cmcCellCapsule& cap = c.capsule;
    // A zero or negative unit falls back to 1, keeping the divisions below defined.
    const double units = form.unitsPerSecond > 0 ? form.unitsPerSecond : 1;
    auto text = [&](int v) {
        // Example: units 10, v 25 gives 2500 thousandths and "  2.500"; trim 3 removes two zeros
        // to "  2.5", while v 30 gives "  3." and then "  3".
        const auto thousandths = static_cast<long long>(std::floor(v * 1000.0 / units + 1e-9));
        std::string s = Format("%3lld.%03lld", thousandths / 1000, thousandths % 1000);
        for (int i = 0; i < form.trim && s.back() == '0'; ++i)
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
        return s;
    };
    bool changed = false;
    if (cap.op == cmcCellCapsule::OpSetInput && cap.HasEvent()) {
        const std::string kept = Keep(cap.input, DigitsDot, 9);
        // The off text is tested first and sets 0 whether or not zeroIsOff is set, unlike
        // editMinSec.
        if (IsOffText(cap.input)) {
            value = 0;
            changed = true;
        } else if (kept.find_first_of("0123456789") != std::string::npos) {
            const double seconds = std::strtod(kept.c_str(), nullptr);
            // Adds half a millisecond, scales, then truncates: "2.55" with units 10 gives 25.505,
            // stored as 25; the result is clamped to the form's range.
            const auto n = static_cast<long long>((seconds + 0.0005) * units);
            value = static_cast<int>(std::clamp<long long>(n, form.lowest, form.highest));
            changed = true;
        } else if (!TrimBlanks(cap.input).empty()) {
            Refuse("GI_AppMess_ValueErr_Text", TrimBlanks(cap.input));
        }
    } else if (IsKeyEvent(c)) {
        const int key = Key(c);
        if (IsStepKey(key)) {
            value = StepWrapped(value, key == cmcKey::Space ? 1 : -1, form.lowest, form.highest);
            changed = true;
        } else if (key == cmcKey::Enter) {
            StartEditor(c, TrimBlanks(text(value)));
            return false;
        } else if (IsDigit(key) || key == '.' || IsOffKey(key)) {
            StartEditorWithKey(c);
            return false;
        }
    }
    // The off text appears only without an event, so runs with an event show the number itself.
    if (!cap.HasEvent() && form.zeroIsOff && value == 0)
        Show(c, OffText());
    else
        Show(c, text(value));
    return changed;
}

bool editMinSec(const cmcCodecContext& c, int& value, int unitSeconds, int lowestSeconds, int highestSeconds,
                bool zeroIsOff)
{
    cmcCellCapsule& cap = c.capsule;
    const int unit = std::max(unitSeconds, 1);
    // The range is converted to units by integer division: unit 5 and highest 3599 give 719.
    const int lowest = lowestSeconds / unit;
    const int highest = highestSeconds / unit;
    auto text = [&](int v) {
        const long long seconds = static_cast<long long>(v) * unit;
        return Format("%2lld:%02lld", seconds / 60, seconds % 60);
    };
    bool changed = false;
    if (cap.op == cmcCellCapsule::OpSetInput && cap.HasEvent()) {
        const std::string kept = Keep(cap.input, "0123456789:", 255);
        const std::string typed = TrimBlanks(cap.input);
        if (zeroIsOff && IsOffText(typed)) {
            // The cell shows the off text for 0, so typing it back means 0.
            value = std::clamp(0, lowest, highest);
            changed = true;
        } else if (kept.size() > 6 ||
                   (kept.find_first_of("0123456789") == std::string::npos && !typed.empty())) {
            Refuse("GI_AppMess_ValueErr_Text", typed);
        } else if (!kept.empty() && kept.find_first_of("0123456789") != std::string::npos) {
            const std::size_t colon = kept.find(':');
            // Without a colon the whole text counts as minutes, so "5" means 5:00; a second colon
            // stops atoll in the seconds part.
            const std::string minutesPart = kept.substr(0, colon);
            const std::string secondsPart =
                colon == std::string::npos ? std::string() : kept.substr(colon + 1);
            const long long minutes = minutesPart.empty() ? 0 : std::atoll(minutesPart.c_str());
            const long long seconds = secondsPart.empty() ? 0 : std::atoll(secondsPart.c_str());
            // Seconds round to the nearest unit, halves up: "1:08" with unit 5 gives 1 + 12 + 1 =
            // 14 units, 70 s; "1:07" gives 13. minutes * 60 / unit truncates when unit does not
            // divide it.
            long long n = seconds / unit + minutes * 60 / unit;
            if (2 * (seconds % unit) >= unit)
                ++n;
            value = static_cast<int>(std::clamp<long long>(n, lowest, highest));
            changed = true;
        }
    } else if (IsKeyEvent(c)) {
        const int key = Key(c);
        if (IsStepKey(key)) {
            value = StepWrapped(value, key == cmcKey::Space ? 1 : -1, lowest, highest);
            changed = true;
        } else if (key == cmcKey::Enter) {
            StartEditor(c, TrimBlanks(text(value)));
            return false;
        } else if (IsDigit(key) || key == ':' || (zeroIsOff && IsOffKey(key))) {
            StartEditorWithKey(c);
            return false;
        }
    }
    if (!cap.HasEvent() && zeroIsOff && value == 0)
        Show(c, OffText());
    else
        Show(c, text(value));
    return changed;
}
