/*
 * Explains on Linux why a serial port could not be opened, by inspecting the device itself.
 * DescribePortOpenFailure checks in turn whether the device exists, whether this user may read and
 * write it, and which processes hold it: open descriptors under /proc first, then serial lock
 * files. When none of these applies, it falls back to the refused flag or the system's message.
 * Access failures get group advice from CheckPortAccess, and for USB serial devices the udev rules
 * folders are searched for the cable rule file to say whether it lists the cable.
 */
#include "platform/cmcPortDiagnosis.h"

#include "base/cmcGTex.h"
#include "base/cmcTextTables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QString>

#include <fnmatch.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {
QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

QString Text(const char* key)
{
    return Q(MainText().GetMultiLineText(key));
}

// Returns the short program name the kernel keeps for the process, or empty when it is gone or
// unreadable.
std::string ProgramOf(int pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return comm.readAll().trimmed().toStdString();
}

bool ProcessAlive(int pid)
{
    return pid > 0 && QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}

// The lock file name of the serial-port locking convention: "LCK.." and the device path
// below /dev with its slashes as underscores ("LCK..ttyUSB0", "LCK..pts_3").
QString LockName(const QString& canonical)
{
    QString name =
        canonical.startsWith(QStringLiteral("/dev/")) ? canonical.mid(5) : QFileInfo(canonical).fileName();
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("LCK..") + name;
}

std::string FirstLine(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// A udev match value: glob patterns, alternatives separated by '|'.
bool UdevMatches(const std::string& pattern, const std::string& value)
{
    std::size_t from = 0;
    for (;;) {
        const std::size_t bar = pattern.find('|', from);
        const std::string alternative = pattern.substr(from, bar == std::string::npos ? bar : bar - from);
        if (::fnmatch(alternative.c_str(), value.c_str(), 0) == 0)
            return true;
        if (bar == std::string::npos)
            return false;
        from = bar + 1;
    }
}

QString CableRuleAdvice(const cmcPortAccess& access)
{
    const char* key = nullptr;
    switch (access.cableRule) {
    case cmcCableRule::NotUsb:
        return {};
    case cmcCableRule::NotInstalled:
        key = "GI_AppMess_Port_CableRuleMissing";
        break;
    case cmcCableRule::NotListed:
        key = "GI_AppMess_Port_CableNotListed";
        break;
    case cmcCableRule::Listed:
        key = "GI_AppMess_Port_CableListed";
        break;
    }
    // The leading newline lets the result be appended straight after the access advice.
    return QStringLiteral("\n") + Text(key).arg(Q(cmcCableRuleName), Q(access.usbId));
}
} // namespace

std::string FindUsbId(const std::string& ttyName, const std::string& sysRoot)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // The root is made canonical so that the canonical paths walked below can be compared with it.
    const fs::path root = fs::canonical(sysRoot, error);
    // A name with a slash is refused, so the lookup cannot leave class/tty.
    if (error || ttyName.empty() || ttyName.find('/') != std::string::npos)
        return {};
    // The class entry links to the device in the tree; the USB device that carries its
    // interface is the first folder above with both ids.
    fs::path at = fs::canonical(root / "class" / "tty" / ttyName, error);
    if (error)
        return {};
    // The walk stops at the sysfs root or the filesystem root; a device with no USB parent gives
    // an empty id.
    for (; at != root && at != at.parent_path(); at = at.parent_path()) {
        if (fs::exists(at / "idVendor", error) && fs::exists(at / "idProduct", error)) {
            const std::string vendor = FirstLine(at / "idVendor");
            const std::string product = FirstLine(at / "idProduct");
            // An id file that exists but is empty gives no id at all rather than half of one.
            if (vendor.empty() || product.empty())
                return {};
            return vendor + ":" + product;
        }
    }
    return {};
}

