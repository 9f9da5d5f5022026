#pragma once
// The alignment backup: the adjustment items as a radio held them before anything was
// stored into it, kept in a small text file per radio serial number and date so that a
// disturbed alignment can be put back.
//
//   Torvane alignment backup
//   serial ABC123456789
//   date 2026-12-13
//   item 0 128
//   item 1 96
//   ...
//
// A value once in the day's file is never replaced: later runs of the same day find the
// alignment already changed, and the file keeps what each item held before its first
// store. Items seen for the first time that day are added.
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct indAdjustBackup {
    std::string serial;
    std::string date;                         // YYYY-MM-DD
    std::vector<std::pair<int, int>> items;   // item number, value (0 to 255)
};

// The file name of a backup in folder: "alignment-<serial>-<date>.txt"; characters of the
// serial number other than letters and digits become '_'.
[[nodiscard]] std::string indAdjustBackupPath(const std::string& folder, const std::string& serial,
                                              const std::string& date);

// Writes the backup at path, keeping the items an earlier backup there holds and adding
// the others; the folder is created when missing. Answers an empty text on success, else
// why not (the file is then unchanged).
[[nodiscard]] std::string indWriteAdjustBackup(const std::string& path, const indAdjustBackup& backup);

// Reads a backup; on failure error says why (a file that is not a backup, an item outside
// 0 to 65535, a value outside 0 to 255) and nothing is returned.
[[nodiscard]] std::optional<indAdjustBackup> indReadAdjustBackup(const std::string& path, std::string& error);
