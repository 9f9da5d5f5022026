/*
 * Loads and saves the program's persistent settings through a cmcSettingsStore, under keys that
 * KeyPath builds from the settings root. Two tables of Setting rows map each stored name to a
 * member pointer of indEnviron, so readAll and writeAll walk the same rows in the same order. The
 * recent-file list sits between the two tables, and the clone options and passwords come after
 * them. Only the first instance, as the instance guard reports it, loads at construction and saves
 * at destruction, and a failed or marker-less load falls back to ResetSettings. Edit-window
 * placements live in a list, newest first, and are read from the store by name only when asked
 * for.
 */
#include "app/indEnviron.h"

#include "base/cmcText.h"
#include "platform/cmcInstanceGuard.h"

#include <algorithm>

namespace {
constexpr const char* kMakerWordDefault = "mintaro";
constexpr const char* kEditForms = "EditForm Position";
constexpr const char* kPasswords = "Password";
constexpr const char* kRecent = "Recent File List";
constexpr const char* kCloneOptions = "Clone Option";

// How a stored integer is accepted on load.
std::int32_t asStored(std::int32_t v) { return v; }
// Clamped to 1..256; e.g. a stored 0 loads as 1 and 300 as 256.
std::int32_t comPortRange(std::int32_t v) { return std::clamp(v, 1, 256); }
// Any positive value loads as 1, and zero or a negative value as 0; e.g. -3 loads as 0.
std::int32_t positiveAsOne(std::int32_t v) { return v > 0 ? 1 : 0; }
// Unlike positiveAsOne, a negative value also loads as 1.
std::int32_t nonZeroAsOne(std::int32_t v) { return v != 0 ? 1 : 0; }
// e.g. a stored 10 loads as 25 and 5000 as 1000.
std::int32_t fontPercentRange(std::int32_t v) { return std::clamp(v, 25, 1000); }
// e.g. a stored 14 loads as 12.
std::int32_t printerFontRange(std::int32_t v) { return std::clamp(v, 8, 12); }

// One stored setting: an integer (with its load rule) or a text.
struct Setting {
    // Key below the settings root, joined to it by KeyPath.
    const char* subkey;
    const char* name;
    // Each row sets exactly one of integer and text, and the read and write lambdas test text
    // first to choose the path.
    std::int32_t indEnviron::*integer;
    std::string indEnviron::*text;
    // Text rows leave this null, and the read path never calls it for them.
    std::int32_t (*accept)(std::int32_t);
};

// In store order; the recent list is stored after the first group.
const Setting kGlobalSettings[] = {
    {"Global", "BBT", &indEnviron::marker, nullptr, asStored},
    {"Global", "ComPort", &indEnviron::comPort, nullptr, comPortRange},
    {"Global", "ComSpeedHigh", &indEnviron::highSpeed, nullptr, positiveAsOne},
    {"Global", "Current Directory", nullptr, &indEnviron::currentDirectory, nullptr},
    {"Global", "IpAddress", nullptr, &indEnviron::ipAddress, nullptr},
    {"Global", "TcpipPort", &indEnviron::tcpPort, nullptr, asStored},
    {"Global", "PortSelect", &indEnviron::portSelect, nullptr, asStored},
};
// Read and written after the recent list.
const Setting kViewSettings[] = {
    {"View Option", "FontSize Percentage", &indEnviron::fontSizePercentage, nullptr, fontPercentRange},
    {"View Option", "Toolbar Visible", &indEnviron::toolBarVisible, nullptr, nonZeroAsOne},
    {"View Option", "FontSize Printer", &indEnviron::printerFontSize, nullptr, printerFontRange},
    {"Window Position", "Left", &indEnviron::windowLeft, nullptr, asStored},
    {"Window Position", "Top", &indEnviron::windowTop, nullptr, asStored},
    {"Window Position", "Width", &indEnviron::windowWidth, nullptr, asStored},
    {"Window Position", "Height", &indEnviron::windowHeight, nullptr, asStored},
    {"Window Position", "SplitterV", &indEnviron::splitter, nullptr, asStored},
    {"Setup", "ModelType", &indEnviron::modelType, nullptr, asStored},
    {"Setup", "Language", &indEnviron::language, nullptr, asStored},
};

// Value names Recent0 to Recent9, one for each of the RecentCapacity slots.
std::string recentName(int i) { return Format("Recent%d", i); }

// The five stored values of an edit window's placement, by suffix.
constexpr const char* kFormSuffixes[] = {"Left", "Top", "Width", "Height", "WindowState"};
// Parallel to kFormSuffixes, index for index: suffix k names the stored value of field k. For
// example, a window named Memory stores its width as Memory_Width.
int cmcFormPosition::*const kFormFields[] = {&cmcFormPosition::left, &cmcFormPosition::top,
                                             &cmcFormPosition::width, &cmcFormPosition::height,
                                             &cmcFormPosition::windowState};
} // namespace

