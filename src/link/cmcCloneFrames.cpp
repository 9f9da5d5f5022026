/*
 * Builds and reads the byte-level pieces of the clone protocol. cmcFrameBuilder collects FE FE,
 * the two addresses, the command and the body in open_, and adds FD only when the frame is taken,
 * so the same frame can be taken more than once. cmcAppendRecordText writes the data record text
 * and cmcDecodeRecordText reads it back under the same checksum rule. The end text comes from
 * cmcAppendEndText for both sending and checking, and cmcAppendHexTemplate and
 * cmcTakeScriptSegment turn wake-up scripts into line settings and raw bytes.
 */
#include "link/cmcCloneFrames.h"

#include "base/cmcText.h"

// ToRadio gives FE FE EE EF and ToProgram gives FE FE EF EE, with the command byte following in
// both cases.
cmcFrameBuilder::cmcFrameBuilder(cmcFrameDirection direction, std::uint8_t command)
{
    const bool toRadio = direction == cmcFrameDirection::ToRadio;
    for (const std::uint8_t b : {cmcFrameStart, cmcFrameStart, toRadio ? cmcAddrRadio : cmcAddrProgram,
                                 toRadio ? cmcAddrProgram : cmcAddrRadio, command})
        open_.AppendByte(b);
}

cmcFrameBuilder& cmcFrameBuilder::Byte(std::uint8_t b)
{
    open_.AppendByte(b);
    return *this;
}

cmcFrameBuilder& cmcFrameBuilder::Word(std::uint16_t w)
{
    open_.AppendByte(static_cast<std::uint8_t>(w >> 8));
    open_.AppendByte(static_cast<std::uint8_t>(w & 0xFF));
    return *this;
}

cmcFrameBuilder& cmcFrameBuilder::Raw(const std::uint8_t* data, int count)
{
    open_.Append(data, count);
    return *this;
}

cmcFrameBuilder& cmcFrameBuilder::Text(std::string_view text)
{
    return Raw(reinterpret_cast<const std::uint8_t*>(text.data()), static_cast<int>(text.size()));
}

cmcFrameBuilder& cmcFrameBuilder::AsciiHex(std::uint8_t b)
{
    cmcAppendAsciiHex(open_, b);
    return *this;
}

cmcFrameBuilder& cmcFrameBuilder::Record(int address, const std::uint8_t* data, int count)
{
    cmcAppendRecordText(open_, address, data, count);
    return *this;
}

// open_ is left as it is, so each call appends the same frame with its FD.
void cmcFrameBuilder::AppendTo(cmcBuff& out) const
{
    out.Append(open_);
    out.AppendByte(cmcFrameEnd);
}

std::vector<std::uint8_t> cmcFrameBuilder::Wire() const
{
    std::vector<std::uint8_t> wire(open_.Data(), open_.Data() + open_.Size());
    wire.push_back(cmcFrameEnd);
    return wire;
}

// A lone digit waits in high for the next digit, so separators may fall anywhere, even between a
// byte's two digits: "1A 2" appends 0x1A and 0x20 and answers 2.
int cmcAppendHexTemplate(cmcBuff& out, std::string_view text)
{
    int count = 0;
    int high = -1; // the pending high nibble
    for (const char c : text) {
        const int v = HexDigitValue(c);
        if (v < 0)
            continue;
        if (high < 0) {
            high = v;
            continue;
        }
        out.AppendByte(static_cast<std::uint8_t>(high << 4 | v));
        high = -1;
        ++count;
    }
    if (high >= 0) {
        out.AppendByte(static_cast<std::uint8_t>(high << 4));
        ++count;
    }
    return count;
}

std::vector<std::uint8_t> cmcHexTemplateBytes(std::string_view text)
{
    cmcBuff buffer;
    cmcAppendHexTemplate(buffer, text);
    return {buffer.Data(), buffer.Data() + buffer.Size()};
}

void cmcAppendAsciiHex(cmcBuff& out, std::uint8_t byte)
{
    out.AppendByte(static_cast<std::uint8_t>(UpperHexDigits[byte >> 4]));
    out.AppendByte(static_cast<std::uint8_t>(UpperHexDigits[byte & 0x0F]));
}

