// The spreadsheet lists: a list of a clone file written as a CSV file (export) and a CSV
// file taken as the list of a clone file (import), as the program's File menu does
// (iuiListCsv). LIST is channels, ids, talkgroups or repeaters. An import saves the clone
// file only when every line of the CSV file was taken; a refused line is named on standard
// error with its line number and reason (exit 3). A CSV file that cannot be read exits 1,
// one that cannot be written 2, as the clone files do.
#include "base/cmcCsv.h"
#include "base/cmcDurableFile.h"
#include "base/cmcText.h"
#include "cli/CliCommands.h"
#include "cli/CliScreen.h"
#include "cli/CliSession.h"
#include "cli/CliText.h"
#include "ui/iuiListCsv.h"

#include <array>
#include <cstdio>

namespace {

void complain(const std::string& text)
{
    std::fprintf(stderr, "torvane-cli: %s\n", text.c_str());
}

const iuiListCsv::List* listNamed(const std::string& word)
{
    const iuiListCsv::List* list = iuiListCsv::Find(word);
    if (list == nullptr) {
        std::string words;
        for (const iuiListCsv::List& each : iuiListCsv::Lists())
            words += (words.empty() ? "" : ", ") + std::string(each.word);
        complain(Format("no list '%s' (lists: %s)", word.c_str(), words.c_str()));
    }
    return list;
}

int exportList(CliSession& session, const std::vector<std::string>& arguments)
{
    const iuiListCsv::List* list = listNamed(arguments[1]);
    if (list == nullptr)
        return cliUsage;
    if (const cmcIcfResult opened = session.Document().Open(arguments[0]); opened != cmcIcfResult::Ok)
        return static_cast<int>(opened);
    const CliScreen screen;
    const std::string csv = iuiListCsv::Export(session.Document(), *list);
    if (cmcSaveFileDurably(arguments[2], csv) != cmcDurableStep::None) {
        complain(Format("cannot write '%s'", arguments[2].c_str()));
        return static_cast<int>(cmcIcfResult::FileAccess);
    }
    return cliOk;
}

int importList(CliSession& session, const std::vector<std::string>& arguments)
{
    const iuiListCsv::List* list = listNamed(arguments[1]);
    if (list == nullptr)
        return cliUsage;
    const std::optional<std::string> csv = cmcReadCsvFile(arguments[2]);
    if (!csv) {
        complain(Format("cannot read '%s'", arguments[2].c_str()));
        return static_cast<int>(cmcIcfResult::FileOpen);
    }
    if (const cmcIcfResult opened = session.Document().Open(arguments[0]); opened != cmcIcfResult::Ok)
        return static_cast<int>(opened);
    const CliScreen screen;
    if (const std::optional<iuiListCsv::Refusal> refused =
            iuiListCsv::Import(session.Document(), *list, *csv)) {
        complain(Format("%s:%d: ", arguments[2].c_str(), refused->line) + CliEscapeText(refused->reason));
        return cliRefused;
    }
    return static_cast<int>(session.Document().Save(arguments[0]));
}

constexpr std::array kCommands{
    CliCommand{"export", "FILE LIST CSV", 3, 3, exportList},
    CliCommand{"import", "FILE LIST CSV", 3, 3, importList},
};

} // namespace

std::span<const CliCommand> CliListCommands()
{
    return kCommands;
}
