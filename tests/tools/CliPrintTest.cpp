// torvane-cli print run as a program: the PDF file it writes is read back with the poppler
// tools (skipped without them) and compared with what the printing engine counts and titles
// in this process for the same list, as the preview would.
#include "base/cmcGTex.h"
#include "base/cmcText.h"
#include "cli/CliCellHost.h"
#include "cli/CliPrintList.h"
#include "cli/CliScreen.h"
#include "platform/cmcQtPrinter.h"
#include "support/ShippedTexts.h"
#include "tools/CliToolTest.h"
#include "ui/cuiImageList.h"
#include "ui/cuiPrintPage.h"
#include "ui/cuiPrintState.h"
#include "ui/cuiPrinter.h"
#include "ui/cuiSheet.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>

namespace {
namespace fs = std::filesystem;

constexpr char commonPage[] = "[St_Common]GI_Sheet_Common";
constexpr char repeatersPage[] = "GI_Sheet_Rpt";

bool havePoppler()
{
    return std::system("command -v pdfinfo >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") == 0;
}

std::string commandOutput(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        out += buffer.data();
    ::pclose(pipe);
    return out;
}

// A field of pdfinfo's answer ("Pages", "Title"), blanks trimmed.
std::string pdfInfo(const std::string& pdf, const std::string& field)
{
    for (const std::string& line : CliLinesOf(commandOutput("pdfinfo '" + pdf + "' 2>/dev/null")))
        if (line.starts_with(field + ":"))
            return TrimBlanks(line.substr(field.size() + 1));
    return {};
}

// The text of the pages, one entry a page; the typesetter's ligatures spelt out.
std::vector<std::string> pdfPageTexts(const std::string& pdf)
{
    std::string text = commandOutput("pdftotext -enc UTF-8 '" + pdf + "' - 2>/dev/null");
    for (const auto& [ligature, letters] :
         {std::pair{"\xEF\xAC\x80", "ff"}, std::pair{"\xEF\xAC\x81", "fi"}, std::pair{"\xEF\xAC\x82", "fl"},
          std::pair{"\xEF\xAC\x83", "ffi"}, std::pair{"\xEF\xAC\x84", "ffl"}}) {
        for (std::size_t at = text.find(ligature); at != std::string::npos; at = text.find(ligature, at))
            text.replace(at, std::string(ligature).size(), letters);
    }
    std::vector<std::string> pages{{}};
    for (char ch : text) {
        if (ch == '\f')
            pages.emplace_back();
        else
            pages.back() += ch;
    }
    if (pages.back().empty())
        pages.pop_back();
    return pages;
}

std::string firstLine(const std::string& text)
{
    const std::size_t start = text.find_first_not_of("\n ");
    return start == std::string::npos ? std::string() : text.substr(start, text.find('\n', start) - start);
}

class CliPrintTest : public CliToolTest {
protected:
    // What the preview would show for a list on a PDF printer like the tool's: the title of
    // each page (a sheet's title once per page it prints) in print order. With no sheets
    // named, the list is the print-all list; the printing flag is on as in a print-all run.
    std::vector<std::string> previewPageTitles(const std::string& file, std::vector<std::string> sheets,
                                               int fontSize) const
    {
        const auto opened = open(file);
        cmcGTex& overlay = opened->texts.Main();
        const CliScreen screen;
        CliCellHost host(opened->document);
        CliPrintList::List list;
        if (sheets.empty())
            list = CliPrintList::All(host, overlay);
        else
            list.references = std::move(sheets);
        cuiPrintState::SetPrinting(list.multiTables);
        const cuiImageList images;
        std::int32_t size = fontSize;
        cuiPrinter engine(nullptr, host, overlay, nullptr, images, size);
        cmcQtPrinter pdf(path("counted.pdf")); // measured on, never written
        const QRect margins = cuiPrintPage::MarginBox(overlay.GetText("GI_Sys_Printer_Margins"),
                                                      pdf.DotsPerInch(), pdf.PageSize());
        std::vector<std::string> titles;
        for (const std::string& reference : list.references) {
            const int pages = engine.PrintSheet(pdf, reference, margins, cuiPrinter::Pass::Count);
            if (pages == 0)
                continue;
            QWidget hostWindow;
            const std::unique_ptr<cuiSheet> sheet =
                engine.MakeSheet(hostWindow, reference, pdf.Device(), nullptr,
                                 cuiPrintPage::FontHeight(fontSize, pdf.DotsPerInch()));
            titles.insert(titles.end(), static_cast<std::size_t>(pages), sheet->GetTitle());
        }
        cuiPrintState::SetPrinting(false);
        return titles;
    }

