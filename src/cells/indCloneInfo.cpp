/*
 * Turns the fixed-size byte record a radio reports about itself into the display texts of the
 * clone-info cells, and builds a sample record to show when no radio has sent one.
 * indCloneInfoText is the only entry point for display: it reads fixed byte offsets through At and
 * the presence tests of indCloneInfo, and passes the bytes through small formatters for revisions,
 * hexadecimal checksums, the band edges and the board address. Units the record marks as absent
 * show "----" or an empty text, depending on the cell. Nothing is cached, so each call reads the
 * record afresh.
 */
#include "cells/indCloneInfo.h"

#include "base/cmcGTex.h"
#include "base/cmcText.h"
#include "base/cmcTextTables.h"
#include "cells/clPopupMenu.h"

#include <optional>

namespace {

int hexDigit(std::uint8_t c)
{
    return HexDigitValue(static_cast<char>(c));
}

bool isDecimal(std::uint8_t c)
{
    return c >= '0' && c <= '9';
}

// A revision byte: high nibble major, low nibble minor (0x12 gives 1.2).
std::string revision(std::uint8_t b)
{
    return Format("%d.%d", b >> 4, b & 0x0F);
}

// A checksum field: its leading hexadecimal digits (at most 4); none when its first byte is 0.
std::optional<int> checksum(const indCloneInfo& info, int offset)
{
    if (info.At(offset) == 0)
        return std::nullopt;
    int value = 0;
    // Reads up to four characters and stops at the first one that is not a hexadecimal digit, so
    // "1A2B" gives 0x1A2B while "1Az9" gives 0x1A (26).
    for (int i = 0; i < 4; ++i) {
        const int digit = hexDigit(info.At(offset + i));
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return value;
}

std::string hex4(int value)
{
    return Format("%04X", value);
}
std::string dollar(std::optional<int> value)
{
    return value ? Format("$%04X", *value) : std::string();
}
// " ($XXXX)" after a revision, when the checksum exists.
std::string suffix(std::optional<int> value)
{
    return value ? Format(" ($%04X)", *value) : std::string();
}

// The four bytes of the PC board's network address (8 hexadecimal characters at 87).
std::string boardAddress(const indCloneInfo& info)
{
    int octets[4] = {};
    // A character that is not a hexadecimal digit counts as 0 here instead of ending the field, so
    // every octet stays within 0 to 255.
    for (int i = 0; i < 4; ++i) {
        const int high = hexDigit(info.At(87 + 2 * i));
        const int low = hexDigit(info.At(88 + 2 * i));
        octets[i] = (high < 0 ? 0 : high) * 16 + (low < 0 ? 0 : low);
    }
    return Format("%d.%d.%d.%d", octets[0], octets[1], octets[2], octets[3]);
}

// The band edges in whole MHz; both 0 unless the lower edge starts with decimal digits (up
// to 5, ended early by a zero byte) and the upper edge has 5.
std::string bandLine(const indCloneInfo& info)
{
    int lower = 0;
    int lowerDigits = 0;
    bool sound = true;
    // A zero byte ends the lower edge early, while the upper edge needs all five of its bytes to
    // be decimal digits.
    for (int i = 0; i < 5 && info.At(127 + i) != 0; ++i) {
        if (!isDecimal(info.At(127 + i))) {
            sound = false;
            break;
        }
        lower = lower * 10 + (info.At(127 + i) - '0');
        ++lowerDigits;
    }
    int upper = 0;
    for (int i = 0; i < 5 && sound; ++i) {
        if (!isDecimal(info.At(132 + i)))
            sound = false;
        else
            upper = upper * 10 + (info.At(132 + i) - '0');
    }
    // With no lower digits the record carries no band, so both edges fall back to 0 even when the
    // upper edge parsed.
    if (!sound || lowerDigits == 0)
        lower = upper = 0;
    // The edges are stored in tenths of MHz and integer division drops the fraction: the sample's
    // "01360" and "01740" become 1360 and 1740, shown as "136 - 174 MHz".
    return Format("%d - %d MHz", lower / 10, upper / 10);
}

std::string options(const indCloneInfo& info)
{
    cmcGTex& texts = MainText();
    std::string out;
    const auto line = [&out](const std::string& text) { out += text + "\n"; };
    const std::uint8_t b50 = info.At(50);
    // Bit 0x10 matters only when 0x20 is set, and it picks which of the two texts that line shows.
    if (b50 & 0x20)
        line(texts.GetText((b50 & 0x10) ? "GI_Mess_CloneInfo_Opt_Qv44" : "GI_Mess_CloneInfo_Opt_Qv43"));
    if (b50 & 0x04)
        line(texts.GetText("GI_Mess_CloneInfo_Opt_Qv42"));
    if (b50 & 0x08)
        line(texts.GetText("GI_Mess_CloneInfo_Opt_Qv45"));
    if (info.At(51) & 0x40)
        line(texts.GetText("GI_Mess_CloneInfo_Opt_Qv41"));
    // An absent front-panel checksum is shown as $0000 instead of leaving the line out.
    if (info.FrontPresent())
        line(texts.GetText("GI_Mess_CloneInfo_Opt_FrontPanel") +
             Format(" ($%04X)", checksum(info, 72).value_or(0)));
    if (info.BoardsPresent())
        line(texts.GetText("GI_Mess_CloneInfo_Opt_PCBoard") +
             (info.BoardAddressPresent() ? Format(" (%s)", boardAddress(info).c_str()) : std::string()));
    return out;
}

std::string dspRevision(const indCloneInfo& info)
{
    // Prints the two bytes as raw characters, so this is only readable when they hold printable
    // digits, as in the sample's "15", which gives "1.5".
    return Format("%c.%c", info.At(76), info.At(77));
}

// Copies the characters without a terminating zero and does not check the offset against the
// record size.
void put(indCloneInfo& info, int offset, std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        info.bytes[static_cast<std::size_t>(offset) + i] = static_cast<std::uint8_t>(text[i]);
}

} // namespace

// Stops at the end of the record, so the result can hold fewer than count characters, and it keeps
// any zero bytes it reads.
std::string indCloneInfo::Text(int offset, int count) const
{
    std::string text;
    for (int i = 0; i < count && offset + i < indCloneInfoSize; ++i)
        text += static_cast<char>(At(offset + i));
    return text;
}

// Four hexadecimal characters at 56, with a non-hex character counting as 0: the sample's "FF7F"
// gives 65407.
int indCloneInfo::LastAddress() const
{
    int address = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexDigit(At(56 + i));
        address = address * 16 + (digit < 0 ? 0 : digit);
    }
    return address;
}

