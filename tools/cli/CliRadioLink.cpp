/*
 * Turns the --tcp or --serial text of a radio command into link settings and a link factory, and
 * reports any bad value on standard error before returning none. CliOpenRadioLine fills the
 * network fields through networkSettings, then builds the factory, then resolves a serial port
 * number, then sets the speed. CliEnsureApplication makes the Qt core application that links and
 * timers need, but only when the process has none yet.
 */
#include "cli/CliRadioLink.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QHostInfo>

namespace {
// The network adaptor's address: a dotted IPv4 address, or a host name looked up once.
std::optional<indLinkSettings> networkSettings(const std::string& text)
{
    // The last colon splits host from port: "radio.local:5000" gives host "radio.local" and port
    // 5000.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
        CliComplain("radio: --tcp wants HOST:PORT.");
        return std::nullopt;
    }
    bool portOk = false;
    const int port = QString::fromStdString(text.substr(colon + 1)).toInt(&portOk);
    if (!portOk || port < 1 || port > 65535) {
        CliComplain("radio: the TCP port must be a number from 1 to 65535.");
        return std::nullopt;
    }
    const QString host = QString::fromStdString(text.substr(0, colon));
    QHostAddress address;
    // A literal IPv4 address is used as given; any other text goes to a blocking name lookup, and
    // the first IPv4 result found is kept.
    if (!address.setAddress(host) || address.protocol() != QAbstractSocket::IPv4Protocol) {
        // Cleared so that an address parsed as another protocol stays null when the lookup finds
        // no IPv4 result.
        address.clear();
        for (const QHostAddress& found : QHostInfo::fromName(host).addresses())
            if (found.protocol() == QAbstractSocket::IPv4Protocol) {
                address = found;
                break;
            }
    }
    if (address.isNull()) {
        CliComplain("radio: no IPv4 address for '" + host.toStdString() + "'.");
        return std::nullopt;
    }
    indLinkSettings settings;
    settings.network = true;
    settings.ipAddress = address.toString().toStdString();
    settings.tcpPort = port;
    return settings;
}

} // namespace

void CliComplain(const std::string& text)
{
    std::fprintf(stderr, "torvane-cli: %s\n", text.c_str());
}


std::optional<CliRadioLine> CliOpenRadioLine(const std::string& tcp, const std::string& serial, bool lowSpeed)
{
    CliRadioLine line;
    if (!tcp.empty()) {
        const std::optional<indLinkSettings> network = networkSettings(tcp);
        if (!network)
            return std::nullopt;
        line.settings = *network;
    }
    // An all-digit name is a port of the program's map, and the factory then gives its serial
    // links no store of its own. A device path instead gets a number from this run's map.
    bool digitsOnly = !serial.empty();
    for (const char c : serial)
        digitsOnly = digitsOnly && c >= '0' && c <= '9';
    line.links = std::make_unique<CliLinkFactory>(!digitsOnly);
    if (!serial.empty()) {
        // Only the first four digits are read, so "12345" becomes 1234, which the range check
        // rejects. Assign gives 0 for a path that names no device, which also fails the check.
        line.settings.comPort = digitsOnly ? std::stoi(serial.substr(0, 4)) : line.links->Assign(serial);
        if (line.settings.comPort < 1 || line.settings.comPort > 256) {
            CliComplain("radio: '" + serial + "' is not a serial device or port number (1 to 256).");
            return std::nullopt;
        }
    }
    line.settings.highSpeed = !lowSpeed;
    return line;
}

std::unique_ptr<QCoreApplication> CliEnsureApplication()
{
    // Static, because QCoreApplication keeps the argc reference and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "torvane-cli";
    static char* argv[] = {name, nullptr};
    // Gives null when an application already exists; otherwise the caller keeps the new one alive
    // for the whole exchange.
    if (QCoreApplication::instance() != nullptr)
        return nullptr;
    return std::make_unique<QCoreApplication>(argc, argv);
}
