#pragma once
// The read archive: every image read from a radio is kept in the user's data folder as a
// clone file named by the radio's serial number and the time of the read
// ("<serial>_<yyyyMMdd-HHmmss>.icf"), never replaced. A dealer who writes the wrong data
// into a customer's radio can always put back what was in it.
#include <string>

// The folder (made when missing), with a trailing separator.
[[nodiscard]] std::string indArchiveFolder();
// Whether an image of the radio with this serial number is kept.
[[nodiscard]] bool indArchiveHolds(const std::string& serial);
// A path for a new image of that radio read now: two reads in one second get a number, so
// no kept file is ever replaced.
[[nodiscard]] std::string indArchiveNewPath(const std::string& serial);
