#pragma once
// torvane-cli run as a program from the tests: its output, its messages and its exit code,
// in a temporary folder of the test's own; files are made with the tool itself.
#include "cells/indDocument.h"
#include "support/ShippedTexts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string CliReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> CliLinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The fields of a line split at tabs (an empty last field included).
inline std::vector<std::string> CliFieldsOf(const std::string& line)
{
    std::vector<std::string> fields{{}};
    for (char ch : line) {
        if (ch == '\t')
            fields.emplace_back();
        else
            fields.back() += ch;
    }
    return fields;
}

class CliToolTest : public testing::Test {
protected:
    CliToolTest()
        : folder(std::filesystem::temp_directory_path() / ("torvane-cli-cells-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(folder);
    }
    ~CliToolTest() override { std::filesystem::remove_all(folder); }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    // Runs the tool; arguments are quoted for the shell by the caller.
    CliRun cli(const std::string& arguments) const
    {
        const std::string errors = path("stderr.txt");
        const std::string command =
            ShippedTexts::ProgramFolder() + "torvane-cli " + arguments + " 2>'" + errors + "'";
        CliRun run;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return run;
        std::array<char, 4096> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe))
            run.out += buffer.data();
        const int status = ::pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.err = CliReadAll(errors);
        return run;
    }

    std::string newFile(const std::string& name) const
    {
        const std::string file = path(name);
        EXPECT_EQ(cli("new '" + file + "'").exitCode, 0);
        return file;
    }

    // The working image of a saved file, opened as the program opens it.
    struct Opened {
        ShippedTexts texts;
        indDocument document;
    };
    std::unique_ptr<Opened> open(const std::string& file) const
    {
        auto opened = std::make_unique<Opened>();
        EXPECT_EQ(opened->document.LoadInitialFile(ShippedTexts::ProgramFolder() + "RB8826T_Initial.icf"),
                  cmcIcfResult::Ok);
        EXPECT_EQ(opened->document.Open(file), cmcIcfResult::Ok) << file;
        return opened;
    }

    std::filesystem::path folder;
};
