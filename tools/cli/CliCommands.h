#pragma once
// The commands of torvane-cli: one row each, looked up by name.
#include <span>
#include <string>
#include <vector>

class CliSession;

struct CliCommand {
    const char* name;
    const char* usage; // the arguments, for the usage text
    int minArguments;
    int maxArguments; // -1: no limit
    int (*run)(CliSession& session, const std::vector<std::string>& arguments);
};

// The document commands (check, info, new, roundtrip).
std::span<const CliCommand> CliFileCommands();
// The cell commands (get, set, settings).
std::span<const CliCommand> CliCellCommands();
// The screen's commands (tree, sheet).
std::span<const CliCommand> CliSheetCommands();
// The compare command (diff).
std::span<const CliCommand> CliDiffCommands();
// The printing command (print).
std::span<const CliCommand> CliPrintCommands();
// The spreadsheet list commands (export, import).
std::span<const CliCommand> CliListCommands();
// The radio commands (radio info, read, write).
std::span<const CliCommand> CliRadioCommands();
// The batch command: many commands in one process.
std::span<const CliCommand> CliBatchCommands();

// Runs one command line (the command's name first) as torvane-cli would, on a session of
// its own; its exit code. Anything unknown or a wrong argument count prints the usage (64).
int CliRunCommand(const std::vector<std::string>& words);
