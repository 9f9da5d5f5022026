#pragma once
// Sheets are widgets: the commands that lay out sheets make the application object first,
// and only they. The tool needs no display: the offscreen platform is used unless the
// environment names another.
#include <memory>

class QApplication;

class CliScreen {
public:
    CliScreen();
    ~CliScreen();
    CliScreen(const CliScreen&) = delete;
    CliScreen& operator=(const CliScreen&) = delete;

private:
    int argc_ = 1;
    char program_[12] = "torvane-cli";
    char* argv_[2] = {program_, nullptr};
    std::unique_ptr<QApplication> app_; // none when the process has one already
};
