#pragma once
// The lists a radio shop keeps in a spreadsheet: the memory channels, the individual IDs, the
// talk groups and the repeaters, as comma-separated values (cmcCsv). A list's file is its page
// as the program shows it: a heading line with the column headings of the page, then one line
// per entry with the texts its cells draw. Columns of no width are not shown and not written.
//
// An import goes through the page's own cells on a scratch copy of the document, as a user
// would type or choose each value (indCellDesk): entries beyond the file's lines are deleted
// as the page's Delete does, lines beyond the list's entries are added on its blank row. Only
// when every line was taken does the document get the scratch copy's image; otherwise it
// stays as it was and the answer names the line and the reason. Columns are found by their
// headings; the entry number (the first column) is written but not read, every other column
// of the page must be present.
//
// Sheets are widgets: the caller has made the application object.
#include <optional>
#include <span>
#include <string>
#include <string_view>

class indDocument;

class iuiListCsv {
public:
    struct List {
        const char* word;       // its name on torvane-cli's command line
        const char* captionKey; // the overlay text naming it
        int kind;               // the record kind of its entries
    };

    struct Refusal {
        int line = 0; // of the file, from 1
        std::string reason;
    };

    // The four lists, in the order of the menus.
    [[nodiscard]] static std::span<const List> Lists();
    [[nodiscard]] static const List* Find(std::string_view word);
    // The sheet reference of the list's page.
    [[nodiscard]] static std::string PageOf(const List& list);

    // The list's file: UTF-8 with a byte-order mark, lines ended by CRLF.
    [[nodiscard]] static std::string Export(indDocument& document, const List& list);
    // Replaces the list with the file's lines, or changes nothing and answers why.
    [[nodiscard]] static std::optional<Refusal> Import(indDocument& document, const List& list,
                                                       std::string_view csv);
};