cmcArea DefaultWindowPlacement(const cmcArea& work)
{
    // e.g. a work area at 0,0 of 1920 x 1080 gives width min(1728, 1024) = 1024, height min(972,
    // 768) = 768, left (1920 - 1024) / 2 = 448 and top 0.3 * 312 = 93.6, cut to 93.
    cmcArea a;
    a.width = std::min(static_cast<int>(0.9 * work.width), 1024);
    a.height = std::min(static_cast<int>(0.9 * work.height), 768);
    a.left = work.left + (work.width - a.width) / 2;
    a.top = static_cast<int>(0.3 * (work.height - a.height) + work.top);
    return a;
}

indEnviron::indEnviron(const std::string& mutexName, const std::string& settingsRoot, cmcSettingsStore& store,
                       const cmcArea& primaryWorkArea)
    : mutexName_(mutexName), settingsRoot_(settingsRoot), store_(store), primaryWorkArea_(primaryWorkArea),
      guard_(std::make_unique<cmcInstanceGuard>(mutexName))
{
    // Defaults come first, so a second instance, which never loads, still has every value set,
    // including a window placement fitted to primaryWorkArea_.
    ResetSettings();
    // The guard was already taken in the initialiser list, so the instance test runs before any
    // store read.
    firstInstance_ = guard_->IsFirstInstance();
    if (firstInstance_)
        LoadSettings();
}

indEnviron::~indEnviron()
{
    // A second instance never writes back, so it cannot overwrite the first instance's settings;
    // any marker value other than ValidMarker also stops the save.
    if (firstInstance_ && marker == ValidMarker)
        SaveSettings();
}

void indEnviron::ResetSettings()
{
    comPort = 1;
    highSpeed = 1;
    marker = ValidMarker;
    currentDirectory.clear();
    ipAddress = "192.168.0.11";
    tcpPort = 41000;
    portSelect = 0;
    clonePassword.clear();
    recent.Clear();
    fontSizePercentage = 80;
    toolBarVisible = 1;
    printerFontSize = 10;
    splitter = 200;
    modelType = 0;
    language = 0;
    makerWord = kMakerWordDefault;
    adjustReadPassword.clear();
    // -1 means not chosen yet, so VerifyWriteOn follows portSelect.
    verifyWrite = -1;
    logExchanges = 0;
    const cmcArea w = DefaultWindowPlacement(primaryWorkArea_);
    windowLeft = w.left;
    windowTop = w.top;
    windowWidth = w.width;
    windowHeight = w.height;
}

void indEnviron::LoadSettings()
{
    // A failed read may already have set some members, and ResetSettings overwrites them all. A
    // stored BBT other than ValidMarker counts as a failed load too, so a store without the marker
    // is ignored as a whole.
    if (!readAll() || marker != ValidMarker)
        ResetSettings();
}

