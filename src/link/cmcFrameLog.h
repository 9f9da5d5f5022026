#pragma once
// The exchange log of a clone operation: every frame as the clone driver sends it or has
// assembled it from what arrived, with the line speed it travelled at. The program and the
// command-line tool write it to a file (platform/cmcFrameLogFile.h); tests record it.
#include <cstdint>
#include <string>

class cmcFrameLog {
public:
    virtual ~cmcFrameLog() = default;
    // sent: from the program, else from the radio. line: the serial line's speed ("9600",
    // "38400") or "network". bytes: the frame as on the wire: a sent frame with its preamble,
    // a received one from its FE FE to its FD, a single answer byte alone.
    virtual void Frame(bool sent, const std::string& line, const std::uint8_t* bytes, int count) = 0;
};
