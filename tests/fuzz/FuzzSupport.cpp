/*
 * Turns the program's fatal stop into a thrown FuzzFatalStop and finds the program folder from the
 * running binary's link. The first FuzzDocument call builds one Session, never destroyed, which
 * installs the text tables, loads the overlays from that folder and reads the initial clone file
 * named in the main table. Scratch files go to a per-process folder, removed at exit, and FuzzFail
 * reports and aborts.
 */
#include "FuzzSupport.h"

#include "base/cmcFatal.h"
#include "base/cmcGTex.h"
#include "base/cmcHelpGTex.h"
#include "base/cmcOverlayLoading.h"
#include "base/cmcTextTables.h"
#include "cells/indModelData.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

void FuzzCatchFatalStops()
{
    // Throwing lets a target catch the stop and end the input, where the handler would otherwise
    // end the process.
    cmcSetFatalHandler([](const std::string& text) { throw FuzzFatalStop(text); });
}

const std::string& FuzzProgramFolder()
{
    static const std::string folder = fs::canonical("/proc/self/exe").parent_path().string() + "/";
    return folder;
}

namespace {
struct Session {
    cmcGTex main;
    cmcGTex languages;
    cmcHelpGTex help;
    indDocument document;

    Session()
    {
        indSelfCheck();
        cmcSetTextTables(&main, &languages, &help);
        int language = 0;
        cmcLoadOverlays(FuzzProgramFolder(), indOverlayBaseName, language);
        // The file name comes from the main table, so the overlays must already be loaded.
        const std::string initial = FuzzProgramFolder() + MainText().GetEntry("GI_App_InitialFile", 0);
        if (document.LoadInitialFile(initial) != cmcIcfResult::Ok)
            FuzzFail("cannot read the initial clone file " + initial);
    }
};

// Scratch files live in memory where the system offers it, and go with the process.
const fs::path& scratchFolder()
{
    // Never destroyed: the exit handler that removes the folder still needs its name.
    static const fs::path* folder = [] {
        const fs::path shm = "/dev/shm";
        // The process id keeps parallel fuzzer workers from sharing scratch files.
        auto* f = new fs::path((fs::is_directory(shm) ? shm : fs::temp_directory_path()) /
                               ("torvane-fuzz-" + std::to_string(::getpid())));
        fs::create_directories(*f);
        // The handler asks scratchFolder() again; the never-deleted static pointer still answers
        // it.
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(scratchFolder(), ignored);
        });
        return f;
    }();
    return *folder;
}
} // namespace

indDocument& FuzzDocument()
{
    // Kept to the end of the process: the text tables stay installed for every input.
    static Session* session = new Session;
    return session->document;
}

std::string FuzzScratchFile(const char* name, const std::uint8_t* data, std::size_t size)
{
    const std::string path = (scratchFolder() / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A failed write or flush ends the run rather than feeding a cut-short input to the target.
    if (!out.flush())
        FuzzFail("cannot write the scratch file " + path);
    return path;
}

void FuzzFail(const std::string& what)
{
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    // Flushes every stream, because abort() leaves buffered output unwritten.
    std::fflush(nullptr);
    std::abort();
}