bool indEnviron::readAll()
{
    // Returns false only for a missing integer; a missing text becomes empty and does not stop the
    // load.
    const auto read = [this](const Setting& s) {
        if (s.text) {
            this->*s.text = store_.ReadText(cmcSettingsRoot::CurrentUser, KeyPath(s.subkey), s.name).value_or("");
            return true;
        }
        const auto value = store_.ReadInteger(cmcSettingsRoot::CurrentUser, KeyPath(s.subkey), s.name);
        if (!value)
            return false;
        // The row's accept rule clamps or normalises the value before it is stored in the member.
        this->*s.integer = s.accept(*value);
        return true;
    };
    for (const Setting& s : kGlobalSettings)
        if (!read(s))
            return false;
    // Refilled with exactly RecentCapacity entries, with an empty text for each missing slot, so
    // slot i stays tied to the value name Recent<i>.
    recent.Clear();
    for (int i = 0; i < RecentCapacity; ++i)
        recent.AddLast(store_.ReadText(cmcSettingsRoot::CurrentUser, KeyPath(kRecent), recentName(i)).value_or(""));
    for (const Setting& s : kViewSettings)
        if (!read(s))
            return false;

    // Added after the first release: a store without it keeps the default.
    const auto verify = store_.ReadInteger(cmcSettingsRoot::CurrentUser, KeyPath(kCloneOptions), "VerifyWrite");
    // Any stored value is clamped to -1..1; e.g. 5 loads as 1.
    verifyWrite = verify ? std::clamp(*verify, -1, 1) : -1;
    const auto log = store_.ReadInteger(cmcSettingsRoot::CurrentUser, KeyPath(kCloneOptions), "LogExchanges");
    // Any non-zero value means on; an absent one means off.
    logExchanges = log && *log != 0 ? 1 : 0;

    const std::string maker =
        store_.ReadText(cmcSettingsRoot::CurrentUser, KeyPath(kPasswords), "MakerReserveMode").value_or("");
    // An absent value keeps the default word, the text 00 stands for an empty word, and anything
    // else is hex-decoded. Because writeAll stores an empty word as 00, an empty word survives a
    // save and reload instead of turning back into the default.
    makerWord = maker.empty() ? kMakerWordDefault : maker == "00" ? "" : HexDecodeText(maker);
    const std::string adjust =
        store_.ReadText(cmcSettingsRoot::CurrentUser, KeyPath(kPasswords), "AdjustMode").value_or("");
    // Unlike the maker word, absent and 00 both give an empty password.
    adjustReadPassword = adjust.empty() || adjust == "00" ? "" : HexDecodeText(adjust);
    return true;
}

void indEnviron::SaveSettings()
{
    // Flush runs even after a failed write, so the values written before the failure still reach
    // the store.
    writeAll(); // a failed write stops the saving; what was written stays written
    store_.Flush();
}

bool indEnviron::writeAll()
{
    const auto write = [this](const Setting& s) {
        const std::string key = KeyPath(s.subkey);
        return s.text ? store_.WriteText(cmcSettingsRoot::CurrentUser, key, s.name, this->*s.text)
                      : store_.WriteInteger(cmcSettingsRoot::CurrentUser, key, s.name, this->*s.integer);
    };
    for (const Setting& s : kGlobalSettings)
        if (!write(s))
            return false;
    for (int i = 0; i < RecentCapacity; ++i)
        if (!store_.WriteText(cmcSettingsRoot::CurrentUser, KeyPath(kRecent), recentName(i), recent.DisplayName(i, "")))
            return false;
    for (const Setting& s : kViewSettings)
        if (!write(s))
            return false;
    // Only placements that are in positions_ are written, meaning those found or stored during
    // this run. Each writes five values, from name_Left to name_WindowState, and the row, column
    // and open fields are never written.
    for (const cmcFormPosition& p : positions_)
        for (std::size_t k = 0; k < std::size(kFormSuffixes); ++k)
            if (!store_.WriteInteger(cmcSettingsRoot::CurrentUser, KeyPath(kEditForms),
                                     p.name + "_" + kFormSuffixes[k], p.*kFormFields[k]))
                return false;
    if (!store_.WriteInteger(cmcSettingsRoot::CurrentUser, KeyPath(kCloneOptions), "VerifyWrite", verifyWrite) ||
        !store_.WriteInteger(cmcSettingsRoot::CurrentUser, KeyPath(kCloneOptions), "LogExchanges", logExchanges))
        return false;
    // An empty text is written as 00, which readAll maps back to empty.
    const auto hexOrZeros = [](const std::string& word) { return word.empty() ? std::string("00") : HexEncodeText(word); };
    return store_.WriteText(cmcSettingsRoot::CurrentUser, KeyPath(kPasswords), "MakerReserveMode", hexOrZeros(makerWord)) &&
           store_.WriteText(cmcSettingsRoot::CurrentUser, KeyPath(kPasswords), "AdjustMode",
                            hexOrZeros(adjustReadPassword));
}

