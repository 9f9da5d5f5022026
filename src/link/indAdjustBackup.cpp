/*
 * Builds the file name of an alignment backup and writes and reads its plain-text form. A write
 * merges with any file already at the path: the earlier file's serial, date and items stay, and
 * only item numbers it lacks are appended from the new backup. The text goes to a ".part" file
 * that is then renamed over the target. Because a write reads the existing file first, a file
 * there that fails to read also blocks the write.
 */
#include "link/indAdjustBackup.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {
constexpr char heading[] = "Torvane alignment backup";
constexpr int maxItem = 0xFFFF;
constexpr int maxValue = 255;
} // namespace

std::string indAdjustBackupPath(const std::string& folder, const std::string& serial, const std::string& date)
{
    // An empty serial becomes "unknown"; "AB-12 3" becomes "AB_12_3".
    std::string name = serial.empty() ? std::string("unknown") : serial;
    for (char& c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) == 0)
            c = '_';
    return (std::filesystem::path(folder) / ("alignment-" + name + "-" + date + ".txt")).string();
}

std::string indWriteAdjustBackup(const std::string& path, const indAdjustBackup& backup)
{
    std::error_code ec;
    const std::filesystem::path file(path);
    indAdjustBackup merged = backup;
    if (std::filesystem::exists(file, ec)) {
        std::string error;
        const std::optional<indAdjustBackup> earlier = indReadAdjustBackup(path, error);
        if (!earlier)
            return error;
        // The earlier file's serial and date replace the new backup's. The check looks through
        // items already appended, so an item repeated in backup.items is added once.
        merged = *earlier;
        for (const auto& entry : backup.items) {
            bool known = false;
            for (const auto& kept : merged.items)
                known = known || kept.first == entry.first;
            if (!known)
                merged.items.push_back(entry);
        }
    }
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    if (ec)
        return "cannot create the folder '" + file.parent_path().string() + "': " + ec.message();
    // Written beside the file and renamed into place, so a backup is whole or absent.
    const std::filesystem::path part = path + ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        out << heading << "\nserial " << merged.serial << "\ndate " << merged.date << "\n";
        for (const auto& [item, value] : merged.items)
            out << "item " << item << " " << value << "\n";
        out.flush();
        if (!out)
            return "cannot write '" + part.string() + "'";
    }
    std::filesystem::rename(part, file, ec);
    if (ec)
        return "cannot write '" + path + "': " + ec.message();
    return {};
}

std::optional<indAdjustBackup> indReadAdjustBackup(const std::string& path, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot open '" + path + "'";
        return std::nullopt;
    }
    std::string line;
    // The heading must be the exact first line; a trailing space or carriage return fails it.
    if (!std::getline(in, line) || line != heading) {
        error = "'" + path + "' is not an alignment backup";
        return std::nullopt;
    }
    indAdjustBackup backup;
    // Counts file lines with the heading as 1, so messages name the real line; skipped blank lines
    // are still counted.
    int number = 1;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        if (word.empty())
            continue;
        if (word == "serial" || word == "date") {
            std::string text;
            fields >> text;
            (word == "serial" ? backup.serial : backup.date) = text;
            continue;
        }
        long item = -1;
        long value = -1;
        std::string rest;
        // Rejects any other first word, missing or non-numeric fields, a trailing word, and
        // numbers out of range. For example, "item 70000 3" fails the item bound.
        if (word != "item" || !(fields >> item >> value) || (fields >> rest) || item < 0 || item > maxItem ||
            value < 0 || value > maxValue) {
            error = "'" + path + "' line " + std::to_string(number) + ": not an item of 0 to 65535 with a value of 0 to 255";
            return std::nullopt;
        }
        backup.items.emplace_back(static_cast<int>(item), static_cast<int>(value));
    }
    // A file holding only the heading, serial and date is refused.
    if (backup.items.empty()) {
        error = "'" + path + "' holds no items";
        return std::nullopt;
    }
    return backup;
}
