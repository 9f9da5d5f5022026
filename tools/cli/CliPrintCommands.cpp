// The print command: sheets of a clone file printed into a PDF file by the program's printing
// engine, without preview or dialogs: the main window's print-all list (--all) or the sheets
// named (--sheet), at the print font size given, into one document titled with the file's
// name as the main window titles it.
#include "base/cmcGTex.h"
#include "base/cmcText.h"
#include "base/cmcTextTables.h"
#include "cli/CliCellHost.h"
#include "cli/CliCommands.h"
#include "cli/CliPrintList.h"
#include "cli/CliScreen.h"
#include "cli/CliSession.h"
#include "cli/CliText.h"
#include "platform/cmcQtPrinter.h"
#include "ui/cuiImageList.h"
#include "ui/cuiPrintPage.h"
#include "ui/cuiPrintState.h"
#include "ui/cuiPrinter.h"
#include "ui/cuiSheetRef.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace {
constexpr char printArguments[] = "FILE -o OUT.pdf (--all | --sheet REF...) [--font-size 8..12]";
constexpr int smallestFontSize = 8;
constexpr int largestFontSize = 12;
constexpr int defaultFontSize = 10;
constexpr int cliPdfNotWritten = 5;

void complain(const std::string& text)
{
    std::fprintf(stderr, "torvane-cli: %s\n", text.c_str());
}

struct Request {
    std::string file;
    std::string out;
    std::vector<std::string> sheets;
    bool all = false;
    int fontSize = defaultFontSize;
};

std::optional<int> parseFontSize(const std::string& text)
{
    return CliNumber(text, 2, smallestFontSize, largestFontSize);
}

// None on a usage error.
std::optional<Request> parse(const std::vector<std::string>& arguments)
{
    Request request;
    bool fileGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--all") {
            request.all = true;
        } else if (argument == "-o" && hasValue && request.out.empty()) {
            request.out = arguments[++i];
        } else if (argument == "--sheet" && hasValue) {
            request.sheets.push_back(arguments[++i]);
        } else if (argument == "--font-size" && hasValue) {
            const std::optional<int> points = parseFontSize(arguments[++i]);
            if (!points)
                return std::nullopt;
            request.fontSize = *points;
        } else if (!argument.starts_with("-") && !fileGiven) {
            request.file = argument;
            fileGiven = true;
        } else {
            return std::nullopt;
        }
    }
    // One of the two lists, never both: a script that names sheets gets those alone.
    if (!fileGiven || request.out.empty() || request.all == !request.sheets.empty())
        return std::nullopt;
    return request;
}

// The memory-channel sheets show their print-only blocks while a list with the multi-table
// sheets prints, as in the main window's print-all; the flag is cleared at every end.
class PrintingFlag {
public:
    explicit PrintingFlag(bool on) { cuiPrintState::SetPrinting(on); }
    ~PrintingFlag() { cuiPrintState::SetPrinting(false); }
    PrintingFlag(const PrintingFlag&) = delete;
    PrintingFlag& operator=(const PrintingFlag&) = delete;
};

int print(CliSession& session, const std::vector<std::string>& arguments)
{
    const std::optional<Request> request = parse(arguments);
    if (!request) {
        complain(std::string("print ") + printArguments);
        return cliUsage;
    }
    for (const std::string& reference : request->sheets) {
        if (!cuiPrintPage::PageExists(MainText(), cuiSheetRef::Parse(reference).name)) {
            complain(Format("the overlay has no page '%s'", reference.c_str()));
            return cliRefused;
        }
    }
    if (const cmcIcfResult opened = session.Document().Open(request->file); opened != cmcIcfResult::Ok)
        return static_cast<int>(opened);

    CliScreen screen;
    CliCellHost host(session.Document());
    CliPrintList::List list;
    if (request->all)
        list = CliPrintList::All(host, MainText());
    else
        list.references = request->sheets;
    const PrintingFlag flag(list.multiTables);

    const cuiImageList toolBarImages; // the preview's; no preview here
    std::int32_t fontSize = request->fontSize;
    cuiPrinter engine(nullptr, host, MainText(), nullptr, toolBarImages, fontSize);
    cmcQtPrinter pdf(request->out);
    const QRect margins = cuiPrintPage::MarginBox(MainText().GetText("GI_Sys_Printer_Margins"),
                                                  pdf.DotsPerInch(), pdf.PageSize());

    // The preview's count first: a list that prints nothing writes no file.
    int count = 0;
    std::vector<std::string> empty; // named pages that print no page
    for (const std::string& reference : list.references) {
        const int pages = engine.PrintSheet(pdf, reference, margins, cuiPrinter::Pass::Count);
        if (pages == 0 && !request->all)
            empty.push_back(reference);
        count += pages;
    }
    if (count == 0) {
        complain(Format("nothing to print from '%s'", request->file.c_str()));
        return cliRefused;
    }
    for (const std::string& reference : empty)
        complain(Format("the page '%s' has nothing to print", reference.c_str()));

    const std::string title = std::filesystem::path(request->file).filename().string();
    if (engine.PrintDocument(pdf, list.references, title) < 0) {
        complain(Format("the PDF file '%s' cannot be written", request->out.c_str()));
        return cliPdfNotWritten;
    }
    return cliOk;
}

constexpr std::array kCommands{
    CliCommand{"print", printArguments, 3, -1, print},
};
} // namespace

std::span<const CliCommand> CliPrintCommands()
{
    return kCommands;
}