cmcFormPosition* indEnviron::FindFormPosition(const std::string& name)
{
    // The in-memory list wins over the store, so a placement stored during this run is returned
    // even before it has been saved.
    for (cmcFormPosition& p : positions_)
        if (p.name == name)
            return &p;
    // With an invalid marker the store is not consulted at all.
    if (marker != ValidMarker)
        return nullptr;
    cmcFormPosition stored;
    stored.name = name;
    for (std::size_t k = 0; k < std::size(kFormSuffixes); ++k) {
        const auto value =
            store_.ReadInteger(cmcSettingsRoot::CurrentUser, KeyPath(kEditForms), name + "_" + kFormSuffixes[k]);
        // All five values must be present. If one is missing, nothing is cached, so the next call
        // reads the store again.
        if (!value)
            return nullptr;
        stored.*kFormFields[k] = *value;
    }
    // std::list keeps element addresses stable across later push_front and splice calls, so the
    // returned pointer stays valid while the element stays in the list.
    positions_.push_front(std::move(stored));
    return &positions_.front();
}

cmcFormPosition& indEnviron::StoreFormPosition(const std::string& name, int left, int top, int width, int height,
                                               int topRow, int leftColumn, int currentRow, int currentColumn,
                                               int windowState, int open)
{
    // An existing entry is moved to the front by splice, without a copy, which keeps the list
    // newest first and keeps earlier pointers to it valid.
    auto it = std::find_if(positions_.begin(), positions_.end(),
                           [&](const cmcFormPosition& p) { return p.name == name; });
    if (it == positions_.end()) {
        positions_.push_front(cmcFormPosition{});
        positions_.front().name = name;
    } else {
        positions_.splice(positions_.begin(), positions_, it);
    }
    cmcFormPosition& p = positions_.front();
    // Every field is overwritten, so nothing from an earlier placement carries over.
    p.left = left;
    p.top = top;
    p.width = width;
    p.height = height;
    p.topRow = topRow;
    p.leftColumn = leftColumn;
    p.currentRow = currentRow;
    p.currentColumn = currentColumn;
    p.windowState = windowState;
    p.open = open;
    return p;
}

std::int32_t indEnviron::ReadRegInteger(cmcSettingsRoot root, const std::string& keyPath, const std::string& name)
{
    // A missing value reads as -1, so callers cannot tell it from a stored -1.
    return store_.ReadInteger(root, keyPath, name).value_or(-1);
}

void indEnviron::WriteRegInteger(cmcSettingsRoot root, const std::string& keyPath, std::int32_t value,
                                 const std::string& name)
{
    // The store's write result is dropped.
    store_.WriteInteger(root, keyPath, name, value);
}

void indEnviron::DeleteRegKey(cmcSettingsRoot root, const std::string& keyPath, const std::string& subkey)
{
    store_.DeleteKey(root, keyPath, subkey);
}
