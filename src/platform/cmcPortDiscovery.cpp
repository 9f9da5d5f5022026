/*
 * Finds the serial devices of the system and gives each a port number for the port choice boxes.
 * The first listing call on an object runs scan, which gathers the paths the enumeration source
 * reports, the ttyUSB* and ttyACM* nodes and the by-id links under devRoot. It drops the paths
 * that are not present, sorts by Rank and then NaturalLess, and hands each path to the map built
 * on the settings store. The listing methods then read numbers and devices back from the map and
 * keep only the devices present at that moment. The free functions at the end build a new object
 * over cmcSettings() for each call, so each call scans anew.
 */
#include "platform/cmcPortDiscovery.h"

#include "base/cmcGTex.h"
#include "base/cmcText.h"
#include "base/cmcTextTables.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QStyle>

#include <sys/stat.h>

#include <algorithm>

namespace {
QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

// The last path component, or the whole path when it has no slash; "/dev/ttyUSB0" gives "ttyUSB0".
std::string Base(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// substr clamps to the text, so a text shorter than the prefix compares unequal instead of
// throwing.
bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// Numbering order: the built-in UARTs first, then USB adaptors, then modems, other ports,
// and the stable by-id names last.
int Rank(const std::string& path)
{
    // The by-id test comes first, so a by-id link ranks 4 whatever its own name starts with.
    const std::string base = Base(path);
    if (path.find("/serial/by-id/") != std::string::npos)
        return 4;
    if (StartsWith(base, "ttyS"))
        return 0;
    if (StartsWith(base, "ttyUSB"))
        return 1;
    if (StartsWith(base, "ttyACM"))
        return 2;
    return 3;
}

// Full paths of the entries in folder matching patterns; an empty list matches every name.
// QDir::System is needed for device nodes, which are not regular files.
std::vector<std::string> Entries(const QString& folder, const QStringList& patterns)
{
    std::vector<std::string> paths;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(patterns, QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        paths.push_back(dir.filePath(name).toStdString());
    return paths;
}

// Refills the box only when its texts differ from lines, because clear() would also drop the box's
// current item and edit text.
void ReplaceItemsWhenChanged(QComboBox& box, const std::vector<std::string>& lines)
{
    bool same = box.count() == static_cast<int>(lines.size());
    for (int i = 0; same && i < box.count(); ++i)
        same = box.itemText(i) == Q(lines[static_cast<std::size_t>(i)]);
    if (same)
        return;
    box.clear();
    for (const std::string& line : lines)
        box.addItem(Q(line));
}
} // namespace

// Reads the number after an optional "COM" prefix with LeadingNumber. Lines from
// ListPortDescriptions begin with their number, so "3: ..." reads back as 3.
int PortNumberOf(std::string_view text)
{
    return StartsWith(text, "COM") ? LeadingNumber(text.substr(3)) : LeadingNumber(text);
}

// Orders runs of digits by their value and every other character by its char value. For example,
// "ttyUSB2" is less than "ttyUSB10": at the runs "2" and "10" the shorter run is the smaller
// number.
bool NaturalLess(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            std::size_t ei = i;
            std::size_t ej = j;
            while (ei < a.size() && digit(a[ei]))
                ++ei;
            while (ej < b.size() && digit(b[ej]))
                ++ej;
            // Compare the runs as numbers: without leading zeros, the longer is larger.
            std::string_view ra = a.substr(i, ei - i);
            std::string_view rb = b.substr(j, ej - j);
            // Leading zeros are stripped, but one digit is always kept, so "000" becomes "0" and
            // "007" ties with "7".
            while (ra.size() > 1 && ra.front() == '0')
                ra.remove_prefix(1);
            while (rb.size() > 1 && rb.front() == '0')
                rb.remove_prefix(1);
            if (ra.size() != rb.size())
                return ra.size() < rb.size();
            if (ra != rb)
                return ra < rb;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j])
                return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // When one side runs out first, the side with fewer characters left is less; "ttyS" is less
    // than "ttyS1" (0 left against 1), and equal texts give false.
    return a.size() - i < b.size() - j;
}

// An empty path is absent without asking the file system; QFileInfo::exists follows links, so a
// by-id link whose target is gone counts as absent.
bool IsDevicePresent(const std::string& path)
{
    return !path.empty() && QFileInfo::exists(Q(path));
}

// Sets only systemPorts: QSerialPortInfo's list, taken as path plus description pairs.
cmcPortDiscovery::Source cmcPortDiscovery::SystemSource()
{
    Source source;
    source.systemPorts = [] {
        std::vector<cmcSerialDeviceInfo> ports;
        for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
            ports.push_back({info.systemLocation().toStdString(), info.description().toStdString()});
        return ports;
    };
    return source;
}

// Nothing is scanned here; the first listing call does it.
cmcPortDiscovery::cmcPortDiscovery(cmcSettingsStore& store, Source source)
    : map_(store), source_(std::move(source))
{
}

