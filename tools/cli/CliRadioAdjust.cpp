// torvane-cli radio adjust: the adjustment exchanges of the program without its window.
//   radio adjust read                 prints the 16 items read on entering
//   radio adjust sweep ITEM           sweeps a filter item for its peak and stores the middle
//   radio adjust search ROW COLUMN    searches the power item of the table and stores it
//   radio adjust store ITEM VALUE     stores one value
//   radio adjust restore FILE         stores the values of an alignment backup
// The values read or stored are printed as "item N: VALUE", a sweep and a search followed
// by what they found.
// each with (--tcp HOST:PORT | --serial DEVICE) [--low-speed].
//
// Every command first asks the radio for its clone information (model check, serial
// number) and puts it into its adjustment state. Before anything is stored the values the
// radio holds (the 16 read items and the items the command changes) go into the day's
// alignment backup of its serial number in the user's data folder (XDG_DATA_HOME or
// ~/.local/share, then torvane/alignment). Exit code: 0, the clone result code of a failed
// exchange, 3 for a refused command, 64 for a usage error.
#include "cli/CliRadioLink.h"
#include "cli/CliText.h"

#include "link/imcAdjustFrames.h"
#include "link/imcAdjustItems.h"
#include "link/indAdjust.h"
#include "link/indAdjustBackup.h"
#include "link/indCloneMan.h"
#include "link/indCloneSequences.h"
#include "platform/cmcDataFolder.h"
#include "platform/cmcQtTimers.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>

namespace {

struct AdjustOptions {
    std::string command;
    std::vector<int> numbers; // ITEM; ROW COLUMN; ITEM VALUE
    std::string file;         // restore
    std::string tcp;
    std::string serial;
    bool lowSpeed = false;
};

std::optional<AdjustOptions> parse(const std::vector<std::string>& arguments)
{
    AdjustOptions o;
    if (arguments.size() < 2) {
        CliComplain("radio adjust: give read, sweep ITEM, search ROW COLUMN, store ITEM VALUE or restore FILE.");
        return std::nullopt;
    }
    o.command = arguments[1];
    // The operands, their ranges and what to say about a bad one.
    struct Operand {
        int low, high;
        const char* what;
    };
    std::vector<Operand> operands;
    if (o.command == "sweep")
        operands = {{imcAdjustFirstSweepItem, imcAdjustLastSweepItem, "the sweep item is 122 to 127"}};
    else if (o.command == "search")
        operands = {{0, imcAdjustSearchRows - 1, "the row is 0 to 2"},
                    {0, imcAdjustSearchColumns - 1, "the column is 0 to 6"}};
    else if (o.command == "store")
        operands = {{0, 0xFFFF, "the item is 0 to 65535"}, {0, 255, "the value is 0 to 255"}};
    else if (o.command != "read" && o.command != "restore") {
        CliComplain("radio adjust: the command is read, sweep, search, store or restore, not '" + o.command + "'.");
        return std::nullopt;
    }
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if ((a == "--tcp" || a == "--serial") && i + 1 >= arguments.size()) {
            CliComplain("radio: " + a + " needs a value.");
            return std::nullopt;
        }
        if (a == "--tcp") {
            o.tcp = arguments[++i];
        } else if (a == "--serial") {
            o.serial = arguments[++i];
        } else if (a == "--low-speed") {
            o.lowSpeed = true;
        } else if (o.numbers.size() < operands.size()) {
            const Operand& operand = operands[o.numbers.size()];
            const std::optional<int> n = CliNumber(a, 6, operand.low, operand.high);
            if (!n) {
                CliComplain("radio adjust " + o.command + ": '" + a + "': " + operand.what + ".");
                return std::nullopt;
            }
            o.numbers.push_back(*n);
        } else if (o.command == "restore" && o.file.empty() && !a.empty() && a.front() != '-') {
            o.file = a;
        } else {
            CliComplain("radio adjust: unknown argument '" + a + "'.");
            return std::nullopt;
        }
    }
    if (o.numbers.size() < operands.size() || (o.command == "restore" && o.file.empty())) {
        CliComplain("radio adjust " + o.command + ": operands missing.");
        return std::nullopt;
    }
    if (o.tcp.empty() == o.serial.empty()) {
        CliComplain("radio: give either --tcp HOST:PORT or --serial DEVICE.");
        return std::nullopt;
    }
    return o;
}

std::string today()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// One adjustment session with the radio: each step runs one exchange to its end.
class AdjustSession {
public:
    AdjustSession(CliSession& session, CliRadioLine& line)
        : host_(session, std::nullopt), manager_(*line.links, host_),
          sequences_(manager_, session.Document(), host_), adjust_(manager_, session.Document(), state_)
    {
        manager_.SetLinkSettings(line.settings);
    }

    // Runs start (which calls its argument when the exchange ended); the result code, or
    // -1 when nothing started.
    int Run(const std::function<bool(indAdjust::Done)>& start)
    {
        std::optional<int> code;
        QEventLoop loop;
        if (!start([&](int c) {
                code = c;
                loop.quit();
            }))
            return -1;
        if (!code)
            loop.exec();
        return *code;
    }

    int Information()
    {
        return Run([this](indAdjust::Done done) {
            return manager_.StartInfoExchange([done](dst_CDrv_Result& r) { done(static_cast<int>(r.code)); });
        });
    }

