/*
 * Reads and writes clone files between a bound cmcEeprom and disk. A write builds the whole text
 * in memory (header, two remarks, data lines cut at 16-byte boundaries) and hands it to the
 * durable save. A read copies the image first and then parses the file piece by piece through
 * PieceReader. It checks the header, then the map revision at the first data line, stores each
 * data line's bytes in the image and marks them in the loaded bitmap. CheckCoverage compares that
 * bitmap with one built from the ranges, and any failure puts the copy back.
 */
#include "image/cmcIcfFile.h"

#include "base/cmcDurableFile.h"
#include "base/cmcFatal.h"
#include "base/cmcGTex.h"
#include "base/cmcMessageBox.h"
#include "base/cmcText.h"
#include "base/cmcTextTables.h"
#include "image/cmcEeprom.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>

namespace {
constexpr std::string_view lineEnd = "\r\n";

bool allHex(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return HexDigitValue(c) >= 0; });
}

// The value of hex digits already known to be valid.
int hexNumber(std::string_view digits)
{
    int value = 0;
    for (const char c : digits)
        value = value * 16 + HexDigitValue(c);
    return value;
}

// The decimal number at the start of text as a C conversion reads it: leading white space
// and one sign allowed, reading stops at the first non-digit, 0 without digits. Values
// beyond the int range saturate.
int leadingInteger(std::string_view text)
{
    std::size_t i = 0;
    // The same white space set as isspace in the C locale: blank, and tab through carriage return.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    if (negative)
        return static_cast<int>(-value);
    return static_cast<int>(std::min(value, static_cast<long long>(INT_MAX)));
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Reads a file the way the clone file format is defined on: as text whose CR LF line ends
// read as a single LF, taken in pieces of at most cmcIcfFile::PieceChars characters, each
// ending after its line end or when full. A NUL byte is an ordinary character.
class PieceReader {
public:
    // A 64 KiB read buffer; raw, peek and fill share position_ and length_, so peek may refill the
    // buffer and a CR LF split across two reads still folds into one LF.
    explicit PieceReader(std::FILE* file) : file_(file), buffer_(1 << 16) {}

    // The next piece; false at the end of the file and after a read error (Failed tells).
    bool Next(std::string& piece)
    {
        piece.clear();
        // A data line longer than PieceChars comes back in several pieces; the first lacks its LF
        // and is longer than MaxDataLineChars, so readDataLine refuses it as Format.
        while (piece.size() < static_cast<std::size_t>(cmcIcfFile::PieceChars)) {
            const int c = get();
            if (c < 0)
                break;
            piece.push_back(static_cast<char>(c));
            if (c == '\n')
                break;
        }
        return !failed_ && !piece.empty();
    }
    [[nodiscard]] bool Failed() const { return failed_; }

private:
    int get()
    {
        const int c = raw();
        // A lone CR stays a character of its own; only a CR directly followed by LF collapses, and
        // the LF is consumed.
        if (c == '\r' && peek() == '\n') {
            ++position_;
            return '\n';
        }
        return c;
    }
    int raw()
    {
        if (position_ == length_ && !fill())
            return -1;
        return static_cast<unsigned char>(buffer_[position_++]);
    }
    int peek()
    {
        if (position_ == length_ && !fill())
            return -1;
        return static_cast<unsigned char>(buffer_[position_]);
    }
    bool fill()
    {
        if (failed_)
            return false;
        position_ = 0;
        length_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
        // Only a zero-byte read with the error flag set counts as a failure; a zero-byte read
        // without it is the end of the file.
        if (length_ == 0 && std::ferror(file_))
            failed_ = true;
        return length_ > 0;
    }

    std::FILE* file_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    bool failed_ = false;
};

void markBits(std::vector<std::uint8_t>& bitmap, int start, int count)
{
    // Address 675 (0x2A3), for instance, sets bit 3 of byte 84.
    for (int a = start; a < start + count; ++a)
        bitmap[static_cast<std::size_t>(a / 8)] |= static_cast<std::uint8_t>(1u << (a % 8));
}
} // namespace

void cmcIcfFile::SetImage(cmcEeprom& image)
{
    image_ = &image;
    // One bit per address, rounded up: an image of 20 bytes gets 3 bitmap bytes.
    const auto bytes = static_cast<std::size_t>((image.GetSize() + 7) / 8);
    expected_.assign(bytes, 0);
    loaded_.assign(bytes, 0);
}

void cmcIcfFile::SetModelWords(std::uint16_t word1, std::uint16_t word2)
{
    modelWord1_ = word1;
    modelWord2_ = word2;
}