// Fills the fields that indCloneInfoText and LastAddress read, so every cell has something to
// show; every byte not set here keeps the value indCloneInfo gives it.
indCloneInfo indSampleCloneInfo()
{
    indCloneInfo info;
    info.word1 = 0x8826;
    info.word2 = 0x0000;
    info.bytes[0] = indCloneInfoSize;
    put(info, 2, "SAMPLE RECORD   ");
    put(info, 18, "NOT FROM A RADIO");
    info.bytes[34] = 0x21; // main revision 2.1
    info.bytes[35] = 0x01; // memory map revision
    put(info, 37, "000A0B00000C");
    info.bytes[49] = 0x01;
    info.bytes[50] = 0x24; // option 3, option 2
    info.bytes[51] = 0x50; // DSP present, option 1
    info.bytes[52] = 0xC0; // front unit; MCU, SCU and PC board
    info.bytes[53] = 0x01; // PC board address present
    put(info, 56, "FF7F");
    put(info, 60, "1A2B");
    put(info, 72, "3C4D");
    put(info, 76, "15");
    put(info, 82, "5E6F");
    put(info, 87, "C0A8000B");
    info.bytes[99] = 0x11;
    info.bytes[100] = 0x0A;
    info.bytes[101] = 0x13;
    info.bytes[102] = 0x14;
    put(info, 103, "7A8B");
    put(info, 107, "9C0D");
    put(info, 127, "01360");
    put(info, 132, "01740");
    return info;
}

