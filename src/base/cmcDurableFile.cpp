#include "base/cmcDurableFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// A name for the successor of target in target's folder, unlikely to be taken.
fs::path temporarySibling(const fs::path& target)
{
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::uint32_t> number;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08X.tmp", number(generator));
    return target.parent_path() / (target.filename().string() + suffix);
}

// Writes all of content, failing as a full disk would once the file would grow beyond
// limit bytes (negative: no limit).
bool writeAll(std::FILE* file, std::string_view content, std::int64_t limit)
{
    std::size_t allowed = content.size();
    if (limit >= 0 && static_cast<std::uint64_t>(limit) < allowed)
        allowed = static_cast<std::size_t>(limit);
    if (std::fwrite(content.data(), 1, allowed, file) != allowed)
        return false;
    return allowed == content.size();
}

// Syncs the folder's entries to the disk. File systems that cannot sync a folder say so
// with EINVAL; for them the file's own sync is all there is.
bool syncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}

// The file whose content a save replaces: through a link, the file it names.
fs::path resolvedTarget(const std::string& path)
{
    std::error_code ec;
    fs::path target(path);
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        if (!ec)
            target = std::move(resolved);
    }
    return target;
}
} // namespace

cmcDurableStep cmcSaveFileDurably(const std::string& path, std::string_view content,
                                  const cmcDurableFaults& faults)
{
    const auto failing = [&faults](cmcDurableStep step) { return faults.failAt == step; };
    std::error_code ec;
    const fs::path target = resolvedTarget(path);
    const fs::file_status status = fs::status(target, ec);
    const bool replacing = fs::exists(status);
    if (replacing) {
        // Never a folder or a device, nor a file the user may not write.
        if (!fs::is_regular_file(status) || ::access(target.c_str(), W_OK) != 0)
            return cmcDurableStep::Create;
    }

    fs::path temporary;
    FilePtr file;
    for (int attempt = 0; attempt < 8 && !file && !failing(cmcDurableStep::Create); ++attempt) {
        temporary = temporarySibling(target);
        file.reset(std::fopen(temporary.c_str(), "wbx"));
        if (!file && errno != EEXIST)
            break;
    }
    if (!file)
        return cmcDurableStep::Create;

    if (replacing) // the successor takes the old file's permissions, as far as it may
        static_cast<void>(::fchmod(::fileno(file.get()), static_cast<mode_t>(status.permissions())));
    cmcDurableStep failed = cmcDurableStep::None;
    if (failing(cmcDurableStep::Write) || !writeAll(file.get(), content, faults.writeLimit))
        failed = cmcDurableStep::Write;
    else if (failing(cmcDurableStep::Flush) || std::fflush(file.get()) != 0 || std::ferror(file.get()))
        failed = cmcDurableStep::Flush;
    else if (failing(cmcDurableStep::Sync) || ::fsync(::fileno(file.get())) != 0)
        failed = cmcDurableStep::Sync;
    // Closing reports a write error the system kept back until now.
    if (std::fclose(file.release()) != 0 && failed == cmcDurableStep::None)
        failed = cmcDurableStep::Write;
    if (failed == cmcDurableStep::None && !syncFolder(target.parent_path()))
        failed = cmcDurableStep::Sync;
    if (failed == cmcDurableStep::None && !failing(cmcDurableStep::Rename)) {
        fs::rename(temporary, target, ec);
        if (!ec)
            return syncFolder(target.parent_path()) ? cmcDurableStep::None : cmcDurableStep::Sync;
    }
    if (failed == cmcDurableStep::None)
        failed = cmcDurableStep::Rename;
    fs::remove(temporary, ec);
    return failed;
}
