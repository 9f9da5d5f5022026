/*
 * Keeps typed settings values (32-bit integers or texts) in memory, keyed by root, key path and
 * name, and loads them from and saves them to one text file. The constructor parses the file once,
 * recording unreadable lines as problems and dropping them. Writes only change memory and mark it
 * dirty; Flush serialises the whole map and replaces the file through the durable save. A file
 * that exists but cannot be read disables Flush, and the first save after parse problems first
 * copies the old file aside.
 */
#include "platform/cmcIniSettingsStore.h"

#include "base/cmcDurableFile.h"
#include "base/cmcText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <string_view>

namespace {
// A settings file is a few kilobytes; anything far larger is not one of ours.
constexpr qint64 maxFileSize = 16 * 1024 * 1024;

constexpr std::string_view currentUserName = "CurrentUser";
constexpr std::string_view localMachineName = "LocalMachine";

// Counts the C0 control bytes and DEL; bytes of 0x80 and above are not controls here, so UTF-8
// passes.
bool isControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

bool hasControl(std::string_view text)
{
    for (const char c : text)
        if (isControl(c))
            return true;
    return false;
}

// Writes text as a quoted token that readQuoted turns back into the same bytes. Quote and
// backslash are escaped, and every control byte becomes a named escape or \xHH, so the token never
// spans lines.
void appendQuoted(QByteArray& out, std::string_view text)
{
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (isControl(c)) {
                char escaped[5];
                // A byte of value 31 becomes \x1f; five bytes hold the four characters and the
                // terminator.
                std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
                out += escaped;
            } else {
                out += c; // bytes of 0x80 and above pass as they are (UTF-8)
            }
        }
    }
    out += '"';
}

// Reads a quoted text starting at line[pos] == '"'; leaves pos after the closing quote.
// Returns an error text, empty on success.
std::string readQuoted(std::string_view line, std::size_t& pos, std::string& text)
{
    if (pos >= line.size() || line[pos] != '"')
        return "a quoted text was expected";
    ++pos;
    text.clear();
    // Each pass consumes one plain character or one escape; leaving the loop means the line ended
    // inside the text.
    while (pos < line.size()) {
        const char c = line[pos++];
        if (c == '"')
            return {};
        if (c != '\\') {
            text += c;
            continue;
        }
        // A backslash as the last character leaves the text unterminated.
        if (pos >= line.size())
            break;
        const char e = line[pos++];
        switch (e) {
        case '\\':
            text += '\\';
            break;
        case '"':
            text += '"';
            break;
        case 'n':
            text += '\n';
            break;
        case 'r':
            text += '\r';
            break;
        case 't':
            text += '\t';
            break;
        case 'x': {
            // Both digits are checked against the line's end before use; \x1f gives 1 * 16 + 15 =
            // 31.
            const int high = pos < line.size() ? HexDigitValue(line[pos]) : -1;
            const int low = pos + 1 < line.size() ? HexDigitValue(line[pos + 1]) : -1;
            if (high < 0 || low < 0)
                return "\\x needs two hexadecimal digits";
            text += static_cast<char>(high * 16 + low);
            pos += 2;
            break;
        }
        default:
            return std::string("unknown escape \\") + e;
        }
    }
    return "the closing quote is missing";
}

// A trailing '\r' is removed too, so files with CRLF line ends read like LF ones.
std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// "dword:" and one to eight hexadecimal digits, the 32 bits of the integer.
std::optional<std::int32_t> readDword(std::string_view text)
{
    constexpr std::string_view prefix = "dword:";
    if (!text.starts_with(prefix))
        return std::nullopt;
    text.remove_prefix(prefix.size());
    // At most eight digits, so the value cannot overflow 32 bits; fewer are allowed, as in
    // dword:10 = 16.
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    std::uint32_t bits = 0;
    for (const char c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        bits = bits * 16 + static_cast<std::uint32_t>(digit);
    }
    // The bits are reinterpreted, not range-checked: dword:ffffffff reads as -1, which Serialise
    // writes back as dword:ffffffff.
    return static_cast<std::int32_t>(bits);
}
} // namespace

cmcIniSettingsStore::cmcIniSettingsStore(QString filePath) : filePath_(std::move(filePath))
{
    load();
}

