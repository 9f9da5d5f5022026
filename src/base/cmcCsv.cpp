/*
 * Parses CSV text in two passes. The whole text, after any byte-order mark is dropped, is first
 * checked as UTF-8. A Reader then walks it record by record and field by field, counting lines so
 * that every record and fault carries a line number. Parsing stops at the first fault and keeps
 * the records read before it. cmcCsvLine goes the other way and quotes only the fields that need
 * it. cmcReadCsvFile returns a file's bytes unchanged for cmcReadCsv.
 */
#include "base/cmcCsv.h"

#include <fstream>
#include <sstream>

namespace {

// The length of the UTF-8 sequence at text[i], 0 when none begins there (NUL included).
std::size_t utf8Length(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char first = byte(i);
    if (first == 0)
        return 0;
    if (first < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned lowest = 0;
    if ((first & 0xE0) == 0xC0) {
        length = 2;
        lowest = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3;
        lowest = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused.
    if (i + length > text.size())
        return 0;
    // The mask keeps the lead byte's payload bits: 0x1F for 2 bytes, 0x0F for 3, 0x07 for 4. For
    // C3 A9: 0x03 << 6 | 0x29 = 0xE9, which is at least 0x80, so the answer is 2. For C0 80 the
    // code 0 is below 0x80, an overlong form, so the answer is 0.
    unsigned code = first & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3Fu);
    }
    // Overlong forms, surrogates and code points past Unicode are not UTF-8.
    if (code < lowest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return length;
}

bool isUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8Length(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// The line break at text[i] (CRLF, LF or CR): its length, 0 when there is none.
std::size_t lineBreakAt(std::string_view text, std::size_t i)
{
    // i must be below text.size(). A CR followed by LF counts as one break of length 2.
    if (text[i] == '\n')
        return 1;
    if (text[i] == '\r')
        return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    return 0;
}

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    cmcCsvTable Read()
    {
        if (text_.starts_with(cmcUtf8Bom))
            text_.remove_prefix(cmcUtf8Bom.size());
        if (!isUtf8(text_)) {
            table_.fault = cmcCsvFault::NotUtf8;
            // The fault line is found with a separate scan, because the records are never parsed
            // when the check fails.
            table_.faultLine = firstBadLine();
            return table_;
        }
        while (pos_ < text_.size() && table_.fault == cmcCsvFault::None)
            readRecord();
        return table_;
    }

private:
    void readRecord()
    {
        cmcCsvRecord record;
        // The record keeps the line where it begins, even when a quoted field carries line_
        // forward.
        record.line = line_;
        if (const std::size_t end = lineBreakAt(text_, pos_); end != 0) {
            pos_ += end; // a line without any character
            ++line_;
            return;
        }
        for (;;) {
            std::string field;
            if (!readField(field))
                return;
            record.fields.push_back(std::move(field));
            // A comma at the very end leaves one more, empty field: the next round reads it.
            if (pos_ >= text_.size())
                break;
            if (text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            // readField stops only at a comma, a line break or the end, so here a line break is
            // consumed.
            pos_ += lineBreakAt(text_, pos_);
            ++line_;
            break;
        }
        table_.records.push_back(std::move(record));
    }

    // One field up to (not over) the comma or line end that follows it.
    bool readField(std::string& field)
    {
        if (pos_ < text_.size() && text_[pos_] == '"')
            return readQuoted(field);
        // Blanks are kept as they are, so for a, b the second field is " b". A quote after them,
        // as in ' "x"', fails with QuoteInField.
        while (pos_ < text_.size() && text_[pos_] != ',' && lineBreakAt(text_, pos_) == 0) {
            if (text_[pos_] == '"')
                return fail(cmcCsvFault::QuoteInField, line_);
            field += text_[pos_++];
        }
        return true;
    }

    bool readQuoted(std::string& field)
    {
        // The start line is saved so that an unclosed quote is reported where its field began, not
        // at the end of the text.
        const int start = line_;
        ++pos_;
        for (;;) {
            if (pos_ >= text_.size())
                return fail(cmcCsvFault::UnclosedQuote, start);
            const char ch = text_[pos_];
            if (ch == '"') {
                // A doubled quote stands for one quote, so "a""b" reads as a"b.
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                    field += '"';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                break;
            }
            if (const std::size_t end = lineBreakAt(text_, pos_); end != 0) {
                field += '\n'; // a line break inside a field, whatever its form in the file
                pos_ += end;
                ++line_;
                continue;
            }
            field += ch;
            ++pos_;
        }
        // After the closing quote, only a comma, a line break or the end may follow; "ab"c fails
        // here.
        if (pos_ < text_.size() && text_[pos_] != ',' && lineBreakAt(text_, pos_) == 0)
            return fail(cmcCsvFault::TextAfterQuote, line_);
        return true;
    }

    bool fail(cmcCsvFault fault, int line)
    {
        table_.fault = fault;
        table_.faultLine = line;
        return false;
    }

    int firstBadLine() const
    {
        int line = 1;
        // Lines are counted with the same break rules as the parser, so a CRLF counts once.
        for (std::size_t i = 0; i < text_.size();) {
            const std::size_t length = utf8Length(text_, i);
            if (length == 0)
                return line;
            if (const std::size_t end = lineBreakAt(text_, i); end != 0) {
                ++line;
                i += end;
            } else {
                i += length;
            }
        }
        return line;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    cmcCsvTable table_;
};

bool needsQuotes(std::string_view field)
{
    // An empty field is written bare; the reader reads nothing between commas as an empty field.
    if (field.empty())
        return false;
    return field.find_first_of(",\"\r\n") != std::string_view::npos || field.front() == ' ' ||
           field.back() == ' ';
}

} // namespace

cmcCsvTable cmcReadCsv(std::string_view text)
{
    return Reader(text).Read();
}

std::string cmcCsvLine(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        const std::string& field = fields[i];
        if (!needsQuotes(field)) {
            line += field;
            continue;
        }
        line += '"';
        // Each quote is doubled: a"b is written as "a""b". A line break is copied as it is, and
        // the reader turns it into \n.
        for (char ch : field) {
            if (ch == '"')
                line += '"';
            line += ch;
        }
        line += '"';
    }
    line += "\r\n";
    return line;
}

std::optional<std::string> cmcReadCsvFile(const std::string& path)
{
    // The file is opened in binary mode, so CRLF reaches the parser unchanged. No BOM or UTF-8
    // check happens here; cmcReadCsv does both.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in)
        text << in.rdbuf();
    if (!in || in.bad())
        return std::nullopt;
    return text.str();
}