bool CableRuleLists(const std::string& ruleText, const std::string& usbId)
{
    const std::size_t colon = usbId.find(':');
    if (colon == std::string::npos)
        return false;
    const std::string vendor = usbId.substr(0, colon);
    const std::string product = usbId.substr(colon + 1);
    static const std::regex vendorMatch(R"re(ATTRS\{idVendor\}\s*==\s*"([^"]*)")re");
    static const std::regex productMatch(R"re(ATTRS\{idProduct\}\s*==\s*"([^"]*)")re");
    static const std::regex uaccess(R"re(TAG\s*\+=\s*"uaccess")re");
    std::istringstream lines(ruleText);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        std::smatch v;
        std::smatch p;
        // Vendor, product and the uaccess tag must all be on the same rule line; only the first
        // ATTRS{idVendor} and ATTRS{idProduct} of a line are looked at.
        if (std::regex_search(line, v, vendorMatch) && std::regex_search(line, p, productMatch) &&
            std::regex_search(line, uaccess) && UdevMatches(v[1], vendor) && UdevMatches(p[1], product))
            return true;
    }
    return false;
}

std::vector<std::string> UdevRuleFolders()
{
    // Listed from highest precedence to lowest, the order CheckCableRule relies on.
    return {"/etc/udev/rules.d", "/run/udev/rules.d", "/usr/local/lib/udev/rules.d", "/usr/lib/udev/rules.d",
            "/lib/udev/rules.d"};
}

cmcCableRule CheckCableRule(const std::string& usbId, const std::vector<std::string>& folders)
{
    if (usbId.empty())
        return cmcCableRule::NotUsb;
    // The first folder holding the rule file decides, and lower folders are not read, since a
    // higher one overrides them.
    for (const std::string& folder : folders) {
        const std::filesystem::path path = std::filesystem::path(folder) / cmcCableRuleName;
        std::error_code error;
        if (!std::filesystem::exists(path, error))
            continue;
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        // An empty file (or a link to /dev/null) in a folder of higher precedence masks it.
        if (text.str().find("ATTRS{") == std::string::npos)
            return cmcCableRule::NotInstalled;
        return CableRuleLists(text.str(), usbId) ? cmcCableRule::Listed : cmcCableRule::NotListed;
    }
    return cmcCableRule::NotInstalled;
}

cmcPortAccess CheckPortAccess(const std::string& device)
{
    cmcPortAccess access;
    struct stat st {};
    if (::stat(device.c_str(), &st) != 0)
        return access;
    access.exists = true;
    // access() checks with the real user and group ids rather than the effective ones.
    access.permitted = ::access(device.c_str(), R_OK | W_OK) == 0;
    // The group grants use only when it has both the read and the write bit.
    access.groupMayUse = (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    if (const group* g = ::getgrgid(st.st_gid))
        access.group = g->gr_name;
    // memberNow means the running process already has the device's group, as its effective group
    // or a supplementary one.
    access.memberNow = ::getegid() == st.st_gid;
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    if (!groups.empty() && ::getgroups(static_cast<int>(groups.size()), groups.data()) >= 0)
        access.memberNow =
            access.memberNow || std::find(groups.begin(), groups.end(), st.st_gid) != groups.end();
    // memberListed comes from the group database, so a user added to the group after logging in
    // has it true while memberNow is still false; DescribeAccessProblem tells these cases apart.
    if (const passwd* pw = ::getpwuid(::geteuid())) {
        access.user = pw->pw_name;
        int count = 64;
        std::vector<gid_t> listed(static_cast<std::size_t>(count));
        // getgrouplist fails when 64 entries are too few and sets count to the number needed, so
        // the list is grown and read again.
        if (::getgrouplist(pw->pw_name, pw->pw_gid, listed.data(), &count) < 0) {
            listed.resize(static_cast<std::size_t>(count));
            ::getgrouplist(pw->pw_name, pw->pw_gid, listed.data(), &count);
        }
        listed.resize(static_cast<std::size_t>(std::max(count, 0)));
        access.memberListed = std::find(listed.begin(), listed.end(), st.st_gid) != listed.end();
    }
    if (S_ISCHR(st.st_mode)) {
        // The canonical path follows links such as those under /dev/serial/by-id, so the sysfs
        // lookup gets the kernel's device name.
        const QString canonical = QFileInfo(Q(device)).canonicalFilePath();
        access.usbId = FindUsbId(QFileInfo(canonical).fileName().toStdString());
        access.cableRule = CheckCableRule(access.usbId);
    }
    return access;
}

std::vector<cmcPortHolder> FindPortHolders(const std::string& device)
{
    std::vector<cmcPortHolder> holders;
    const QString canonical = QFileInfo(Q(device)).canonicalFilePath();
    if (canonical.isEmpty())
        return holders;
    // A pid found by both searches is listed once, in the order it was found.
    const auto add = [&](int pid) {
        if (std::none_of(holders.begin(), holders.end(),
                         [pid](const cmcPortHolder& h) { return h.pid == pid; }))
            holders.push_back({pid, ProgramOf(pid)});
    };

    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const int pid = entry.toInt(&numeric);
        if (!numeric)
            continue;
        const QDir fds(proc.filePath(entry + QStringLiteral("/fd")));
        // Folders of processes this user cannot inspect give no entries and are passed over; lock
        // files may still name those processes.
        for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            // The descriptor link is resolved to an absolute path and compared with the device's
            // canonical path.
            if (QFileInfo(fds.filePath(fd)).symLinkTarget() == canonical) {
                add(pid);
                break;
            }
        }
    }

    // Lock files name their holder even when its descriptors cannot be seen.
    const QString lockName = LockName(canonical);
    for (const char* folder : {"/var/lock", "/run/lock", "/var/spool/locks", "/var/spool/uucp", "/etc/locks",
                               "/tmp", "/var/tmp"}) {
        const QString path = QDir(QString::fromLatin1(folder)).filePath(lockName);
        if (!QFileInfo::exists(path))
            continue;
        qint64 pid = 0;
        QString host;
        QString app;
        // Only lock files that name a still-running process count; stale ones are ignored.
        if (QLockFile(path).getLockInfo(&pid, &host, &app) && ProcessAlive(static_cast<int>(pid)))
            add(static_cast<int>(pid));
    }
    return holders;
}

std::string DescribeAccessProblem(const cmcPortAccess& access, const std::string& portLabel)
{
    // An ordinary group is a named, non-root group that the device grants read and write to, so
    // joining it would help.
    const bool ordinaryGroup = !access.group.empty() && access.group != "root" && access.groupMayUse;
    QString advice;
    // Listed but not yet effective means the user joined the group after logging in.
    if (ordinaryGroup && access.memberListed && !access.memberNow)
        advice = Text("GI_AppMess_Port_Relogin").arg(Q(portLabel), Q(access.group));
    else if (ordinaryGroup && !access.memberListed)
        advice = Text("GI_AppMess_Port_NotMember")
                     .arg(Q(portLabel), Q(access.group),
                          Q(access.user.empty() ? std::string("$USER") : access.user));
    else
        advice = Text("GI_AppMess_Port_NoAccess").arg(Q(portLabel));
    return (advice + CableRuleAdvice(access)).toStdString();
}

std::string DescribePortOpenFailure(const std::string& device, const std::string& portLabel, bool refused,
                                    const std::string& systemText)
{
    const cmcPortAccess access = CheckPortAccess(device);
    // The checks go from the plainest cause to the vaguest, and only the first that applies is
    // reported.
    if (!access.exists)
        return Text("GI_AppMess_Port_Missing").arg(Q(portLabel)).toStdString();
    if (!access.permitted)
        return DescribeAccessProblem(access, portLabel);
    const std::vector<cmcPortHolder> holders = FindPortHolders(device);
    if (!holders.empty()) {
        // Only the first holder is named; "?" is shown when its program name could not be read.
        const cmcPortHolder& h = holders.front();
        return Text("GI_AppMess_Port_HeldBy")
            .arg(Q(portLabel), Q(h.program.empty() ? std::string("?") : h.program), QString::number(h.pid))
            .toStdString();
    }
    // With no holder found, the caller's refused flag picks the plain "held" message over the
    // system's error text.
    if (refused)
        return Text("GI_AppMess_Port_Held").arg(Q(portLabel)).toStdString();
    return Text("GI_AppMess_Port_Failed").arg(Q(portLabel), Q(systemText)).toStdString();
}