void cmcIniSettingsStore::load()
{
    const QFileInfo info(filePath_);
    // A missing file is not a problem: the store starts empty and stays writable.
    if (!info.exists())
        return;
    QFile file(filePath_);
    // A folder, an oversized file or an open failure all mark the store unreadable, so Flush will
    // not overwrite what is there.
    if (!info.isFile() || info.size() > maxFileSize || !file.open(QIODevice::ReadOnly)) {
        readable_ = false;
        problems_.push_back("the file cannot be read");
        return;
    }
    const QByteArray text = file.readAll();
    // A read error part way through is treated the same way, rather than parsing a truncated text.
    if (file.error() != QFileDevice::NoError) {
        readable_ = false;
        problems_.push_back("the file cannot be read");
        return;
    }
    parse(text);
}

namespace {
// The root and key path a section header "[Root\\path]" names; the problem otherwise.
std::variant<std::pair<cmcSettingsRoot, std::string>, std::string> parseSection(std::string_view line)
{
    // The caller passes only trimmed lines that start with '['. [CurrentUser], with no backslash,
    // names the root itself with an empty key path.
    if (line.back() != ']')
        return std::string("a section must end with ]; its values are skipped");
    const std::string_view inner = line.substr(1, line.size() - 2);
    const std::size_t split = inner.find('\\');
    const std::string_view rootName = inner.substr(0, split);
    // Root names are compared exactly, so case matters.
    if (rootName != currentUserName && rootName != localMachineName)
        return "unknown root \"" + std::string(rootName) + "\"; the section is skipped";
    const cmcSettingsRoot root =
        rootName == currentUserName ? cmcSettingsRoot::CurrentUser : cmcSettingsRoot::LocalMachine;
    return std::pair{
        root, std::string(split == std::string_view::npos ? std::string_view() : inner.substr(split + 1))};
}

// A value line "name" = "text" or "name" = dword:hex: its name and value; the problem
// otherwise (then name and value are not to be used).
std::string parseValue(std::string_view line, std::string& name,
                       std::variant<std::int32_t, std::string>& value)
{
    std::size_t pos = 0;
    if (std::string error = readQuoted(line, pos, name); !error.empty())
        return error;
    const std::string_view afterName = trimBlanks(line.substr(pos));
    if (afterName.empty() || afterName.front() != '=')
        return "= is missing after the value name";
    const std::string_view data = trimBlanks(afterName.substr(1));
    if (!data.empty() && data.front() == '"') {
        std::size_t textPos = 0;
        std::string valueText;
        if (std::string error = readQuoted(data, textPos, valueText); !error.empty())
            return error;
        // The text must end the line; trailing blanks and '\r' were already trimmed, so only other
        // characters trip this.
        if (textPos != data.size())
            return "unexpected characters after the text";
        value = std::move(valueText);
        return {};
    }
    // Anything that does not start with a quote must be dword: with one to eight hex digits, so a
    // trailing comment on the line fails here.
    if (const auto integer = readDword(data)) {
        value = *integer;
        return {};
    }
    return "the value is neither a quoted text nor dword:<hex digits>";
}
} // namespace

void cmcIniSettingsStore::parse(const QByteArray& text)
{
    std::string_view rest(text.constData(), static_cast<std::size_t>(text.size()));
    if (rest.starts_with("\xEF\xBB\xBF")) // a byte order mark left by an editor
        rest.remove_prefix(3);
    // Where values go: null before the first good header and after a bad one.
    std::map<std::string, Value>* section = nullptr;
    bool skipping = false; // after a section header that was reported
    int lineNumber = 0;
    // Problems carry 1-based line numbers that count every line, blank and comment lines included.
    const auto problem = [&](const std::string& reason) {
        problems_.push_back("line " + std::to_string(lineNumber) + ": " + reason);
    };
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = trimBlanks(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        ++lineNumber;
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            const auto header = parseSection(line);
            // keys_[...] creates the section even when it holds no values, so an empty section
            // survives Serialise; a repeated header reopens the same map.
            section = std::holds_alternative<Key>(header) ? &keys_[std::get<Key>(header)] : nullptr;
            skipping = section == nullptr;
            // Values under a rejected header are then dropped silently, since the header's own
            // problem was reported once.
            if (skipping)
                problem(std::get<std::string>(header));
            continue;
        }
        std::string name;
        Value value;
        // A malformed value line is reported wherever it stands, even under a skipped section.
        if (const std::string error = parseValue(line, name, value); !error.empty())
            problem(error);
        else if (section)
            (*section)[name] = std::move(value); // a later line of the same name wins
        else if (!skipping)
            problem("a value outside a section is skipped");
    }
}

