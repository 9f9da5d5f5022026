#pragma once
// Why a serial port could not be opened, in words the user can act on: the port is not
// there, the account may not use it (and which group grants it, and for a cable on USB what
// the cable rule file does for it), or another program holds it (and which one, when it can
// be seen).
#include <string>
#include <vector>

// The udev rule file installed with the program: it gives the user logged in at the seat
// access to the USB serial converters of programming cables.
inline constexpr const char* cmcCableRuleName = "70-torvane-cables.rules";

// What the cable rule file does for a device.
enum class cmcCableRule {
    NotUsb,       // not a serial converter on USB: the rule cannot help
    NotInstalled, // udev has no such rule file, or an empty one masks it
    Listed,       // the rule file names the cable's ids
    NotListed,    // the rule file is there but does not name them
};

// A process that has the device open or holds its lock file.
struct cmcPortHolder {
    int pid = 0;
    std::string program; // its command name; "" when unknown
};

// Who may use a device and whether this process is one of them.
struct cmcPortAccess {
    bool exists = false;
    bool permitted = false;    // this process may read and write it
    std::string group;         // the device's group ("" when unknown)
    bool groupMayUse = false;  // the group has read and write permission
    bool memberNow = false;    // this process runs with the group
    bool memberListed = false; // the account is listed in the group (a new login takes it on)
    std::string user;          // the account name
    std::string usbId;         // "vvvv:pppp" of a serial converter on USB; "" otherwise
    cmcCableRule cableRule = cmcCableRule::NotUsb;
};

[[nodiscard]] cmcPortAccess CheckPortAccess(const std::string& device);

// The USB ids "vvvv:pppp" of the terminal device named ttyName ("ttyUSB0"), read from the
// USB device above it in the sysfs tree at sysRoot; "" when no USB device is above it.
[[nodiscard]] std::string FindUsbId(const std::string& ttyName, const std::string& sysRoot = "/sys");

// Whether a rule text gives the cable usbId access: a rule line that matches its vendor and
// product (udev patterns: *, ?, [...] and | alternatives) and adds the uaccess tag.
[[nodiscard]] bool CableRuleLists(const std::string& ruleText, const std::string& usbId);

// What the cable rule file does for usbId. udev's rule folders in its order of precedence:
// the first that holds the file decides.
[[nodiscard]] std::vector<std::string> UdevRuleFolders();
[[nodiscard]] cmcCableRule CheckCableRule(const std::string& usbId,
                                          const std::vector<std::string>& folders = UdevRuleFolders());

// Processes holding device: open descriptors seen in /proc (of the processes this account
// may inspect) and the lock files of the serial-port locking convention.
[[nodiscard]] std::vector<cmcPortHolder> FindPortHolders(const std::string& device);

// The message for a port that could not be opened. portLabel names the port for the user
// ("5" or the device path); refused tells that the port service was denied the device
// (in use, or locked, when access itself is allowed); systemText is its own error text.
// Refused access to a cable on USB adds what the cable rule file can do for it.
[[nodiscard]] std::string DescribeAccessProblem(const cmcPortAccess& access, const std::string& portLabel);
[[nodiscard]] std::string DescribePortOpenFailure(const std::string& device, const std::string& portLabel,
                                                  bool refused, const std::string& systemText);