void cmcIcfFile::SetComment(std::string_view comment)
{
    // A line end inside the comment would start a data line and make the file unreadable.
    comment_.assign(comment);
    std::replace_if(
        comment_.begin(), comment_.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
}

const char* cmcIcfFile::MessageKey(cmcIcfResult code)
{
    switch (code) {
    case cmcIcfResult::FileOpen:
        return "GI_Mess_FileErr_FileOpen";
    case cmcIcfResult::FileAccess:
        return "GI_Mess_FileErr_FileAccess";
    case cmcIcfResult::Model:
        return "GI_Mess_FileErr_Model";
    case cmcIcfResult::Extra:
        return "GI_Mess_FileErr_Extra";
    case cmcIcfResult::MapRev:
        return "GI_Mess_FileErr_MapRev";
    case cmcIcfResult::Format:
        return "GI_Mess_FileErr_Format";
    case cmcIcfResult::Coverage:
        return "GI_Mess_FileErr_Coverage";
    case cmcIcfResult::Data:
        return "GI_Mess_FileErr_Data";
    case cmcIcfResult::Newer:
        return "GI_Mess_FileErr_Newer";
    case cmcIcfResult::Ok:
        break;
    }
    return nullptr;
}

void cmcIcfFile::ShowFileResult(cmcIcfResult code)
{
    const char* key = MessageKey(code);
    if (!key)
        return;
    cmcGTex& texts = MainText();
    const std::string text = Format("%s\n\n%s", texts.GetMultiLineText("GI_Mess_FileErr_Headline").c_str(),
                                    texts.GetMultiLineText(key).c_str());
    cmcMessageBox(text, texts.GetText("GI_Sys_AppTitle"), cmcMbButtons::Ok, cmcMbIcon::Exclamation);
}

cmcIcfResult cmcIcfFile::WriteCloneFile(const std::string& path, const AddressRangeList& ranges)
{
    if (!image_)
        cmcFatalStop("cmcIcfFile: no image bound (WriteCloneFile).");
    const cmcIcfResult result = writeFile(path, ranges);
    ShowFileResult(result);
    return result;
}

cmcIcfResult cmcIcfFile::writeFile(const std::string& path, const AddressRangeList& ranges) const
{
    // Each header word prints as four upper-case hex digits, the form checkHeader reads back.
    std::string text = Format("%04X%04X", modelWord1_, modelWord2_);
    text += lineEnd;
    text += "#Comment=" + comment_;
    text += lineEnd;
    text += Format("#MapRev=%d", mapRev_);
    text += lineEnd;
    for (const AddressRange& range : ranges) {
        // Ranges stop at the first pair naming an address the image lacks; the ranges before it
        // are still written.
        if (!image_->IsValidAddress(range.start) || !image_->IsValidAddress(range.end))
            break;
        for (int a = range.start; a <= range.end;) {
            // n reaches the next multiple of LineLength or the range end, whichever is nearer: a
            // range from 0x0005 gives a first line of 11 bytes and then lines from 0x0010, and a
            // range ending at 0x00D5 ends with 6 bytes at 0x00D0.
            const int n = std::min(LineLength - a % LineLength, range.end - a + 1);
            text += Format("%04X%02X", a, n);
            for (int i = 0; i < n; ++i) {
                const std::uint8_t b = image_->GetByte(a + i);
                text += UpperHexDigits[b >> 4];
                text += UpperHexDigits[b & 0x0F];
            }
            text += lineEnd;
            a += n;
        }
    }
    // The durable save reports the step it failed at: failing to create maps to FileOpen, and any
    // later step maps to FileAccess.
    switch (cmcSaveFileDurably(path, text, saveFaults_)) {
    case cmcDurableStep::None:
        return cmcIcfResult::Ok;
    case cmcDurableStep::Create:
        return cmcIcfResult::FileOpen;
    default:
        return cmcIcfResult::FileAccess;
    }
}

cmcIcfResult cmcIcfFile::ReadCloneFile(const std::string& path, const AddressRangeList* ranges)
{
    if (!image_)
        cmcFatalStop("cmcIcfFile: no image bound (ReadCloneFile).");
    cmcEeprom before;
    // The copy is taken first because data lines go into the image as they are read, so a failure
    // at a later line would otherwise leave a partly loaded image.
    before.CopyFrom(*image_);
    const cmcIcfResult result = readFile(path, ranges);
    if (result != cmcIcfResult::Ok)
        image_->CopyFrom(before); // same size: the array stays where it is
    ShowFileResult(result);
    return result;
}

void cmcIcfFile::ensureBitmaps()
{
    // The image may have been resized since it was bound.
    const auto bytes = static_cast<std::size_t>((image_->GetSize() + 7) / 8);
    if (loaded_.size() != bytes) {
        expected_.assign(bytes, 0);
        loaded_.assign(bytes, 0);
    }
}

void cmcIcfFile::markLoaded(int start, int count)
{
    markBits(loaded_, start, count);
}

cmcIcfResult cmcIcfFile::readFile(const std::string& path, const AddressRangeList* ranges)
{
    ensureBitmaps();
    // Clearing loaded_ for each read makes CheckCoverage judge only this file's lines; mapRev_
    // starts at -1, so a file without a MapRev remark shows -1 to the check.
    std::fill(loaded_.begin(), loaded_.end(), std::uint8_t{0});
    mapRev_ = -1;

    const FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return cmcIcfResult::FileOpen;
    PieceReader reader(file.get());
    std::string line;
    if (!reader.Next(line))
        return reader.Failed() ? cmcIcfResult::FileOpen : cmcIcfResult::Format;
    if (const cmcIcfResult header = checkHeader(line); header != cmcIcfResult::Ok)
        return header;

    bool mapRevChecked = false;
    while (reader.Next(line)) {
        if (line.empty())
            continue;
        if (line[0] == '#') {
            // Remark line; only a map revision is taken, read from the ninth character on.
            if (line.find("MapRev=", 1) != std::string::npos)
                mapRev_ = line.size() > 8 ? leadingInteger(std::string_view(line).substr(8)) : 0;
            continue;
        }
        // The revision is checked once, at the first data line, so every remark before it has been
        // seen; without a check function the file is refused. A file with no data lines never
        // reaches this check.
        if (!mapRevChecked) {
            mapRevChecked = true;
            if (!mapRevCheck_ || !mapRevCheck_(mapRev_))
                return cmcIcfResult::MapRev;
        }
        if (const cmcIcfResult data = readDataLine(line); data != cmcIcfResult::Ok)
            return data;
    }
    if (reader.Failed())
        return cmcIcfResult::FileOpen;
    return ranges ? CheckCoverage(ranges) : cmcIcfResult::Ok;
}

cmcIcfResult cmcIcfFile::checkHeader(const std::string& line) const
{
    // The header piece must be exactly eight hex digits and an LF; a header at the end of the file
    // without a line end fails here.
    if (line.size() != 9 || line[8] != '\n' || !allHex(std::string_view(line).substr(0, 8)))
        return cmcIcfResult::Format;
    const int word1 = hexNumber(std::string_view(line).substr(0, 4));
    const int word2 = hexNumber(std::string_view(line).substr(4, 4));
    if (modelCheck_) {
        // code starts as Model, and anything the check leaves there other than Extra is reported
        // as Model.
        cmcIcfResult code = cmcIcfResult::Model;
        if (modelCheck_(word1, word2, code))
            return cmcIcfResult::Ok;
        return code == cmcIcfResult::Extra ? cmcIcfResult::Extra : cmcIcfResult::Model;
    }
    if (word1 != modelWord1_)
        return cmcIcfResult::Model;
    if (word2 != modelWord2_)
        return cmcIcfResult::Extra;
    return cmcIcfResult::Ok;
}

cmcIcfResult cmcIcfFile::readDataLine(std::string& line)
{
    if (line.back() == '\n')
        line.pop_back();
    const auto length = static_cast<int>(line.size());
    // MinDataLineChars makes the smallest line one byte: 6 digits of address and count plus 2
    // digits.
    if (length < MinDataLineChars || length > MaxDataLineChars || !allHex(line))
        return cmcIcfResult::Format;
    const std::string_view digits(line);
    const int address = hexNumber(digits.substr(0, 4));
    const int count = hexNumber(digits.substr(4, 2));
    // For example, "02A010" followed by 32 digits is 38 characters, matching 6 + 2 × 16.
    if (length != 6 + 2 * count)
        return cmcIcfResult::Format;
    // Runs are contiguous: the first and the last address decide.
    if (!image_->IsValidAddress(address) || !image_->IsValidAddress(address + count - 1))
        return cmcIcfResult::Data;
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(6 + 2 * i);
        image_->SetByte(address + i, static_cast<std::uint8_t>(hexNumber(digits.substr(at, 2))));
    }
    // Repeated or overlapping lines are not refused: later bytes overwrite earlier ones and the
    // same bits are set again.
    markLoaded(address, count);
    return cmcIcfResult::Ok;
}

cmcIcfResult cmcIcfFile::CheckCoverage(const AddressRangeList* ranges)
{
    if (!ranges || !image_)
        return cmcIcfResult::Coverage;
    ensureBitmaps();
    std::fill(expected_.begin(), expected_.end(), std::uint8_t{0});
    for (const AddressRange& range : *ranges) {
        if (!image_->IsValidAddress(range.start) || !image_->IsValidAddress(range.end))
            break;
        markBits(expected_, range.start, range.end - range.start + 1);
    }
    // Equal bitmaps mean exactly the expected addresses were loaded; otherwise a loaded bit
    // outside the expected set is reported as Data before any missing address is reported as
    // Coverage.
    if (expected_ == loaded_)
        return cmcIcfResult::Ok;
    for (std::size_t i = 0; i < loaded_.size(); ++i) {
        if ((loaded_[i] & ~expected_[i]) != 0)
            return cmcIcfResult::Data;
    }
    return cmcIcfResult::Coverage;
}