QByteArray cmcIniSettingsStore::Serialise() const
{
    // Comments and the file's order are not kept: std::map orders sections by root and then key
    // path, and values by name.
    QByteArray out = "; Torvane settings. Integers are dword:<8 hexadecimal digits>, texts are quoted.\n";
    for (const auto& [key, values] : keys_) {
        out += "\n[";
        out += key.first == cmcSettingsRoot::CurrentUser ? currentUserName.data() : localMachineName.data();
        if (!key.second.empty()) {
            out += '\\';
            out += QByteArray::fromStdString(key.second);
        }
        out += "]\n";
        for (const auto& [name, value] : values) {
            appendQuoted(out, name);
            out += '=';
            if (const auto* integer = std::get_if<std::int32_t>(&value)) {
                char digits[16];
                // The int32 is written as its 32 unsigned bits, always as eight digits: -1 becomes
                // dword:ffffffff and 16 becomes dword:00000010.
                std::snprintf(digits, sizeof digits, "dword:%08x", static_cast<unsigned>(*integer));
                out += digits;
            } else {
                appendQuoted(out, std::get<std::string>(value));
            }
            out += '\n';
        }
    }
    return out;
}

bool cmcIniSettingsStore::Flush()
{
    // A file that was unreadable at start is never replaced, even after later writes.
    if (!readable_)
        return false;
    // When nothing changed, this succeeds without touching the file and without making a .bad
    // copy.
    if (!dirty_)
        return true;
    const QFileInfo info(filePath_);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    if (!problems_.empty() && info.exists()) {
        // Lines that could not be read are about to be dropped: keep the old file aside.
        const QString bad = filePath_ + QStringLiteral(".bad");
        // QFile::copy does not overwrite an existing file, so an older .bad is removed first; a
        // failed copy does not stop the save.
        QFile::remove(bad);
        QFile::copy(filePath_, bad);
    }
    const QByteArray text = Serialise();
    if (cmcSaveFileDurably(QFile::encodeName(filePath_).toStdString(),
                           std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                           saveFaults_) != cmcDurableStep::None)
        return false;
    // The dropped lines are now gone from the file, so they are no longer reported and later saves
    // make no new .bad copy.
    problems_.clear();
    dirty_ = false;
    return true;
}

const cmcIniSettingsStore::Value* cmcIniSettingsStore::find(cmcSettingsRoot root, const std::string& keyPath,
                                                            const std::string& name) const
{
    // Lookups never create a section, unlike write.
    const auto key = keys_.find({root, keyPath});
    if (key == keys_.end())
        return nullptr;
    const auto value = key->second.find(name);
    return value == key->second.end() ? nullptr : &value->second;
}

std::optional<std::int32_t> cmcIniSettingsStore::ReadInteger(cmcSettingsRoot root, const std::string& keyPath,
                                                             const std::string& name)
{
    const Value* value = find(root, keyPath, name);
    // Types are strict: a value stored as text gives no integer, and the reverse.
    if (!value || !std::holds_alternative<std::int32_t>(*value))
        return std::nullopt;
    return std::get<std::int32_t>(*value);
}

std::optional<std::string> cmcIniSettingsStore::ReadText(cmcSettingsRoot root, const std::string& keyPath,
                                                         const std::string& name)
{
    const Value* value = find(root, keyPath, name);
    if (!value || !std::holds_alternative<std::string>(*value))
        return std::nullopt;
    return std::get<std::string>(*value);
}

bool cmcIniSettingsStore::write(cmcSettingsRoot root, const std::string& keyPath, const std::string& name,
                                Value value)
{
    // The key path stands on a line of its own in the file.
    if (hasControl(keyPath))
        return false;
    auto& values = keys_[{root, keyPath}];
    // try_emplace inserts a copy when the name is new; otherwise the stored value is compared.
    // Writing an equal value leaves the store clean, so Flush has nothing to do.
    const auto [slot, inserted] = values.try_emplace(name, value);
    if (inserted || slot->second != value) {
        slot->second = std::move(value);
        dirty_ = true;
    }
    return true;
}

bool cmcIniSettingsStore::WriteInteger(cmcSettingsRoot root, const std::string& keyPath,
                                       const std::string& name, std::int32_t value)
{
    return write(root, keyPath, name, value);
}

bool cmcIniSettingsStore::WriteText(cmcSettingsRoot root, const std::string& keyPath, const std::string& name,
                                    const std::string& value)
{
    return write(root, keyPath, name, value);
}

bool cmcIniSettingsStore::DeleteKey(cmcSettingsRoot root, const std::string& keyPath,
                                    const std::string& subkey)
{
    // Holds the count of erased entries, or nothing when cmcEraseSubkey refuses. Only a count
    // above zero marks the store changed; zero still returns true.
    const std::optional<std::size_t> erased = cmcEraseSubkey(keys_, root, keyPath, subkey);
    if (erased.value_or(0) > 0)
        dirty_ = true;
    return erased.has_value();
}
