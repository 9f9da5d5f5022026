#pragma once
// The frame rules of the clone protocol, shared by the clone driver, the model driver, the
// clone manager and, from the radio's side, by the radio simulator: the frame builder, hex
// templates, wake-up script segments, the ASCII hexadecimal data record with its checksum,
// and the text of the end frame.
//
// A frame on the wire is FE FE, the addresses (EE EF from the program, EF EE from the
// radio), a command byte, a body and FD. Since FE and FD delimit frames, memory data
// travels as upper-case ASCII hexadecimal text.
#include "image/cmcBuff.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::uint8_t cmcFrameStart = 0xFE;
inline constexpr std::uint8_t cmcFrameEnd = 0xFD;
inline constexpr std::uint8_t cmcAddrRadio = 0xEE;   // "to" in frames from the program
inline constexpr std::uint8_t cmcAddrProgram = 0xEF; // "from" in frames from the program
inline constexpr std::uint8_t cmcAck = 0xFB;         // ready, or block received
inline constexpr std::uint8_t cmcRefusal = 0xFA;

inline constexpr std::uint8_t cmcCmdInfoRequest = 0xE0;
inline constexpr std::uint8_t cmcCmdInfoAnswer = 0xE1;
inline constexpr std::uint8_t cmcCmdRead = 0xE2;
inline constexpr std::uint8_t cmcCmdWrite = 0xE3;
inline constexpr std::uint8_t cmcCmdData = 0xE4;
inline constexpr std::uint8_t cmcCmdEnd = 0xE5;
inline constexpr std::uint8_t cmcCmdWriteDone = 0xE6;
inline constexpr std::uint8_t cmcCmdService = 0xE8;

// Sub-commands of the service command that prepare a clone operation.
inline constexpr std::uint8_t cmcSubSpeed = 0x01;     // argument "27" or "09": the other line speed
inline constexpr std::uint8_t cmcSubDirection = 0x55; // argument "00" read, "01" write
inline constexpr std::uint8_t cmcSubPassword = 0x99;  // length, checksum and characters

// The words that address the network adaptor accessory instead of the radio.
inline constexpr std::uint16_t cmcAccessoryWord1 = 0x8827;
inline constexpr std::uint16_t cmcAccessoryWord2 = 0x0100;

// Which way a frame travels; it decides the two addresses after FE FE.
enum class cmcFrameDirection { ToRadio, ToProgram };

// One frame, built from the named bytes: FE FE, the addresses of the direction and the
// command byte at once, then the body piece by piece. The closing FD is added whenever the
// frame is taken, so a frame always leaves complete.
class cmcFrameBuilder {
public:
    cmcFrameBuilder(cmcFrameDirection direction, std::uint8_t command);

    cmcFrameBuilder& Byte(std::uint8_t b);
    cmcFrameBuilder& Word(std::uint16_t w); // high byte first
    cmcFrameBuilder& Raw(const std::uint8_t* data, int count);
    cmcFrameBuilder& Text(std::string_view text);
    // The byte as two upper-case ASCII hexadecimal digits.
    cmcFrameBuilder& AsciiHex(std::uint8_t b);
    // The data record text of cmcAppendRecordText.
    cmcFrameBuilder& Record(int address, const std::uint8_t* data, int count);

    // The frame, FD included, added after the content of out.
    void AppendTo(cmcBuff& out) const;
    [[nodiscard]] std::vector<std::uint8_t> Wire() const;

private:
    cmcBuff open_; // the frame without its FD
};

// The name every end frame carries before its frame count.
inline constexpr std::string_view cmcEndName = "Zelk Inc.";

// A hex template (already printf-formatted): every hexadecimal digit becomes a nibble,
// nibbles pair into bytes high nibble first, every other character is ignored; an odd last
// nibble becomes a byte whose low nibble is 0. Appends the bytes; answers how many.
int cmcAppendHexTemplate(cmcBuff& out, std::string_view text);
[[nodiscard]] std::vector<std::uint8_t> cmcHexTemplateBytes(std::string_view text);

// The byte as two upper-case ASCII hexadecimal digits (0x3C gives '3' 'C').
void cmcAppendAsciiHex(cmcBuff& out, std::uint8_t byte);
// The value of an upper-case hexadecimal digit character; -1 for any other character.
[[nodiscard]] int cmcUpperHexValue(std::uint8_t c);

// Two's complement of the sum of address high, address low, count and data, modulo 256,
// so that all bytes of a record, checksum included, add up to 0.
[[nodiscard]] std::uint8_t cmcRecordChecksum(int address, const std::uint8_t* data, int count);
// The record text "%04X%02X" of address and count, each data byte as two digits, then the
// checksum as two digits (address 0x0010 with 01 02 gives 0010020102EB).
void cmcAppendRecordText(cmcBuff& out, int address, const std::uint8_t* data, int count);

struct cmcDataRecord {
    int address = 0;
    std::vector<std::uint8_t> data;
};

enum class cmcRecordCheck {
    Ok,
    Length,    // the text length is 2 or 3 modulo 4
    Character, // a character other than '0'-'9', 'A'-'F'
    Count,     // the decoded bytes are not count + 4
    Checksum,  // the bytes do not add up to 0 modulo 256
};

// Decodes a record text (the body of a data frame after the command byte) by the rules
// the radio's records must follow; the record is filled only when the answer is Ok.
[[nodiscard]] cmcRecordCheck cmcDecodeRecordText(const std::uint8_t* text, int length, cmcDataRecord& record);

// The end frame's body: the name, then (withCount) the frame count modulo 256 as two
// upper-case ASCII hexadecimal digits.
void cmcAppendEndText(cmcBuff& out, int frameCount, bool withCount);
[[nodiscard]] std::string cmcEndText(int frameCount, bool withCount);

// One segment of a wake-up script. A segment that begins with '(' runs to the next ')' and
// holds line settings for the serial link; any other runs to the next '(' or the end and
// is a hex template without %-fields.
struct cmcScriptSegment {
    bool lineSettings = false;
    std::string text; // the settings without the parentheses, or the template
};

// Takes the first segment off the front of script (the whole script when the rest would
// be shorter than the segment). Call only while the script is not empty.
[[nodiscard]] cmcScriptSegment cmcTakeScriptSegment(std::string& script);
