#pragma once
// The exchange log in a file: one line per frame, "MS DIRECTION LINE BYTES": the
// milliseconds since the log was opened, "sent" or "received", the line speed ("9600",
// "38400" or "network") and the frame's bytes in upper-case hexadecimal separated by blanks.
// Each line is flushed as it is written, so a log of an exchange that went wrong is whole.
#include "link/cmcFrameLog.h"

#include <cstdio>
#include <string>

class cmcFrameLogFile final : public cmcFrameLog {
public:
    // Creates (or replaces) the file.
    explicit cmcFrameLogFile(const std::string& path);
    ~cmcFrameLogFile() override;
    cmcFrameLogFile(const cmcFrameLogFile&) = delete;
    cmcFrameLogFile& operator=(const cmcFrameLogFile&) = delete;

    // False when the file could not be created.
    [[nodiscard]] bool IsOpen() const { return file_ != nullptr; }
    [[nodiscard]] const std::string& Path() const { return path_; }

    void Frame(bool sent, const std::string& line, const std::uint8_t* bytes, int count) override;

private:
    std::string path_;
    std::FILE* file_ = nullptr;
    std::uint32_t startMs_ = 0;
};

// A path for the log of a new exchange in the user's data folder: "logs/" and the date and
// time ("yyyyMMdd-HHmmss.log", numbered when that exists); the folder is made when missing.
[[nodiscard]] std::string cmcNewExchangeLogPath();
