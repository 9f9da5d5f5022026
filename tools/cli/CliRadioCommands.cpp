// torvane-cli radio: the program's clone sequences without windows.
//   radio info  (--tcp HOST:PORT | --serial DEVICE) [--password TEXT] [--low-speed]
//   radio read  ... -o FILE    reads the radio and saves the result as the program would
//   radio write FILE ... [--yes] [--verify] opens FILE with the program's checks and writes
//                               it; --verify reads the radio back and compares what was written
//   radio info|read|write ... --log FILE   writes every frame of the exchange to FILE
//   radio adjust ...            the adjustment exchanges (CliRadioAdjust.cpp)
// The same clone manager, driver and preparation as the program run on the real links
// under a Qt event loop. Messages go to standard error; a confirmation is answered OK only
// with --yes; the clone password comes from --password. While standard error is a terminal
// a progress bar shows the bytes moved. Exit code: 0, the clone result code, the clone
// file code of a file that cannot be opened or saved, 3 for a cancelled or refused
// command, 64 for a usage error.
#include "base/cmcGTex.h"
#include "base/cmcTextTables.h"
#include "cli/CliCommands.h"
#include "cli/CliRadioLink.h"
#include "link/indCloneMan.h"
#include "link/indCloneSequences.h"
#include "platform/cmcFrameLogFile.h"
#include "platform/cmcQtTimers.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <array>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

struct RadioOptions {
    std::string command; // info, read, write
    std::string file;    // write: the clone file; read: the output
    std::optional<std::string> password;
    std::string tcp;
    std::string serial;
    bool lowSpeed = false;
    bool yes = false;
    bool verify = false;
    std::string log; // the exchange log; empty: none
};

std::optional<RadioOptions> parse(const std::vector<std::string>& arguments)
{
    RadioOptions o;
    o.command = arguments[0];
    if (o.command != "info" && o.command != "read" && o.command != "write") {
        CliComplain("radio: the command is info, read or write, not '" + o.command + "'.");
        return std::nullopt;
    }
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if ((a == "--tcp" || a == "--serial" || a == "--password" || a == "-o" || a == "--log") && !hasValue) {
            CliComplain("radio: " + a + " needs a value.");
            return std::nullopt;
        }
        if (a == "--tcp")
            o.tcp = arguments[++i];
        else if (a == "--serial")
            o.serial = arguments[++i];
        else if (a == "--password")
            o.password = arguments[++i];
        else if (a == "-o" && o.command == "read")
            o.file = arguments[++i];
        else if (a == "--low-speed")
            o.lowSpeed = true;
        else if (a == "--yes")
            o.yes = true;
        else if (a == "--verify" && o.command == "write")
            o.verify = true;
        else if (a == "--log")
            o.log = arguments[++i];
        else if (o.command == "write" && o.file.empty() && !a.empty() && a.front() != '-')
            o.file = a;
        else {
            CliComplain("radio: unknown argument '" + a + "'.");
            return std::nullopt;
        }
    }
    if (o.tcp.empty() == o.serial.empty()) {
        CliComplain("radio: give either --tcp HOST:PORT or --serial DEVICE.");
        return std::nullopt;
    }
    if (o.command != "info" && o.file.empty()) {
        CliComplain(o.command == "read" ? "radio read: give the output file with -o FILE."
                                     : "radio write: give the clone file to write.");
        return std::nullopt;
    }
    if (o.password && (o.password->empty() || o.password->size() > indCloneMan::MaxPasswordLength)) {
        CliComplain("radio: the clone password has 1 to 16 characters.");
        return std::nullopt;
    }
    return o;
}

int radio(CliSession& session, const std::vector<std::string>& arguments)
{
    if (arguments[0] == "adjust")
        return CliRadioAdjust(session, arguments);
    const std::optional<RadioOptions> options = parse(arguments);
    if (!options)
        return cliUsage;
    const std::unique_ptr<QCoreApplication> application = CliEnsureApplication();

    std::optional<CliRadioLine> line = CliOpenRadioLine(options->tcp, options->serial, options->lowSpeed);
    if (!line)
        return cliUsage;

    indDocument& document = session.Document();
    if (options->command == "write")
        if (const cmcIcfResult opened = document.Open(options->file); opened != cmcIcfResult::Ok)
            return static_cast<int>(opened);

    cmcQtTimers timers;
    std::unique_ptr<cmcFrameLogFile> log;
    if (!options->log.empty()) {
        log = std::make_unique<cmcFrameLogFile>(options->log);
        if (!log->IsOpen()) {
            CliComplain("radio: the exchange log '" + options->log + "' cannot be written.");
            return cliUsage;
        }
    }
    CliResponder responder(options->yes);
    CliRadioHost host(session, options->password);
    host.SetVerify(options->verify);
    host.SetExchangeLog(log.get());
    indCloneMan manager(*line->links, host);
    manager.SetLinkSettings(line->settings);
    indCloneSequences sequences(manager, document, host);

    QEventLoop loop;
    std::optional<indCloneSequences::Outcome> outcome;
    const indCloneSequences::Done done = [&](const indCloneSequences::Outcome& o) {
        outcome = o;
        loop.quit();
    };
    bool started = false;
    if (options->command == "info")
        started = sequences.ShowCloneInfo(done);
    else if (options->command == "read")
        started = sequences.ReadRadio(done);
    else
        started = sequences.WriteRadio(done);
    if (!started)
        return cliRefused;
    if (!outcome)
        loop.exec();
    if (!outcome || outcome->cancelled)
        return cliRefused;
    if (outcome->code != 0)
        return outcome->code;
    if (options->command == "read") {
        const cmcIcfResult saved = document.Save(options->file);
        if (saved != cmcIcfResult::Ok)
            return static_cast<int>(saved);
        std::fprintf(stderr, "Saved to '%s'.\n", options->file.c_str());
    }
    return cliOk;
}

constexpr std::array kCommands{
    CliCommand{"radio",
               "info|read|write (--tcp HOST:PORT | --serial DEVICE) [--password TEXT] [--low-speed] [--yes]"
               " [--log FILE] (read: -o FILE; write: FILE [--verify]);"
               " adjust read|sweep ITEM|search ROW COLUMN|store ITEM VALUE|restore FILE (--tcp HOST:PORT |"
               " --serial DEVICE)",
               1, -1, radio},
};

} // namespace

std::span<const CliCommand> CliRadioCommands()
{
    return kCommands;
}
