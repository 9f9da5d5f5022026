// The batch command: torvane-cli commands, one per line, from a file or standard input,
// all run in this one process. A support script saves a program start per command, and a
// long run shows whether the program's memory stays level over many clone exchanges.
//   torvane-cli batch [FILE]      (no FILE or "-": standard input)
// A line is split into words at spaces and tabs; a word in double quotes may hold spaces,
// and in it \" and \\ stand for " and \. Empty lines and lines starting with # are skipped.
// After each command "exit N" (its exit code) is written to standard output and flushed,
// so a script driving the batch through a pipe knows when a command has ended. Every
// command runs, failed or not; the batch exits with the first failed command's code, 0
// when all succeeded, 64 for a line that cannot be split (nothing of it runs).
#include "cli/CliCommands.h"
#include "cli/CliScreen.h"
#include "cli/CliSession.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>

namespace {

// The words of one line; none when a quote is left open.
std::optional<std::vector<std::string>> splitWords(const std::string& line)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        std::string word;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            if (line[i] != '"') {
                word += line[i++];
                continue;
            }
            for (++i;; ++i) {
                if (i >= line.size())
                    return std::nullopt;
                if (line[i] == '"')
                    break;
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
                    ++i;
                word += line[i];
            }
            ++i;
        }
        words.push_back(std::move(word));
    }
    return words;
}

int runLines(std::istream& in)
{
    // One application object for all commands: the sheets' and the links' alike.
    const CliScreen screen;
    int firstFailure = cliOk;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#')
            continue;
        const std::optional<std::vector<std::string>> words = splitWords(line);
        int code = cliUsage;
        if (!words)
            std::fprintf(stderr, "batch: line %d: a quote is not closed.\n", number);
        else if (words->front() == "batch")
            std::fprintf(stderr, "batch: line %d: a batch cannot run a batch.\n", number);
        else
            code = CliRunCommand(*words);
        std::fflush(stderr);
        std::printf("exit %d\n", code);
        std::fflush(stdout);
        if (firstFailure == cliOk)
            firstFailure = code;
    }
    return firstFailure;
}

int batch(CliSession&, const std::vector<std::string>& arguments)
{
    if (arguments.empty() || arguments.front() == "-")
        return runLines(std::cin);
    std::ifstream file(arguments.front());
    if (!file) {
        std::fprintf(stderr, "batch: cannot read '%s'.\n", arguments.front().c_str());
        return cliUsage;
    }
    return runLines(file);
}

constexpr std::array kCommands{
    CliCommand{"batch", "[FILE]", 0, 1, batch},
};

} // namespace

std::span<const CliCommand> CliBatchCommands()
{
    return kCommands;
}