std::string indCloneInfoText(const indCloneInfo& info, clLogic logic)
{
    using L = clLogic;
    // Every checksum is read up front even though a given cell uses at most three of them, because
    // the switch below then only formats.
    const std::optional<int> mainSum = checksum(info, 60);
    const std::optional<int> frontSum = checksum(info, 72);
    const std::optional<int> dspSum = checksum(info, 82);
    const std::optional<int> fpgaSum = checksum(info, 103);
    const std::optional<int> scuSum = checksum(info, 107);
    const std::string none = "----";
    // A DSP revision needs both the DSP presence flag and a nonzero first revision byte; otherwise
    // the DSP revision cells stay empty or show "----".
    const bool dspRev = info.DspPresent() && info.At(76) != 0;
    switch (logic) {
    case L::CL_CloneInfo_Model:
        return MainText().GetText("GI_Mess_CloneInfo_Model") + "\n" + bandLine(info);
    case L::CL_CloneInfo_Revision:
        return revision(info.MainRevision());
    case L::CL_CloneInfo_Revision_DSP:
        return dspRev ? dspRevision(info) : std::string();
    case L::CL_CloneInfo_Revision_FPGA:
        return revision(info.At(100));
    case L::CL_CloneInfo_Revision_Front:
        return info.FrontPresent() ? revision(info.At(99)) : none;
    case L::CL_CloneInfo_Revision_MCU:
        return info.BoardsPresent() ? revision(info.At(101)) : none;
    case L::CL_CloneInfo_Revision_SCU:
        return info.BoardsPresent() ? revision(info.At(102)) : none;
    case L::CL_CloneInfo_CheckSum:
        return dollar(mainSum);
    case L::CL_CloneInfo_CheckSum_DSP:
        return info.DspPresent() ? dollar(dspSum) : std::string();
    case L::CL_CloneInfo_CheckSum_FPGA:
        return dollar(fpgaSum);
    case L::CL_CloneInfo_CheckSum_Front:
        return frontSum && info.FrontPresent() ? dollar(frontSum) : none;
    // This checksum cell shows "----" whatever the record holds, and the MCU's RevSum cell below
    // likewise has no checksum suffix.
    case L::CL_CloneInfo_CheckSum_MCU:
        return none;
    case L::CL_CloneInfo_CheckSum_SCU:
        return scuSum && info.BoardsPresent() ? dollar(scuSum) : none;
    case L::CL_CloneInfo_RevSum_MainDspFpga:
        return revision(info.MainRevision()) + " ($" + hex4(mainSum.value_or(0)) + " " +
               hex4(dspSum.value_or(0)) + " " + hex4(fpgaSum.value_or(0)) + ")";
    case L::CL_CloneInfo_RevSum_Main:
        return revision(info.MainRevision()) + " ($" + hex4(mainSum.value_or(0)) + ")";
    // Unlike the FPGA and front cells, this one shows "----" when the checksum field is missing,
    // even if the revision exists.
    case L::CL_CloneInfo_RevSum_DSP:
        return dspRev && dspSum ? dspRevision(info) + suffix(dspSum) : none;
    case L::CL_CloneInfo_RevSum_FPGA:
        return revision(info.At(100)) + suffix(fpgaSum);
    case L::CL_CloneInfo_RevSum_Front:
        return info.FrontPresent() ? revision(info.At(99)) + suffix(frontSum) : none;
    case L::CL_CloneInfo_RevSum_MCU:
        return info.BoardsPresent() ? revision(info.At(101)) : none;
    case L::CL_CloneInfo_RevSum_SCU:
        return info.BoardsPresent() ? revision(info.At(102)) + suffix(scuSum) : none;
    case L::CL_CloneInfo_Comment1:
    case L::CL_CloneInfo_Comment2: {
        // A zero byte ends the comment early.
        std::string text = info.Text(logic == L::CL_CloneInfo_Comment1 ? 2 : 18, 16);
        // find returns npos when there is no zero byte, and substr then keeps all 16 characters.
        return text.substr(0, text.find('\0'));
    }
    case L::CL_CloneInfo_Option:
        return options(info);
    case L::CL_CloneInfo_OverVolt:
        return info.OverVoltage() ? MainText().GetText("GI_Mess_CloneInfo_OverVolt") : std::string();
    // A single space stands in when clSerialNumberText gives no text.
    case L::CL_CloneInfo_Esn:
        return clSerialNumberText(info.SerialNumber()).value_or(" ");
    case L::CL_CloneInfo_IpAddress:
        return info.BoardsPresent() && info.BoardAddressPresent() ? boardAddress(info) : none;
    // A logic that is not a clone-info cell gets an empty text.
    default:
        return {};
    }
}
