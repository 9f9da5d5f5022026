#pragma once
// Saving a file so that no failure, full disk or power cut leaves it half written: the
// content goes to a new temporary file in the target's folder, is flushed and synced to
// the disk (the file, then its folder), and only then renamed over the target; the folder
// is synced once more so that the rename itself lasts. A failure before the rename removes
// the temporary file and leaves the previous file exactly as it was; a failure of that last
// sync is reported too, with the new file in place.
//
// A link is followed: the file it names is replaced and the link stays. A file that is
// replaced keeps its permissions. Only a regular file the user may write is replaced.
#include <cstdint>
#include <string>
#include <string_view>

// The steps of a save, in order; a save answers the one that failed.
enum class cmcDurableStep {
    None,   // saved
    Create, // the target cannot be replaced, or the temporary file cannot be made
    Write,
    Flush, // the library's buffers to the system
    Sync,  // the system's buffers to the disk
    Rename,
};

// For tests: a save fails at failAt as though the system had refused that step, and its
// writes fail as on a full disk once the file would grow beyond writeLimit bytes
// (negative: no limit).
struct cmcDurableFaults {
    cmcDurableStep failAt = cmcDurableStep::None;
    std::int64_t writeLimit = -1;
};

// Saves content as path; answers None or the step that failed.
[[nodiscard]] cmcDurableStep cmcSaveFileDurably(const std::string& path, std::string_view content,
                                                const cmcDurableFaults& faults = {});
