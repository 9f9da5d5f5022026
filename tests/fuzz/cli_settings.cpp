// The lines of a settings list as torvane-cli settings --apply takes them: each line
// parsed as a cell and its text, then given to the cell as a user would (Enter, then the
// answer to whatever opens), on the program's document; then every listed cell is drawn.
// Lines beyond the first few are ignored, so one input stays short.
#include "FuzzSupport.h"

#include "cli/CliCellDesk.h"

#include <string>
#include <string_view>
#include <vector>

namespace {
constexpr int maxLines = 8;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (FuzzCatchFatalStops(), true);
    (void)ready;
    indDocument& document = FuzzDocument();
    static CliCellDesk desk(document);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<CliAssignment> taken;
    for (int n = 0; n < maxLines && !text.empty(); ++n) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        std::string error;
        std::optional<CliAssignment> assignment = CliParseSettingsLine(line, error);
        if (!assignment) {
            if (error.empty())
                FuzzFail("a refused settings line has no reason");
            continue;
        }
        (void)desk.assign(*assignment);
        taken.push_back(std::move(*assignment));
    }
    for (const CliAssignment& a : taken)
        (void)desk.draw(a.cell);
    document.New(); // the next input starts from the default image again
    return 0;
}