int cmcUpperHexValue(std::uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Only the low 8 bits of the address bytes and the count enter the sum. When the sum's low byte is
// 0, the cast of 0x100 gives checksum 0, which still makes the total 0.
std::uint8_t cmcRecordChecksum(int address, const std::uint8_t* data, int count)
{
    unsigned sum = static_cast<unsigned>(address >> 8 & 0xFF) + static_cast<unsigned>(address & 0xFF) +
                   static_cast<unsigned>(count & 0xFF);
    for (int i = 0; i < count; ++i)
        sum += data[i];
    return static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
}

void cmcAppendRecordText(cmcBuff& out, int address, const std::uint8_t* data, int count)
{
    cmcAppendAsciiHex(out, static_cast<std::uint8_t>(address >> 8 & 0xFF));
    cmcAppendAsciiHex(out, static_cast<std::uint8_t>(address & 0xFF));
    cmcAppendAsciiHex(out, static_cast<std::uint8_t>(count & 0xFF));
    for (int i = 0; i < count; ++i)
        cmcAppendAsciiHex(out, data[i]);
    cmcAppendAsciiHex(out, cmcRecordChecksum(address, data, count));
}

cmcRecordCheck cmcDecodeRecordText(const std::uint8_t* text, int length, cmcDataRecord& record)
{
    // Whole records are an even number of bytes plus four: 4k characters. One stray last
    // character is tolerated (and ignored); two or three are not.
    if (length < 0 || (length & 2) != 0)
        return cmcRecordCheck::Length;
    // The tolerated stray last character is checked too, so it must also be an upper-case hex
    // digit.
    for (int i = 0; i < length; ++i)
        if (cmcUpperHexValue(text[i]) < 0)
            return cmcRecordCheck::Character;
    const int byteCount = length / 2;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(byteCount));
    unsigned sum = 0;
    for (int i = 0; i < byteCount; ++i) {
        bytes[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(cmcUpperHexValue(text[2 * i]) << 4 | cmcUpperHexValue(text[2 * i + 1]));
        sum += bytes[static_cast<std::size_t>(i)];
    }
    // A record's bytes are two address bytes, the count, count data bytes and the checksum. For
    // "0010020102EB", six bytes with bytes[2] equal to 2 match 2 + 4, and 00+10+02+01+02+EB is
    // 0x100, so the record is address 0x0010 with data 01 02. bytes[2] is read only once at least
    // four bytes exist.
    if (byteCount < 4 || byteCount != bytes[2] + 4)
        return cmcRecordCheck::Count;
    if ((sum & 0xFF) != 0)
        return cmcRecordCheck::Checksum;
    record.address = bytes[0] << 8 | bytes[1];
    record.data.assign(bytes.begin() + 3, bytes.end() - 1);
    return cmcRecordCheck::Ok;
}

// Only the low byte of frameCount is sent, so 300 frames give "2C" after the name.
void cmcAppendEndText(cmcBuff& out, int frameCount, bool withCount)
{
    out.Append(reinterpret_cast<const std::uint8_t*>(cmcEndName.data()), static_cast<int>(cmcEndName.size()));
    if (withCount)
        cmcAppendAsciiHex(out, static_cast<std::uint8_t>(frameCount & 0xFF));
}

std::string cmcEndText(int frameCount, bool withCount)
{
    cmcBuff buffer;
    cmcAppendEndText(buffer, frameCount, withCount);
    return {reinterpret_cast<const char*>(buffer.Data()), static_cast<std::size_t>(buffer.Size())};
}

// Given "(9600,n,8,1)FE FE(38400)", the first call answers the settings "9600,n,8,1" and leaves
// "FE FE(38400)", and the next call answers the template "FE FE". A '(' without a ')' takes the
// rest of the script as settings.
cmcScriptSegment cmcTakeScriptSegment(std::string& script)
{
    cmcScriptSegment segment;
    std::size_t length = 0;
    if (!script.empty() && script.front() == '(') {
        segment.lineSettings = true;
        const std::size_t close = script.find(')');
        length = close == std::string::npos ? script.size() : close + 1;
        segment.text = script.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    } else {
        const std::size_t open = script.find('(');
        length = open == std::string::npos ? script.size() : open;
        segment.text = script.substr(0, length);
    }
    if (script.size() <= length)
        script.clear();
    else
        script.erase(0, length);
    return segment;
}