    int Enter()
    {
        state_.marker = indAdjustState::Entering;
        const int code =
            Run([this](indAdjust::Done done) { return adjust_.SetAdjustItem(imcSubEnter, 1, nullptr, false, done); });
        state_.marker = indAdjustState::Idle;
        return code;
    }

    // Reads the 16 items and the ones the command changes, and arms the backup of them.
    int PrepareBackup(const std::vector<int>& changed)
    {
        std::vector<int> items;
        for (const std::uint8_t item : imcAdjustReadItems())
            if (item != imcMeasureSweep && item != imcMeasureSearch) // those reads capture measurements
                items.push_back(item);
        for (const int item : changed)
            if (item < imcAdjustItemCount && std::find(items.begin(), items.end(), item) == items.end())
                items.push_back(item);
        const int code = Run([&](indAdjust::Done done) { return adjust_.ReadItems(items, done); });
        if (code != 0)
            return code;
        indAdjustBackup backup{manager_.Info().SerialNumber(), today(), {}};
        for (const int item : items)
            backup.items.emplace_back(item, state_.items[static_cast<std::size_t>(item)]);
        const std::string folder = cmcUserDataFolder() + "alignment";
        const std::string path = indAdjustBackupPath(folder, backup.serial, backup.date);
        adjust_.SetBeforeStore([backup, path] {
            const std::string error = indWriteAdjustBackup(path, backup);
            if (!error.empty()) {
                CliComplain("alignment backup: " + error + "; nothing is stored.");
                return false;
            }
            std::fprintf(stderr, "Alignment backup: %s\n", path.c_str());
            return true;
        });
        return 0;
    }

    indAdjust& Adjust() { return adjust_; }
    indAdjustState& State() { return state_; }
    [[nodiscard]] std::string RadioSerial() const { return manager_.Info().SerialNumber(); }

private:
    CliRadioHost host_;
    indCloneMan manager_;
    indCloneSequences sequences_; // the checks of the information answer
    indAdjustState state_;
    indAdjust adjust_;
};

// The exit code of an exchange's result: refused when nothing started.
int exitCode(int code)
{
    return code < 0 ? cliRefused : code;
}

} // namespace

int CliRadioAdjust(CliSession& session, const std::vector<std::string>& arguments)
{
    const std::optional<AdjustOptions> options = parse(arguments);
    if (!options)
        return cliUsage;
    std::optional<indAdjustBackup> restore;
    if (options->command == "restore") {
        std::string error;
        restore = indReadAdjustBackup(options->file, error);
        if (!restore) {
            CliComplain("radio adjust restore: " + error + ".");
            return cliUsage;
        }
    }
    const std::unique_ptr<QCoreApplication> application = CliEnsureApplication();
    std::optional<CliRadioLine> line = CliOpenRadioLine(options->tcp, options->serial, options->lowSpeed);
    if (!line)
        return cliUsage;
    cmcQtTimers timers;
    CliResponder responder(false);
    AdjustSession radio(session, *line);

    if (const int code = radio.Information(); code != 0)
        return exitCode(code);
    if (restore && restore->serial != radio.RadioSerial()) {
        CliComplain("radio adjust restore: the backup is of the radio '" + restore->serial + "', this radio is '" +
                    radio.RadioSerial() + "'; nothing is stored.");
        return cliRefused;
    }
    if (const int code = radio.Enter(); code != 0)
        return exitCode(code);

    const std::vector<int>& n = options->numbers;
    indAdjust& adjust = radio.Adjust();
    indAdjustState& state = radio.State();
    if (options->command == "read") {
        const int code = radio.Run([&](indAdjust::Done done) { return adjust.ReadAdjustItems(done); });
        if (code != 0)
            return exitCode(code);
        for (const std::uint8_t item : imcAdjustReadItems())
            std::printf("item %d: %d\n", item, state.items[item]);
        return cliOk;
    }

    std::vector<int> changed;
    if (options->command == "sweep" || options->command == "store")
        changed = {n[0]};
    else if (options->command == "search")
        changed = {imcAdjustSearchItem(n[0], n[1])};
    else
        for (const auto& entry : restore->items)
            changed.push_back(entry.first);
    if (const int code = radio.PrepareBackup(changed); code != 0)
        return exitCode(code);

    int code = 0;
    if (options->command == "sweep") {
        code = radio.Run([&](indAdjust::Done done) { return adjust.SweepAdjustItem(n[0], done); });
        if (code == 0)
            std::printf("item %d: %d (best %d, last good %d)\n", n[0], (state.sweep.best + state.sweep.lastGood) / 2,
                        state.sweep.best, state.sweep.lastGood);
    } else if (options->command == "search") {
        code = radio.Run([&](indAdjust::Done done) { return adjust.MatchAdjustItem(n[0], n[1], done); });
        if (code == 0)
            std::printf("item %d: %d (target %d within %d)\n", changed[0], state.searchResult, state.target,
                        state.tolerance);
    } else if (options->command == "store") {
        code = radio.Run([&](indAdjust::Done done) { return adjust.StoreAdjustItem(n[0], n[1], done); });
        if (code == 0)
            std::printf("item %d: %d\n", n[0], n[1]);
    } else {
        code = radio.Run([&](indAdjust::Done done) { return adjust.StoreAdjustItems(restore->items, done); });
        if (code == 0)
            for (const auto& [item, value] : restore->items)
                std::printf("item %d: %d\n", item, value);
    }
    return exitCode(code);
}
