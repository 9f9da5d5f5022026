// Every overlay key the program's code names exists in every shipped language: a key read
// directly, a definition read through its "_Body" or "_Cells" record, and a sheet read
// through its three records. Keys built from a prefix (ending in "_") or a format are left
// to the tests of the code that builds them.
#include "base/cmcGTex.h"
#include "support/ShippedTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {
namespace fs = std::filesystem;

std::set<std::string> keysNamedInCode()
{
    std::set<std::string> keys;
    const std::regex literal("\"(GI_[A-Za-z0-9_]+)\"");
    for (const auto& entry : fs::recursive_directory_iterator(std::string(TORVANE_SOURCE_DIR) + "src")) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it) {
            const std::string key = (*it)[1];
            if (key.back() != '_')
                keys.insert(key);
        }
    }
    return keys;
}

// Names the code holds without reading them from an overlay.
const std::set<std::string> notRead{
    "GI_Sheet_FBitsR",         // the bit-field popup's sheet is built into the program
    "GI_Sheet_POMO_Grp_Id",    // list sheets of another model, named only to choose a print title
    "GI_Sheet_POMO_Ind_Id",
    "GI_Sheet_RptSetWin_POMO",
    "GI_AppItem_CellName_to_HtmlHelpName", // an optional map of the help overlay, read only when present
    "GI_Sheet_Common_CEdit",     // the character sheets, named only to choose the print mode
    "GI_Sheet_Common_CEdit_Mob",
};

// The overlay file of every language of the language list, up to its first "#" entry.
std::vector<std::string> languageFiles()
{
    cmcGTex list;
    EXPECT_TRUE(list.SetFile(ShippedTexts::ProgramFolder() + "RB8826T.OVL"));
    std::vector<std::string> files;
    for (int n = 0;; ++n) {
        const std::string entry = list.GetEntry("GI_Sys_Language", n);
        if (entry.empty() || entry[0] == '#')
            break;
        files.push_back(entry.substr(entry.find('\t') + 1));
    }
    return files;
}
} // namespace

TEST(OverlayKeysTest, EveryKeyTheCodeNamesExistsInEveryLanguage)
{
    const std::set<std::string> keys = keysNamedInCode();
    ASSERT_GT(keys.size(), 100u) << "the source scan found the program's keys";
    const std::vector<std::string> files = languageFiles();
    ASSERT_FALSE(files.empty());
    // Besides its own overlay, a language has the language list and its help overlay.
    cmcGTex list;
    ASSERT_TRUE(list.SetFile(ShippedTexts::ProgramFolder() + "RB8826T.OVL"));
    for (const std::string& file : files) {
        cmcGTex overlay;
        ASSERT_TRUE(overlay.SetFile(ShippedTexts::ProgramFolder() + file));
        cmcGTex help;
        ASSERT_TRUE(help.SetFile(ShippedTexts::ProgramFolder() + overlay.GetText("GI_Sys_MyHelpOvl")));
        for (const std::string& key : keys) {
            if (notRead.count(key) != 0)
                continue;
            const bool present = overlay.HasKey(key) || overlay.HasKey(key + "_Body") || list.HasKey(key) ||
                                 help.HasKey(key) ||
                                 (overlay.HasKey(key + "_Style") && overlay.HasKey(key + "_BasicCell") &&
                                  overlay.HasKey(key + "_Cells"));
            EXPECT_TRUE(present) << key << " is missing in " << file;
        }
    }
}
