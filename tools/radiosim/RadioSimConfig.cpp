/*
 * Builds the clone information record the simulated radio reports, and turns the command line of
 * torvane-radiosim into options. ParseRadioSimOptions walks the arguments once, consuming the
 * value after each option that takes one, and checks it with parseNumber or its own rule. It hands
 * --fault values to ParseRadioSimFault. The first problem ends the walk with an error text. Checks
 * that join two options run only after the walk, so options may come in any order.
 * RadioSimInfoRecord reads the finished config, so its password flags and last address follow
 * these options.
 */
#include "radiosim/RadioSimConfig.h"

#include "base/cmcText.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {
// A whole number in C notation (decimal, or hexadecimal with 0x) within low..high.
std::optional<long> parseNumber(const std::string& text, int base, long low, long high)
{
    // strtol would skip leading blanks, so they are refused here.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())))
        return std::nullopt;
    // Cleared first so an out-of-range result, which strtol marks in errno, is not confused with
    // an earlier error.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, base);
    // Any trailing character rejects the text, e.g. "12x"; with base 0 the prefix picks the base,
    // so "0x1F" and "31" both give 31.
    if (errno != 0 || *end != '\0' || value < low || value > high)
        return std::nullopt;
    return value;
}

void putText(std::array<std::uint8_t, RadioSimInfoSize>& r, int at, const std::string& text)
{
    // Each character goes in as a byte from offset at, with no terminator.
    for (std::size_t i = 0; i < text.size(); ++i)
        r[static_cast<std::size_t>(at) + i] = static_cast<std::uint8_t>(text[i]);
}

// Bytes that would end or restart the information frame on the wire.
bool isDelimiter(long value)
{
    // The revision bytes go raw into the record, so the option parser refuses these two values.
    return value == 0xFD || value == 0xFE;
}
} // namespace

std::array<std::uint8_t, RadioSimInfoSize> RadioSimInfoRecord(const RadioSimConfig& config)
{
    // Bytes not set below stay 0; the first byte holds the record's size.
    std::array<std::uint8_t, RadioSimInfoSize> r{};
    r[0] = RadioSimInfoSize;
    putText(r, 2, "TORVANE RADIOSIM");
    putText(r, 18, "SIMULATED RADIO ");
    r[34] = config.revision;
    r[35] = config.mapRevision;
    putText(r, 37, "000A0B00000C");
    r[49] = 0x01;
    r[50] = 0x04;              // option 2
    r[51] = 0x10;              // DSP present
    r[52] = 0xC0;              // front unit; MCU, SCU and PC board
    std::uint8_t flags = 0x01; // PC board address present
    // A password sets 0x08, and 0x10 too when reads need none; e.g. a password without
    // --password-for-read gives 0x19.
    if (!config.password.empty()) {
        flags |= 0x08;
        if (!config.passwordForRead)
            flags |= 0x10;
    }
    r[53] = flags;
    // Only the low 16 bits, as four upper-case hex digits; 0x1234 gives "1234".
    putText(r, 56, Format("%04X", static_cast<unsigned>(config.lastAddress & 0xFFFF)));
    putText(r, 60, "1A2B");
    putText(r, 72, "3C4D");
    putText(r, 76, "12");
    putText(r, 82, "5E6F");
    putText(r, 87, "C0A8000B");
    r[99] = 0x10;
    r[100] = 0x0A;
    r[101] = 0x11;
    r[102] = 0x12;
    putText(r, 103, "7A8B");
    putText(r, 107, "9C0D");
    putText(r, 127, "01360");
    putText(r, 132, "01740");
    return r;
}

bool ParseRadioSimFault(const std::string& text, RadioSimFaults& faults)
{
    const std::size_t at = text.find('@');
    // Without '@' the whole text is the name and no count is given.
    const std::string name = text.substr(0, at);
    std::optional<long> n;
    if (at != std::string::npos) {
        n = parseNumber(text.substr(at + 1), 10, 0, 1000000);
        if (!n)
            return false;
    }
    const int count = static_cast<int>(n.value_or(0));
    // Only these five take a count, so "refuse@3" fails; "stall" alone means stall@0, while
    // bad-checksum, busy and corrupt-write default to 1.
    const bool takesCount = name == "bad-checksum" || name == "stall" || name == "drop" || name == "busy" ||
                           name == "corrupt-write";
    if (n && !takesCount)
        return false;
    if (name == "silent")
        faults.silent = true;
    else if (name == "refuse")
        faults.refuse = true;
    else if (name == "bad-checksum")
        faults.badChecksumRecord = n ? count : 1;
    else if (name == "bad-count")
        faults.badCount = true;
    else if (name == "stall")
        faults.stallAfter = count;
    else if (name == "drop")
        faults.dropAfter = count;
    else if (name == "write-fail")
        faults.writeFail = true;
    else if (name == "busy")
        faults.busyWrites = n ? count : 1;
    else if (name == "corrupt-write")
        faults.corruptRecord = n ? count : 1;
    else
        return false;
    // A count of 0 fails for the two faults counted from 1; stall@0 and drop@0 stay valid.
    return !(name == "bad-checksum" && faults.badChecksumRecord < 1) &&
           !(name == "corrupt-write" && faults.corruptRecord < 1);
}

