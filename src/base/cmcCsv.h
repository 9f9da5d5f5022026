#pragma once
// Tables as comma-separated values, the way spreadsheet programs write them (RFC 4180):
// records end with CRLF, LF or CR; fields are separated by commas; a field in double quotes
// may hold commas, line breaks and doubled quotes. Text is UTF-8; a byte-order mark at the
// start is skipped; the last record may lack its line end; lines without any character are
// skipped. Every record carries the line of the file on which it begins, so that a caller
// can name the line of a value it refuses.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct cmcCsvRecord {
    int line = 0; // from 1
    std::vector<std::string> fields;
};

// Why a text is not a table.
enum class cmcCsvFault {
    None,
    NotUtf8,        // a byte sequence that is not UTF-8, or a NUL character
    QuoteInField,   // a double quote inside a field that does not begin with one
    TextAfterQuote, // something other than a comma or a line end after a closing quote
    UnclosedQuote,  // the text ends inside a quoted field
};

struct cmcCsvTable {
    std::vector<cmcCsvRecord> records;
    cmcCsvFault fault = cmcCsvFault::None;
    int faultLine = 0; // the line of the fault (an unclosed quote: where its field begins)
};

// The records of text; at a fault, the records before it and the fault.
[[nodiscard]] cmcCsvTable cmcReadCsv(std::string_view text);

// The whole content of a file, none when it cannot be read.
[[nodiscard]] std::optional<std::string> cmcReadCsvFile(const std::string& path);

// One record with its line end (CRLF); a field is quoted when it holds a comma, a double
// quote, a line break, or a blank at either end.
[[nodiscard]] std::string cmcCsvLine(const std::vector<std::string>& fields);

// The UTF-8 byte-order mark, written at the start of a file so that spreadsheet programs
// read its text as UTF-8.
inline constexpr std::string_view cmcUtf8Bom = "\xEF\xBB\xBF";
