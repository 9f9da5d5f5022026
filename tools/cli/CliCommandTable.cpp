/*
 * Dispatches one torvane-cli command line: the first word is looked up by name across the command
 * tables, the remaining words become the arguments, and the command runs on a fresh session. The
 * tables are searched and listed in one fixed order, so a name shared by two rows resolves to the
 * earlier one, and the usage text follows that same order.
 */
#include "cli/CliCommands.h"

#include "cli/CliSession.h"

#include <cstdio>
#include <cstring>

namespace {
std::vector<std::span<const CliCommand>> commandTables()
{
    return {CliFileCommands(),  CliCellCommands(),  CliSheetCommands(), CliDiffCommands(), CliListCommands(),
            CliPrintCommands(), CliRadioCommands(), CliBatchCommands()};
}

const CliCommand* findCommand(const std::string& name)
{
    for (std::span<const CliCommand> table : commandTables())
        for (const CliCommand& command : table)
            if (name == command.name)
                return &command;
    return nullptr;
}

int usage()
{
    std::fprintf(stderr, "usage:\n");
    for (std::span<const CliCommand> table : commandTables())
        for (const CliCommand& command : table)
            std::fprintf(stderr, "  torvane-cli %s %s\n", command.name, command.usage);
    return cliUsage;
}
} // namespace

int CliRunCommand(const std::vector<std::string>& words)
{
    const CliCommand* command = words.empty() ? nullptr : findCommand(words.front());
    if (!command)
        return usage();
    const std::vector<std::string> arguments(words.begin() + 1, words.end());
    const int count = static_cast<int>(arguments.size());
    // A maxArguments of -1 lifts the upper bound: print's row of 3 and -1 accepts any count from 3
    // up.
    if (count < command->minArguments || (command->maxArguments >= 0 && count > command->maxArguments))
        return usage();

    // Every command starts from the program's state at start: the overlays and the default
    // image of the initial clone file.
    CliSession session(CliSession::FindDataFolder());
    // A failed start exits with its clone-file result code, and the command never runs.
    if (const cmcIcfResult result = session.Start(); result != cmcIcfResult::Ok)
        return static_cast<int>(result);
    return command->run(session, arguments);
}