void cmcPortDiscovery::scan()
{
    // Runs once per object, so a device plugged in later is seen only by a new object.
    if (scanned_)
        return;
    scanned_ = true;
    // Without a systemPorts function, only the devRoot entries are found.
    system_ = source_.systemPorts ? source_.systemPorts() : std::vector<cmcSerialDeviceInfo>{};
    std::vector<std::string> found;
    for (const cmcSerialDeviceInfo& info : system_)
        found.push_back(info.path);
    // ttyS* only through the enumeration: most of those nodes have no UART behind them.
    for (std::string& path :
         Entries(Q(source_.devRoot), {QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")}))
        found.push_back(std::move(path));
    for (std::string& path : Entries(Q(source_.devRoot + "/serial/by-id"), {}))
        found.push_back(std::move(path));
    // Absent paths are removed before sorting and numbering, so they never receive a number.
    std::erase_if(found, [](const std::string& path) { return !IsDevicePresent(path); });
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
        const int ra = Rank(a);
        const int rb = Rank(b);
        return ra != rb ? ra < rb : NaturalLess(a, b);
    });
    // A path found both by enumeration and in devRoot is kept once.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    // Paths go to the map in Rank order, with IsDevicePresent given as its presence test.
    for (const std::string& path : found)
        map_.Assign(path, IsDevicePresent);
    devices_ = std::move(found);
}

std::vector<int> cmcPortDiscovery::ListDevicePorts()
{
    scan();
    std::vector<int> numbers;
    // Every map entry counts when its device exists now, including entries this scan did not find.
    for (const auto& [number, device] : map_.Entries())
        if (IsDevicePresent(device))
            numbers.push_back(number);
    return numbers;
}

std::vector<std::string> cmcPortDiscovery::ListRegistryPorts()
{
    std::vector<std::string> texts;
    // The same numbers as decimal text, the form the plain choice box lists.
    for (const int number : ListDevicePorts())
        texts.push_back(std::to_string(number));
    return texts;
}

std::vector<std::string> cmcPortDiscovery::ListPortDescriptions(const std::vector<int>& numbers)
{
    scan();
    // The requested numbers are sorted and de-duplicated; a number whose device is absent gives no
    // line, so the result can be shorter than numbers.
    std::vector<int> sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::vector<std::string> lines;
    for (const int number : sorted) {
        const std::string device = map_.DeviceOf(number);
        if (IsDevicePresent(device))
            lines.push_back(std::to_string(number) + ": " + describe(device) + " (" + device + ")");
    }
    return lines;
}

std::string cmcPortDiscovery::describe(const std::string& device) const
{
    // A by-id link resolves to its tty node, whose enumerated description may be the only one
    // available.
    const std::string target = QFileInfo(Q(device)).canonicalFilePath().toStdString();
    // The device path is tried before its target, and the first non-blank description wins.
    for (const std::string& path : {device, target})
        for (const cmcSerialDeviceInfo& info : system_)
            if (info.path == path && !TrimBlanks(info.description).empty())
                return TrimBlanks(info.description);
    // Without a description, a by-id link's own name is more telling than the generic text.
    if (device.find("/serial/by-id/") != std::string::npos)
        return Base(device);
    return MainText().GetText("GI_AppInd_Port_Generic");
}

int cmcPortDiscovery::AssignDevicePath(const std::string& path)
{
    struct stat st {};
    // Only an absolute path to an existing character device gets a number; anything else gives 0.
    // stat follows links, so a by-id link to a tty passes.
    if (path.empty() || path.front() != '/' || ::stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode))
        return 0;
    return map_.Assign(path, IsDevicePresent);
}

int cmcPortDiscovery::NumberOfChoice(std::string_view text)
{
    const std::string trimmed = TrimBlanks(text);
    // Text starting with '/' is a device path and is assigned a number; any other text is read as
    // a port number, such as "COM3" or "3: ...".
    if (!trimmed.empty() && trimmed.front() == '/')
        return AssignDevicePath(trimmed);
    return PortNumberOf(trimmed);
}

void cmcPortDiscovery::FillPortChoice(QComboBox& box)
{
    // The current number is read before the refill, so the same port can be selected again
    // afterwards.
    const int remembered = PortNumberOf(box.currentText().toStdString());
    ReplaceItemsWhenChanged(box, ListPortDescriptions(ListDevicePorts()));
    for (int i = 0; i < box.count(); ++i) {
        if (PortNumberOf(box.itemText(i).toStdString()) == remembered) {
            box.setCurrentIndex(i);
            break;
        }
    }
    // The popup gets the width of the widest line plus two "W" of slack, and a scrollbar's width
    // when there are more items than it shows at once, so long descriptions are not cut.
    const QFontMetrics metrics = box.view()->fontMetrics();
    int widest = 0;
    for (int i = 0; i < box.count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(box.itemText(i)));
    int width = widest + metrics.horizontalAdvance(QStringLiteral("WW"));
    if (box.count() > box.maxVisibleItems())
        width += box.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    box.view()->setMinimumWidth(width);
}

void cmcPortDiscovery::FillPlainPortChoice(QComboBox& box)
{
    const QString text = box.currentText();
    ReplaceItemsWhenChanged(box, ListRegistryPorts());
    // An editable box gets its typed text back; a fixed box keeps its choice only while the same
    // text is still listed.
    if (box.isEditable())
        box.setEditText(text);
    else if (const int i = box.findText(text); i >= 0)
        box.setCurrentIndex(i);
}

// Each of these calls builds a new object over the settings, so each call scans the devices again.
std::vector<std::string> ListRegistryPorts()
{
    return cmcPortDiscovery(cmcSettings()).ListRegistryPorts();
}

std::vector<int> ListDevicePorts()
{
    return cmcPortDiscovery(cmcSettings()).ListDevicePorts();
}

std::vector<std::string> ListPortDescriptions(const std::vector<int>& numbers)
{
    return cmcPortDiscovery(cmcSettings()).ListPortDescriptions(numbers);
}

void FillPortChoice(QComboBox& box)
{
    cmcPortDiscovery(cmcSettings()).FillPortChoice(box);
}

void FillPlainPortChoice(QComboBox& box)
{
    cmcPortDiscovery(cmcSettings()).FillPlainPortChoice(box);
}
