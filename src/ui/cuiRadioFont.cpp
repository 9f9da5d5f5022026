/*
 * Loads the radio's display font from a text file and paints byte strings with it as dot matrices.
 * Shared builds a single instance on first use through Load, which reads the whole file and hands
 * its text to Parse. Parse fills the 128-slot glyph table and the common row count, which Rows,
 * GlyphCount and Paint then only read. Paint fits one dot size to the whole text, then draws each
 * byte from the ASCII table, from a user character record of the memory image, or as an outlined
 * box.
 */
#include "ui/cuiRadioFont.h"

#include "platform/cmcDataFolder.h"
#include "base/cmcFatal.h"
#include "cells/cmcCodecs.h"
#include "cells/datCh.h"
#include "cells/datRecordKind.h"
#include "cells/indGlyphGeometry.h"
#include "image/cmcEeprom.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {
// Joined straight onto cmcDataFolder() by Shared, with no separator added between them.
constexpr const char* fontFile = "RadioGlyphs.txt";

std::string_view trimmed(std::string_view line)
{
    // Only trailing carriage returns, spaces and tabs are removed, so files with CRLF endings
    // parse the same. Leading blanks stay, so an indented row no longer has exactly six characters
    // and is reported as an error.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    return line;
}
} // namespace

const cuiRadioFont& cuiRadioFont::Shared()
{
    // A function-local static is initialised once, even when several threads call at the same
    // time, so the file is read at most once per run. A failed load stops the program instead of
    // leaving an empty font behind.
    static const cuiRadioFont font = [] {
        cuiRadioFont f;
        std::string error;
        if (!f.Load(cmcDataFolder() + fontFile, error))
            cmcFatalStop("Radio font error.\n" + error);
        return f;
    }();
    return font;
}

bool cuiRadioFont::Load(const std::string& path, std::string& error)
{
    // Binary mode keeps any '\r' bytes in the text; trimmed strips them later, one line at a time.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Cannot read '" + path + "'.";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), error);
}

// A glyph starts with a line "= <code>" (decimal, or hexadecimal with 0x), followed by its
// rows, each exactly GlyphWidth characters of '.' and '#'; every glyph has the same number
// of rows. Empty lines and other lines beginning with "#" are comments.
bool cuiRadioFont::Parse(std::string_view text, std::string& error)
{
    // Resetting first means a second Parse starts from an empty font. A parse that fails keeps
    // whatever glyphs it had stored before the error.
    glyphs_ = {};
    rows_ = 0;
    int code = -1;
    std::vector<std::uint8_t> rows;
    int lineNumber = 0;
    // Closes the glyph being read, if there is one. The first glyph to close fixes rows_, and
    // every later glyph must match it: after a 7-row glyph, a glyph with 8 rows fails.
    const auto finish = [&]() -> bool {
        if (code < 0)
            return true;
        if (rows.empty()) {
            error = "Glyph " + std::to_string(code) + " has no rows.";
            return false;
        }
        if (rows_ == 0)
            rows_ = static_cast<int>(rows.size());
        if (static_cast<int>(rows.size()) != rows_) {
            error = "Glyph " + std::to_string(code) + " has " + std::to_string(rows.size()) + " rows, not " +
                    std::to_string(rows_) + ".";
            return false;
        }
        // A code that appears twice keeps the glyph that comes later in the file.
        glyphs_[static_cast<std::size_t>(code)] = rows;
        rows.clear();
        code = -1;
        return true;
    };
    std::size_t at = 0;
    // The loop also runs when at equals the size, so a last line with no newline is still read;
    // the end == size test then stops the loop. A text that ends in '\n' yields one final empty
    // line, which is skipped as a comment.
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = trimmed(text.substr(at, end - at));
        at = end + 1;
        ++lineNumber;
        if (line.starts_with('=')) {
            if (!finish())
                return false;
            const std::string number(line.substr(1));
            char* stop = nullptr;
            // Base 0 reads "65" as decimal, "0x41" as hexadecimal and a leading 0 as octal; blanks
            // after '=' are skipped. Only codes 32 to 126 are accepted, so the table slots below
            // 32 and slot 127 stay empty.
            const long value = std::strtol(number.c_str(), &stop, 0);
            if (stop == number.c_str() || value < 32 || value > 126) {
                error = "Line " + std::to_string(lineNumber) + ": not a printable ASCII code.";
                return false;
            }
            code = static_cast<int>(value);
        } else if (code >= 0 && line.size() == GlyphWidth &&
                   line.find_first_not_of(".#") == std::string_view::npos) {
            // Row lines are tested before comment lines. Inside a glyph, "######" is therefore a
            // row even though it begins with '#'; before the first '=', the same line is a
            // comment. The first character ends up as bit 5: "#....#" becomes 0b100001, which is
            // 0x21.
            std::uint8_t bits = 0;
            for (char ch : line)
                bits = static_cast<std::uint8_t>((bits << 1) | (ch == '#' ? 1 : 0));
            rows.push_back(bits);
        } else if (!line.empty() && !line.starts_with('#')) {
            error = "Line " + std::to_string(lineNumber) + ": a glyph row is six characters of '.' and '#'.";
            return false;
        }
        if (end == text.size())
            break;
    }
    if (!finish())
        return false;
    if (rows_ == 0) {
        error = "The font holds no glyph.";
        return false;
    }
    return true;
}

const std::vector<std::uint8_t>& cuiRadioFont::Rows(int code) const
{
    // The static empty vector keeps the returned reference valid for every code. Codes outside 0
    // to 127, and codes the font lacks, both get this empty vector.
    static const std::vector<std::uint8_t> none;
    if (code < 0 || code >= static_cast<int>(glyphs_.size()))
        return none;
    return glyphs_[static_cast<std::size_t>(code)];
}

