/*
 * Points a test program at temporary folders of its own, so nothing it writes lands in the user's
 * configuration or home. PrepareTestEnvironment makes the folders with mkdtemp and exports them,
 * and keeps a display platform or runtime folder that is already set. CleanUpTestEnvironment
 * removes the configuration and user-data folders it recorded. FatalCatcher swaps in, for its
 * lifetime, a fatal handler that throws FatalStop, then puts the previous handler back.
 */
#include "support/TestEnvironment.h"

#include "base/cmcFatal.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {
std::string makeTempFolder(const char* pattern)
{
    std::string path = (std::filesystem::temp_directory_path() / pattern).string();
    // mkdtemp rewrites the trailing XXXXXX of the buffer in place, so the path must be handed over
    // as writable data.
    if (!mkdtemp(path.data()))
        throw std::runtime_error("cannot create a temporary folder");
    return path;
}

cmcFatalHandler previousHandler;
std::string configFolder;
std::string userDataFolder;
} // namespace

void PrepareTestEnvironment()
{
    // An overwrite flag of 0 leaves a platform already chosen by the caller alone.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    configFolder = makeTempFolder("torvane-test-config-XXXXXX");
    setenv("TORVANE_CONFIG_DIR", configFolder.c_str(), 1);
    // What the programs keep on their own (the read archive) goes here, not into the home.
    userDataFolder = makeTempFolder("torvane-test-data-XXXXXX");
    setenv("TORVANE_USER_DATA_DIR", userDataFolder.c_str(), 1);
    if (!std::getenv("XDG_RUNTIME_DIR"))
        setenv("XDG_RUNTIME_DIR", makeTempFolder("torvane-test-runtime-XXXXXX").c_str(), 1);
}

FatalCatcher::FatalCatcher()
{
    // Turning a fatal report into a FatalStop exception lets a test catch it and check its text.
    previousHandler = cmcSetFatalHandler([](const std::string& text) { throw FatalStop(text); });
}

FatalCatcher::~FatalCatcher() { cmcSetFatalHandler(previousHandler); }

void CleanUpTestEnvironment()
{
    std::error_code ignored;
    for (const std::string& folder : {configFolder, userDataFolder})
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
}