const char* RadioSimUsage()
{
    return "usage: torvane-radiosim (--tcp HOST:PORT | --pty) [--image FILE] [--save FILE]\n"
           "         [--revision N] [--map-rev N] [--password TEXT] [--password-for-read]\n"
           "         [--last-address HEX] [--baud N] [--pace] [--echo] [--log FILE]\n"
           "         [--fault NAME[@N]]... [--adjust-peak N] [--adjust-plateau N]\n"
           "         [--adjust-gain PERCENT] [--adjust-offset N]\n"
           "faults: silent, refuse, bad-checksum@N, bad-count, stall@N, drop@N, write-fail, busy@N,\n"
           "        corrupt-write@N\n";
}

RadioSimOptions ParseRadioSimOptions(const std::vector<std::string>& arguments)
{
    RadioSimOptions o;
    RadioSimConfig& c = o.config;
    // Returns a copy of the options with the error set, keeping whatever was parsed before it.
    const auto refuse = [&o](std::string why) {
        o.error = std::move(why);
        return o;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // A value is simply the next argument, so "--image --pace" takes "--pace" as the file
        // name.
        const bool hasValue = i + 1 < arguments.size();
        const std::string value = hasValue ? arguments[i + 1] : std::string();
        const bool takesValue = a == "--tcp" || a == "--image" || a == "--save" || a == "--revision" ||
                                a == "--map-rev" || a == "--password" || a == "--last-address" ||
                                a == "--log" || a == "--fault" || a == "--baud" || a == "--adjust-peak" ||
                                a == "--adjust-plateau" || a == "--adjust-gain" || a == "--adjust-offset";
        if (takesValue && !hasValue)
            return refuse(a + " needs a value");
        if (takesValue)
            ++i;
        if (a == "--tcp") {
            // The last colon splits, so the host may hold colons; ":5000" is refused for its empty
            // host.
            const std::size_t colon = value.rfind(':');
            const auto port = colon == std::string::npos ? std::nullopt
                                                         : parseNumber(value.substr(colon + 1), 10, 0, 65535);
            if (!port || colon == 0)
                return refuse("--tcp wants HOST:PORT with a port of 0 to 65535");
            o.tcpHost = value.substr(0, colon);
            o.tcpPort = static_cast<int>(*port);
        } else if (a == "--pty") {
            o.pty = true;
        } else if (a == "--image") {
            o.imagePath = value;
        } else if (a == "--save") {
            o.savePath = value;
        } else if (a == "--log") {
            o.logPath = value;
        } else if (a == "--revision" || a == "--map-rev") {
            // Base 0: decimal, 0x hex or leading-0 octal; "0x12" gives 18.
            const auto n = parseNumber(value, 0, 0, 255);
            if (!n || isDelimiter(*n))
                return refuse(a + " wants a byte value other than 0xFD and 0xFE");
            (a == "--revision" ? c.revision : c.mapRevision) = static_cast<std::uint8_t>(*n);
        } else if (a == "--password") {
            if (value.empty() || value.size() > 16 || !IsPrintableAscii(value))
                return refuse("--password wants 1 to 16 printable ASCII characters");
            c.password = value;
        } else if (a == "--password-for-read") {
            c.passwordForRead = true;
        } else if (a == "--last-address") {
            // Read as hexadecimal, so "7FF" is 0x07FF.
            const auto n = parseNumber(value, 16, 0x000F, 0xFF7F);
            if (!n)
                return refuse("--last-address wants a hexadecimal address of 000F to FF7F");
            c.lastAddress = static_cast<int>(*n);
        } else if (a == "--baud") {
            const auto n = parseNumber(value, 10, 1, 4000000);
            if (!n)
                return refuse("--baud wants a positive number");
            c.baud = static_cast<int>(*n);
        } else if (a == "--pace") {
            c.pace = true;
        } else if (a == "--echo") {
            c.echo = true;
        } else if (a == "--adjust-peak" || a == "--adjust-plateau" || a == "--adjust-offset") {
            const auto n = parseNumber(value, 10, 0, 255);
            if (!n)
                return refuse(a + " wants a number of 0 to 255");
            (a == "--adjust-peak" ? c.adjust.peak : a == "--adjust-plateau" ? c.adjust.plateau : c.adjust.offset) =
                static_cast<int>(*n);
        } else if (a == "--adjust-gain") {
            const auto n = parseNumber(value, 10, 0, 1000);
            if (!n)
                return refuse("--adjust-gain wants a percentage of 0 to 1000");
            c.adjust.gainPercent = static_cast<int>(*n);
        } else if (a == "--fault") {
            // Each --fault adds to the faults already set, so several combine.
            if (!ParseRadioSimFault(value, c.faults))
                return refuse("unknown fault '" + value + "'");
        } else {
            return refuse("unknown argument '" + a + "'");
        }
    }
    // A tcpPort of 0 or more means --tcp was seen; both or neither are refused.
    if ((o.tcpPort >= 0) == o.pty)
        return refuse("choose one of --tcp HOST:PORT and --pty");
    // Checked after the walk so the two options may come in either order.
    if (c.passwordForRead && c.password.empty())
        return refuse("--password-for-read needs --password");
    return o;
}
