#pragma once
// What the fuzz targets share: the fatal stop seen as an exception (a definition error is
// an expected end of an input, not a finding), the shipped texts and the program's
// document with its default image, and a scratch file for code that reads from a path.
#include "cells/indDocument.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

struct FuzzFatalStop : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Installs the fatal handler that throws FuzzFatalStop, for the whole run.
void FuzzCatchFatalStops();

// The folder of the running program (where the build stages the data), with a slash.
[[nodiscard]] const std::string& FuzzProgramFolder();

// The shipped overlays installed as the text tables, and a document whose default image
// was read from the initial clone file, as the program starts; made on the first call.
[[nodiscard]] indDocument& FuzzDocument();

// Writes the input to this process's scratch file of that name and answers its path.
[[nodiscard]] std::string FuzzScratchFile(const char* name, const std::uint8_t* data, std::size_t size);

// Ends the run with a report on standard error when a property of the code under test
// fails; the fuzzer keeps the input as a crash.
[[noreturn]] void FuzzFail(const std::string& what);