int cuiRadioFont::GlyphCount() const
{
    // Counts the codes that have at least one row; a code defined twice is counted once.
    return static_cast<int>(
        std::count_if(glyphs_.begin(), glyphs_.end(), [](const auto& g) { return !g.empty(); }));
}

double cuiRadioFont::Paint(QPainter& painter, const QRectF& area, std::string_view bytes,
                           const Layout& layout, const QColor& colour, const cmcEeprom* image,
                           int lcdFontSize) const
{
    const indGlyphGeometry geometry = indGlyphGeometry::Of(lcdFontSize);
    const int perLine = std::max(layout.perLine, 1);
    // A charCount larger than the text lets several texts share one dot size. For example, fitting
    // to 16 characters while drawing only 5.
    const int count = layout.charCount > 0 ? layout.charCount : static_cast<int>(bytes.size());
    if (count <= 0 || area.width() <= 0 || area.height() <= 0)
        return area.left();
    // Ceiling division, then clamped. For example, count 30 with perLine 12 and maxLines 2 gives 3
    // lines, clamped to 2; shown is then 24, so the last six bytes are not drawn.
    const int lines = std::clamp((count + perLine - 1) / perLine, 1, std::max(layout.maxLines, 1));
    const int across = std::min(count, perLine);
    // The dot is the largest square that fits both across and down. With a 120×16 area, 10
    // characters and a geometry height of 8, the width gives 120/60 = 2 and the height gives 16/8
    // = 2, so dot is 2.
    const double dot =
        std::min(area.width() / (GlyphWidth * across), area.height() / (geometry.height * lines));
    if (dot <= 0)
        return area.left();
    const double lineHeight = dot * geometry.height;
    const double top = area.top() + (area.height() - lineHeight * lines) / 2;
    // ASCII glyphs fill the rows between the margins; their dots are taller than wide.
    const int inkRows = geometry.height - geometry.top - geometry.bottom;
    // The font's rows are stretched over the ink rows. For example, 7 ink rows and a 5-row font
    // give dots 1.4 times as tall as they are wide.
    const double asciiDotHeight = rows_ > 0 ? dot * inkRows / rows_ : dot;
    // Dots leave a hairline gap once they are large enough to show it, like a display's.
    const double gap = dot >= 3 ? std::max(1.0, dot / 6) : 0;

    const bool antialias = painter.testRenderHint(QPainter::Antialiasing);
    // Antialiasing is off while drawing, so rectangles at fractional positions keep hard edges.
    // The caller's setting is put back at the end.
    painter.setRenderHint(QPainter::Antialiasing, false);
    double right = area.left();
    const int shown = std::min(static_cast<int>(bytes.size()), perLine * lines);
    for (int i = 0; i < shown; ++i) {
        const int code = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
        const double x0 = area.left() + (i % perLine) * GlyphWidth * dot;
        const double y0 = top + (i / perLine) * lineHeight;
        // Spaces skip their drawing but still move right, so trailing spaces widen the returned x.
        right = std::max(right, x0 + GlyphWidth * dot);
        if (code == ' ')
            continue;
        // The code < 128 test keeps the index inside the 128-slot table. User codes 16 to 31 have
        // empty slots there, so they fall through to the next branch.
        if (code < 128 && !glyphs_[static_cast<std::size_t>(code)].empty()) {
            const std::vector<std::uint8_t>& rows = glyphs_[static_cast<std::size_t>(code)];
            const double yInk = y0 + geometry.top * dot;
            for (int y = 0; y < rows_; ++y) {
                for (int x = 0; x < GlyphWidth; ++x) {
                    // 0x20 >> x tests bit 5 for the leftmost dot (x = 0) down to bit 0 for x = 5.
                    if ((rows[static_cast<std::size_t>(y)] & (0x20 >> x)) != 0)
                        painter.fillRect(
                            QRectF(x0 + x * dot, yInk + y * asciiDotHeight, dot - gap, asciiDotHeight - gap),
                            colour);
                }
            }
        } else if (image != nullptr && code >= FirstUserCode && code < FirstUserCode + UserCodes) {
            // The user character record is taken at index code − 16. Its stored dots become a
            // row-major text of '0' and '1', geometry.width × geometry.height long, drawn from y0
            // over the whole cell with square dots.
            datCh record(*image);
            record.decode(datKindUserChar, code - FirstUserCode);
            const std::string stored = record.Text(datField::UcDots);
            const std::vector<std::uint8_t> dotBytes(stored.begin(), stored.end());
            const std::string dots = cmcDotsText(dotBytes, geometry.width, geometry.height);
            for (int y = 0; y < geometry.height; ++y) {
                for (int x = 0; x < geometry.width; ++x) {
                    if (dots[static_cast<std::size_t>(x + y * geometry.width)] == '1')
                        painter.fillRect(QRectF(x0 + x * dot, y0 + y * dot, dot - gap, dot - gap), colour);
                }
            }
        } else {
            // A code the font does not hold: an outlined box in the ink area.
            const QRectF box(x0 + 0.5 * dot, y0 + geometry.top * dot, 4 * dot, inkRows * dot);
            // Top, bottom, left and right bars, each one dot thick.
            painter.fillRect(QRectF(box.left(), box.top(), box.width(), dot), colour);
            painter.fillRect(QRectF(box.left(), box.bottom() - dot, box.width(), dot), colour);
            painter.fillRect(QRectF(box.left(), box.top(), dot, box.height()), colour);
            painter.fillRect(QRectF(box.right() - dot, box.top(), dot, box.height()), colour);
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, antialias);
    // The rightmost glyph edge. When no byte is drawn, this is area.left().
    return right;
}
