// The overlay text table reading a file: the lazy key scan, the entry cursors, the line
// cache and the move to the front of the key list. The input is the overlay file; the
// lookups are every key line it holds (twice, the second time in reverse order, so cached
// and moved keys are read again) and a key it lacks.
//
// A table reading the same lines from memory must answer every lookup alike, and stop
// (the fatal stop of a definition error) on the same lookup.
#include "FuzzSupport.h"

#include "base/cmcGTex.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {
constexpr std::size_t maxKeys = 12;

// The lines of the file as the table reads them; none when a line is too long to be one
// entry (the table then reads it as several, which a list of lines cannot say).
std::optional<std::vector<std::string>> linesOf(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (end != std::string_view::npos && line.ends_with('\r'))
            line.remove_suffix(1); // CR LF ends a line; a CR at the end of the file is text
        if (line.size() + 2 >= cmcGTex::MaxLineChars)
            return std::nullopt;
        lines.emplace_back(line);
    }
    return lines;
}

struct Lookup {
    enum Kind { Has, Entry, Multi } kind;
    std::string key;
    int n = 0;
};

// The answer of one lookup, or "!" and the stop's text when it stopped.
std::string answer(cmcGTex& table, const Lookup& l, bool& stopped)
{
    try {
        switch (l.kind) {
        case Lookup::Has:
            return table.HasKey(l.key) ? "yes" : "no";
        case Lookup::Entry:
            return table.GetEntry(l.key, l.n);
        case Lookup::Multi:
            return table.GetMultiLineText(l.key);
        }
    } catch (const FuzzFatalStop& stop) {
        stopped = true;
        return std::string("!") + stop.what();
    }
    return {};
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (FuzzCatchFatalStops(), true);
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::vector<std::string>> lines = linesOf(text);

    std::vector<std::string> keys;
    if (lines) {
        for (const std::string& line : *lines)
            if (line.size() > 1 && line[0] == '#' && keys.size() < maxKeys)
                keys.push_back(line.substr(1));
    }
    std::vector<Lookup> lookups;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::string& key = keys[pass == 0 ? i : keys.size() - 1 - i];
            lookups.push_back({Lookup::Has, key});
            lookups.push_back({Lookup::Entry, key, 0});
            lookups.push_back({Lookup::Entry, key, 2});
            lookups.push_back({Lookup::Multi, key});
        }
    }
    lookups.push_back({Lookup::Has, "Absent_Key"});
    lookups.push_back({Lookup::Entry, keys.empty() ? "Absent_Key" : keys.front(), 1});

    cmcGTex fromFile;
    fromFile.SetFile(FuzzScratchFile("overlay.ovl", data, size));
    if (!lines) {
        // Lines beyond one read: no list to compare with, the file table alone.
        for (const Lookup& l : lookups) {
            bool stopped = false;
            (void)answer(fromFile, l, stopped);
            if (stopped)
                break;
        }
        return 0;
    }
    cmcGTex fromLines;
    (void)fromLines.SetLines(*lines);
    for (const Lookup& l : lookups) {
        bool stoppedFile = false;
        bool stoppedLines = false;
        const std::string a = answer(fromFile, l, stoppedFile);
        const std::string b = answer(fromLines, l, stoppedLines);
        if (stoppedFile != stoppedLines || (!stoppedFile && a != b))
            FuzzFail("key '" + l.key + "' lookup " + std::to_string(l.kind) + " entry " +
                     std::to_string(l.n) + ": the file answers '" + a + "', the lines '" + b + "'");
        if (stoppedFile)
            break;
    }
    return 0;
}