    // The label and the drawn value of a setting on a page, as the sheet command reads them.
    std::pair<std::string, std::string> labelAndValue(const std::string& file, const std::string& page,
                                                      const std::string& logicName) const
    {
        const CliRun sheet = cli("sheet '" + file + "' '" + page + "' --logic");
        for (const std::string& line : CliLinesOf(sheet.out)) {
            const std::vector<std::string> fields = CliFieldsOf(line);
            if (fields.size() == 2 && fields[1].starts_with(logicName + "="))
                return {fields[0], TrimBlanks(fields[1].substr(logicName.size() + 1))};
        }
        return {};
    }
};

TEST_F(CliPrintTest, PrintAllHasThePreviewsPagesWithTheirFramesLabelsAndValues)
{
    if (!havePoppler())
        GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    const std::string file = newFile("shop.icf");
    ShippedTexts texts;
    const std::string revision = texts.Main().GetText("GI_Sys_AppTitleRev");
    const std::string maker = texts.Main().GetText("GI_Sys_Maker");
    const auto [timerLabel, timerValue] = labelAndValue(file, commonPage, "CL_Comm_Tot_Timer");
    ASSERT_FALSE(timerLabel.empty());
    ASSERT_FALSE(timerValue.empty());
    const std::vector<std::string> commonTitles = previewPageTitles(file, {commonPage}, 10);
    ASSERT_FALSE(commonTitles.empty());

    for (const int fontSize : {10, 8, 12}) {
        SCOPED_TRACE(fontSize);
        const std::string pdf = path("all-" + std::to_string(fontSize) + ".pdf");
        const std::string sizeOption = fontSize == 10 ? "" : " --font-size " + std::to_string(fontSize);
        const CliRun run = cli("print '" + file + "' -o '" + pdf + "' --all" + sizeOption);
        ASSERT_EQ(run.exitCode, 0) << run.err;

        const std::vector<std::string> titles = previewPageTitles(file, {}, fontSize);
        ASSERT_GT(titles.size(), 20u);
        EXPECT_EQ(pdfInfo(pdf, "Pages"), std::to_string(titles.size()));
        // Named as the main window names its document: the clone file's name.
        EXPECT_EQ(pdfInfo(pdf, "Title"), "shop.icf");

        // Every page carries its sheet's title first, the program's name and the maker.
        const std::vector<std::string> pages = pdfPageTexts(pdf);
        ASSERT_EQ(pages.size(), titles.size());
        for (std::size_t page = 0; page < pages.size(); ++page) {
            EXPECT_EQ(firstLine(pages[page]), titles[page]) << "page " << page + 1;
            EXPECT_NE(pages[page].find(revision), std::string::npos) << "page " << page + 1;
            EXPECT_NE(pages[page].find(maker), std::string::npos) << "page " << page + 1;
        }
        // The common settings page shows its labels with their values.
        std::string common;
        for (std::size_t page = 0; page < pages.size(); ++page)
            if (titles[page] == commonTitles.front())
                common += pages[page];
        ASSERT_FALSE(common.empty());
        EXPECT_NE(common.find(timerLabel), std::string::npos) << common;
        EXPECT_NE(common.find(timerValue), std::string::npos) << common;
    }
    // A larger font needs more pages.
    EXPECT_LT(std::atoi(pdfInfo(path("all-8.pdf"), "Pages").c_str()),
              std::atoi(pdfInfo(path("all-12.pdf"), "Pages").c_str()));
}

TEST_F(CliPrintTest, NamedSheetsPrintAloneInTheOrderGiven)
{
    if (!havePoppler())
        GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    const std::string file = newFile("shop.icf");
    const struct {
        std::vector<std::string> sheets;
    } cases[] = {{{commonPage}}, {{repeatersPage, commonPage}}, {{commonPage, repeatersPage, commonPage}}};
    for (const auto& c : cases) {
        std::string options;
        for (const std::string& sheet : c.sheets)
            options += " --sheet '" + sheet + "'";
        SCOPED_TRACE(options);
        const std::string pdf = path("named.pdf");
        const CliRun run = cli("print '" + file + "' -o '" + pdf + "'" + options);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(run.err.empty()) << run.err;

        const std::vector<std::string> titles = previewPageTitles(file, c.sheets, 10);
        const std::vector<std::string> pages = pdfPageTexts(pdf);
        ASSERT_EQ(pages.size(), titles.size());
        for (std::size_t page = 0; page < pages.size(); ++page)
            EXPECT_EQ(firstLine(pages[page]), titles[page]) << "page " << page + 1;
    }
}

TEST_F(CliPrintTest, RefusalsWriteNoFile)
{
    const std::string file = newFile("shop.icf");
    const std::string pdf = path("out.pdf");
    const std::string to = "print '" + file + "' -o '" + pdf + "'";
    const struct {
        std::string arguments;
        int exitCode;
        std::string message; // a part of the one-line message; "" when not looked at
    } cases[] = {
        {to + " --sheet '[St_Common]GI_Sheet_NoSuchPage'", 3, "[St_Common]GI_Sheet_NoSuchPage"},
        {to + " --sheet '" + commonPage + "' --sheet GI_Sheet_NoSuchPage", 3, "GI_Sheet_NoSuchPage"},
        // A new file has no channels: its bank prints no page.
        {to + " --sheet '[St_ChBank]GI_Sheet_Mch_Conv_Lmr_VADOR_Rep,Bank 0'", 3, "nothing to print"},
        {to + " --all --font-size 7", 64, "print FILE"},
        {to + " --all --font-size 13", 64, "print FILE"},
        {to + " --all --font-size ten", 64, "print FILE"},
        {to + " --all --font-size 10.5", 64, "print FILE"},
        {to + " --all --font-size", 64, "print FILE"},
        {to, 64, "print FILE"},
        {to + " --all --sheet '" + commonPage + "'", 64, "print FILE"},
        {"print '" + file + "' --all", 64, "print FILE"},
        {to + " --all --frobnicate", 64, "print FILE"},
        {"print '" + path("missing.icf") + "' -o '" + pdf + "' --all", 1, ""},
        {"print '" + file + "' -o '" + path("no-such-folder/out.pdf") + "' --all", 5,
         "no-such-folder/out.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliRun run = cli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
        if (!c.message.empty()) {
            const std::vector<std::string> lines = CliLinesOf(run.err);
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
            if (c.exitCode == 3) {
                EXPECT_EQ(lines.size(), 1u) << run.err;
            }
        }
        EXPECT_FALSE(fs::exists(pdf));
    }
    EXPECT_FALSE(fs::exists(path("no-such-folder")));
}

TEST_F(CliPrintTest, ATargetThatCannotBeReplacedGives5AndStaysAsItWas)
{
    // The tool writes beside the target first: a target that is a folder cannot be replaced.
    const std::string file = newFile("shop.icf");
    const std::string target = path("taken.pdf");
    fs::create_directories(fs::path(target) / "inside");
    const CliRun run = cli("print '" + file + "' -o '" + target + "' --sheet '" + commonPage + "'");
    EXPECT_EQ(run.exitCode, 5) << run.err;
    EXPECT_TRUE(fs::is_directory(fs::path(target) / "inside"));
    EXPECT_FALSE(fs::exists(target + ".part"));
}

} // namespace
