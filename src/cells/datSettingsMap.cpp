/*
 * Joins three family tables once into the settings map, indexes it by logic, and reads and writes
 * each row's value in a memory image by combining its bit fields (parts) with their weights and a
 * divisor. A row's argument n selects one element, either a stride step over the five MDC systems
 * or a flag byte inside the 208-byte MDC records; datSettingPlace turns part and n into an address
 * for every reader and writer. datSettingBytes lists the bytes and bit masks a row occupies. The
 * self check uses those bytes to find overlapping parts and unsaved places, and datOthersDependOn
 * uses them to find rows that other cells read.
 */
#include "cells/datSettingsMap.h"

#include "base/cmcFatal.h"
#include "base/cmcText.h"
#include "cells/datCounts.h"
#include "cells/datTables.h"
#include "image/cmcBigEndian.h"
#include "image/cmcEeprom.h"
#include "image/cmcImageGeometry.h"

#include <algorithm>
#include <map>

namespace {

// The MDC status and message tables: records of 208 bytes whose last 16 bytes are flags.
constexpr int MdcRecordBytes = 208;
// Flag entries per record, and the divisor that splits a flat flag index n into record and entry.
constexpr int MdcFlagEntries = 16;
constexpr int MdcSystems = 5;

// Keeps radio, common, maker order; because datFindSetting indexes the first row per logic, this
// order decides which of two rows binding one logic wins.
std::vector<datSettingDef> joined()
{
    std::vector<datSettingDef> rows;
    for (const auto family : {datSettingRowsRadio(), datSettingRowsCommon(), datSettingRowsMaker()})
        rows.insert(rows.end(), family.begin(), family.end());
    return rows;
}

// Big-endian: bytes 0x12 0x34 read as 0x1234. rowProblems keeps part.bytes within 1 to 4, so the
// value fits 32 bits.
std::uint32_t readNumber(const cmcEeprom& image, int address, int bytes)
{
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | image.GetByte(address + i);
    return v;
}

// Writes from the last byte back, so the low byte of v lands at address + bytes - 1, matching
// readNumber.
void writeNumber(cmcEeprom& image, int address, int bytes, std::uint32_t v)
{
    for (int i = bytes - 1; i >= 0; --i) {
        image.SetByte(address + i, static_cast<std::uint8_t>(v & 0xFF));
        v >>= 8;
    }
}

// A part with bytes 2 and lo 4 reads the 16-bit word, shifts it right by 4 and keeps the bits of
// Mask().
std::uint32_t readPart(const cmcEeprom& image, const datSetPart& part, int address)
{
    return (readNumber(image, address, part.bytes) >> part.lo) & part.Mask();
}

// Read-modify-write: bits outside the shifted mask keep their old value, and bits of the value
// beyond the field are cut off so they never reach a neighbour.
void writePart(cmcEeprom& image, const datSetPart& part, int address, std::uint32_t bits)
{
    const std::uint32_t mask = part.Mask() << part.lo;
    const std::uint32_t old = readNumber(image, address, part.bytes);
    writeNumber(image, address, part.bytes, (old & ~mask) | ((bits << part.lo) & mask));
}

std::string hex(int v)
{
    return Format("0x%X", static_cast<unsigned>(v));
}

std::string nameOf(const datSettingDef& row)
{
    return std::string(clLogicName(clIndex(row.logic)));
}

// Whether an address lies where the memory image keeps settings that a save carries: the
// radio's system area, or the static place of a table the memory map packs or unpacks.
bool savedPlace(int address)
{
    // Addresses below the dynamic area are the system area, kept as a whole.
    if (address >= 0 && address < datDynamicBase)
        return true;
    // PrefillOnly tables are skipped: only the default image's preparation copies them, so a
    // setting there would not travel with a save.
    for (const datTableDef& t : datTableList())
        if (t.use != datTableUse::PrefillOnly && address >= t.staticPlace && address < t.StaticEnd())
            return true;
    return false;
}

// Appends one text per problem found; one row may add several.
void rowProblems(const datSettingDef& row, std::vector<std::string>& problems)
{
    const std::string name = nameOf(row);
    if (row.nParts == 0 && row.length == 0)
        problems.push_back(name + ": no bits");
    for (int p = 0; p < row.nParts; ++p) {
        const datSetPart& part = row.parts[static_cast<std::size_t>(p)];
        // A field must fit its 1 to 4 bytes: bytes 1, lo 5, width 4 needs 9 bits and is reported.
        if (part.bytes < 1 || part.bytes > 4 || part.width == 0 || part.lo + part.width > 8 * part.bytes)
            problems.push_back(name + ": part " + std::to_string(p) + " has bits outside its bytes");
        if (part.weight <= 0)
            problems.push_back(name + ": part " + std::to_string(p) + " has no weight");
    }
    // datReadSetting sign-extends each part on its own, so only a single part can carry the sign.
    if (row.isSigned && row.nParts != 1)
        problems.push_back(name + ": a signed value of several parts");
    if (row.divisor <= 0)
        problems.push_back(name + ": divisor below 1");
    if (row.IsList() && (row.list == nullptr || *row.list == '\0'))
        problems.push_back(name + ": a choice without a list");
    if (row.lo > row.hi)
        problems.push_back(name + ": empty range");
    // Two digits per byte: a part of 2 bytes holds at most 4 digits.
    if ((row.codec == datSetCodec::Digits || row.codec == datSetCodec::HexDigits) &&
        (row.nParts != 1 || row.digits < 1 || row.digits > 2 * row.parts[0].bytes))
        problems.push_back(name + ": more digits than its bytes hold");
    if (row.IsText() && row.length < 1)
        problems.push_back(name + ": a text without bytes");

    // Parts of one row never share a bit; every byte of every element lies in the image,
    // where a save keeps it.
    std::map<int, std::uint8_t> used;
    std::vector<datSetByte> all;
    // Each element has its own places, so the bits claimed are cleared per element.
    for (int n = 0; n < datSettingElements(row); ++n) {
        used.clear();
        for (int p = 0; p < row.nParts; ++p) {
            // A single-part copy lets datSettingBytes give one part's bytes alone; length 0 keeps
            // the copy off the whole-byte branch.
            datSettingDef one = row;
            one.parts[0] = row.parts[static_cast<std::size_t>(p)];
            one.nParts = 1;
            one.length = 0;
            for (const datSetByte& b : datSettingBytes(one, n)) {
                // A bit already claimed by an earlier part of this element is an overlap.
                if ((used[b.address] & b.mask) != 0)
                    problems.push_back(name + ": parts overlap at " + hex(b.address));
                used[b.address] |= b.mask;
            }
        }
        const std::vector<datSetByte> bytes = datSettingBytes(row, n);
        all.insert(all.end(), bytes.begin(), bytes.end());
    }
    const auto outside = std::find_if(all.begin(), all.end(), [](const datSetByte& b) {
        return b.address < 0 || b.address >= cmcImageSize;
    });
    // A place outside the image is reported first, and then the saved-table check is skipped for
    // that row.
    if (outside != all.end())
        problems.push_back(name + ": place " + hex(outside->address) + " outside the image");
    else if (const auto lost = std::find_if(all.begin(), all.end(),
                                            [](const datSetByte& b) { return !savedPlace(b.address); });
             lost != all.end())
        problems.push_back(name + ": place " + hex(lost->address) + " outside every saved table");
    // Condition places are read as two big-endian bytes, so place + 1 must lie in the image too; 0
    // stands for no condition.
    for (const int place :
         {row.grey != datSetGrey::Never ? row.greyPlace : 0, row.loAbovePlace, row.hiBelowPlace})
        if (place != 0 && (place < 0 || place + 1 >= cmcImageSize))
            problems.push_back(name + ": condition place " + hex(place) + " outside the image");
}

} // namespace

std::span<const datSettingDef> datSettingsMap()
{
    // Built on the first call; the span refers to this static vector, so it stays valid.
    static const std::vector<datSettingDef> rows = joined();
    return rows;
}

const datSettingDef* datFindSetting(int logic)
{
    // Both logic and logic2 point to their row; the first row wins, and datSettingsMapProblems
    // reports the second.
    static const std::vector<const datSettingDef*> index = [] {
        std::vector<const datSettingDef*> v(static_cast<std::size_t>(clLogicCount), nullptr);
        for (const datSettingDef& row : datSettingsMap())
            for (const clLogic l : {row.logic, row.logic2})
                if (l != clLogic::Count_ && v[static_cast<std::size_t>(clIndex(l))] == nullptr)
                    v[static_cast<std::size_t>(clIndex(l))] = &row;
        return v;
    }();
    if (logic < 0 || logic >= clLogicCount)
        return nullptr;
    return index[static_cast<std::size_t>(logic)];
}

// The return after the switch covers values outside the enum.
int datSettingElements(const datBoundValue& row)
{
    switch (row.array) {
    case datSetArray::None:
        return 1;
    case datSetArray::Stride:
        return MdcSystems;
    case datSetArray::MdcFlag:
        return MdcSystems * MdcFlagEntries;
    }
    return 1;
}

const datSettingDef& datSettingOf(clLogic logic)
{
    const datSettingDef* row = datFindSetting(clIndex(logic));
    // A missing row is a definition error, so it goes to cmcFatalStop instead of yielding null.
    if (row == nullptr)
        cmcFatalStop("The settings map has no row of logic " + std::to_string(clIndex(logic)));
    return *row;
}

int datSettingPlace(const datBoundValue& row, int part, int n)
{
    const int place = row.parts[static_cast<std::size_t>(part)].place;
    switch (row.array) {
    case datSetArray::None:
        return place;
    case datSetArray::Stride:
        // Place 0x100, stride 0x20, n 3 gives 0x160.
        return place + row.stride * n;
    case datSetArray::MdcFlag:
        // n 37 is record 2, entry 5: place + 2 * 208 + 5 = place + 421.
        return place + MdcRecordBytes * (n / MdcFlagEntries) + n % MdcFlagEntries;
    }
    return place;
}

// Sums each field times its weight, then divides: weights 100 and 1 holding 12 and 34 give 1234,
// and divisor 10 gives 123 by truncating integer division.
std::int64_t datReadSetting(const cmcEeprom& image, const datBoundValue& row, int n)
{
    if (row.nParts == 0)
        return 0;
    std::int64_t sum = 0;
    for (int p = 0; p < row.nParts; ++p) {
        const datSetPart& part = row.parts[static_cast<std::size_t>(p)];
        std::int64_t bits = readPart(image, part, datSettingPlace(row, p, n));
        // Sign extension: an 8-bit field holding 240 has its top bit set and becomes 240 - 256 =
        // -16.
        if (row.isSigned && part.width < 64 && (bits >> (part.width - 1)) != 0)
            bits -= std::int64_t{1} << part.width;
        sum += bits * part.weight;
    }
    // A raw sum of 0 yields zeroReadsAs as it is, not divided.
    if (sum == 0 && row.zeroReadsAs != 0)
        return row.zeroReadsAs;
    return sum / row.divisor;
}

void datWriteSetting(cmcEeprom& image, const datBoundValue& row, int n, std::int64_t value)
{
    if (row.nParts == 0)
        return;
    // Multiplying by the divisor undoes the read's division: 123 with divisor 10 becomes 1230.
    std::int64_t rest = value * row.divisor;
    // Largest weight first: each part takes what its weight divides out of the rest.
    std::array<int, datSetMaxParts> order{0, 1, 2};
    const auto weightOf = [&row](int p) { return row.parts[static_cast<std::size_t>(p)].weight; };
    for (std::size_t i = 1; i < static_cast<std::size_t>(row.nParts); ++i)
        for (std::size_t j = i; j > 0 && weightOf(order[j]) > weightOf(order[j - 1]); --j)
            std::swap(order[j], order[j - 1]);
    for (int i = 0; i < row.nParts; ++i) {
        const int p = order[static_cast<std::size_t>(i)];
        const datSetPart& part = row.parts[static_cast<std::size_t>(p)];
        // Weights 100 and 1 with rest 1234: the first part takes 12, leaving 34 for the second.
        std::int64_t bits = rest / part.weight;
        if (!row.isSigned)
            bits = std::clamp<std::int64_t>(bits, 0, part.Mask());
        rest -= bits * part.weight;
        // For a signed value the mask keeps the two's-complement low bits: -16 in 8 bits is
        // written as 0xF0.
        writePart(image, part, datSettingPlace(row, p, n), static_cast<std::uint32_t>(bits) & part.Mask());
        // The mirror copy goes to a fixed place with no element offset.
        if (row.mirrorPlace != 0)
            writePart(image, part, row.mirrorPlace, static_cast<std::uint32_t>(bits) & part.Mask());
    }
}

datSetRange datSettingRange(const cmcEeprom& image, const datBoundValue& row)
{
    // Starts from the row's fixed limits; each linked limit can only narrow them.
    datSetRange r{row.lo, row.hi};
    if (row.loAbovePlace != 0)
        r.lo = std::max(r.lo, GetBE16(image.Bytes() + row.loAbovePlace) + 1);
    if (row.hiBelowPlace != 0)
        r.hi = std::min(r.hi, GetBE16(image.Bytes() + row.hiBelowPlace) - 1);
    if (row.hiBelowIdCount)
        r.hi = std::min(r.hi, datIndividualIdCount(image) - 1);
    return r;
}

bool datSettingGrey(const cmcEeprom& image, const datBoundValue& row)
{
    switch (row.grey) {
    case datSetGrey::Never:
        return false;
    case datSetGrey::BitClear:
        // Grey while bit greyBit of the byte at greyPlace is 0.
        return (image.GetByte(row.greyPlace) & (1u << row.greyBit)) == 0;
    case datSetGrey::TextBlank:
        // greyBit serves as the length of the text; every byte must be space or zero for grey, so
        // greyBit 0 is always grey.
        for (int i = 0; i < row.greyBit; ++i) {
            const std::uint8_t c = image.GetByte(row.greyPlace + i);
            if (c != ' ' && c != 0)
                return false;
        }
        return true;
    }
    return false;
}

std::vector<datSetByte> datSettingBytes(const datBoundValue& row, int n)
{
    std::vector<datSetByte> out;
    // Rows with no parts or over 4 bytes cover length whole bytes from part 0's place.
    if (row.nParts == 0 || row.length > 4) {
        const int place = datSettingPlace(row, 0, n);
        for (int i = 0; i < row.length; ++i)
            out.push_back({place + i, 0xFF});
        return out;
    }
    for (int p = 0; p < row.nParts; ++p) {
        const datSetPart& part = row.parts[static_cast<std::size_t>(p)];
        const int place = datSettingPlace(row, p, n);
        // Widened to 64 bits so shifting a 32-bit mask by lo cannot overflow. Byte 0 takes the
        // highest bits: bytes 2, lo 4, width 6 give mask 0x3F0, so 0x03 and 0xF0.
        const std::uint64_t mask = std::uint64_t{part.Mask()} << part.lo;
        for (int i = 0; i < part.bytes; ++i) {
            const auto m = static_cast<std::uint8_t>((mask >> (8 * (part.bytes - 1 - i))) & 0xFF);
            if (m == 0)
                continue;
            // Parts that share a byte merge into one entry per address; mirror entries are
            // appended without merging.
            auto it = std::find_if(out.begin(), out.end(),
                                   [&](const datSetByte& b) { return b.address == place + i; });
            if (it == out.end())
                out.push_back({place + i, m});
            else
                it->mask |= m;
            if (row.mirrorPlace != 0)
                out.push_back({row.mirrorPlace + i, m});
        }
    }
    return out;
}

namespace {

bool touches(const std::vector<datSetByte>& bytes, int address, std::uint8_t mask)
{
    return std::any_of(bytes.begin(), bytes.end(),
                       [&](const datSetByte& b) { return b.address == address && (b.mask & mask) != 0; });
}

// Whether other reads the bytes of `mine` to decide its grey colour or its range, or
// shares a bit with them.
bool drawnFrom(const std::vector<datSetByte>& mine, const datSettingDef& other,
               const std::vector<datSetByte>& othersBytes)
{
    // Checks the grey bit, each byte of a blank-text condition, both bytes of each range limit,
    // and then any shared bit.
    if (other.grey == datSetGrey::BitClear &&
        touches(mine, other.greyPlace, static_cast<std::uint8_t>(1u << other.greyBit)))
        return true;
    if (other.grey == datSetGrey::TextBlank)
        for (int k = 0; k < other.greyBit; ++k)
            if (touches(mine, other.greyPlace + k, 0xFF))
                return true;
    for (const int place : {other.loAbovePlace, other.hiBelowPlace})
        if (place != 0 && (touches(mine, place, 0xFF) || touches(mine, place + 1, 0xFF)))
            return true;
    return std::any_of(othersBytes.begin(), othersBytes.end(),
                       [&](const datSetByte& b) { return touches(mine, b.address, b.mask); });
}

// By logic: whether other cells depend on the row that binds it.
std::vector<bool> logicsOthersDependOn()
{
    // Only element 0's bytes are compared, for every pair of rows.
    const auto rows = datSettingsMap();
    std::vector<std::vector<datSetByte>> bytes;
    for (const datSettingDef& row : rows)
        bytes.push_back(datSettingBytes(row, 0));
    std::vector<bool> depends(static_cast<std::size_t>(clLogicCount), false);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // affectsOthers or a second logic counts as a dependency without comparing bytes.
        bool others = rows[i].affectsOthers || rows[i].logic2 != clLogic::Count_;
        for (std::size_t j = 0; j < rows.size() && !others; ++j)
            others = i != j && drawnFrom(bytes[i], rows[j], bytes[j]);
        depends[static_cast<std::size_t>(clIndex(rows[i].logic))] = others;
    }
    return depends;
}

} // namespace

bool datOthersDependOn(const datBoundValue& row)
{
    static const std::vector<bool> depends = logicsOthersDependOn();
    const auto logic = static_cast<std::size_t>(clIndex(row.logic));
    // A logic outside the table reads as no dependency.
    return logic < depends.size() && depends[logic];
}

std::vector<std::string> datSettingsMapProblems(std::span<const datSettingDef> rows)
{
    std::vector<std::string> problems;
    // Tracks logic and logic2 of all rows together, so a logic bound as first by one row and
    // second by another is reported too.
    std::vector<bool> bound(static_cast<std::size_t>(clLogicCount), false);
    for (const datSettingDef& row : rows) {
        for (const clLogic l : {row.logic, row.logic2}) {
            if (l == clLogic::Count_)
                continue;
            const auto i = static_cast<std::size_t>(clIndex(l));
            // An index past clLogicCount cannot be marked and is reported instead.
            if (i >= bound.size()) {
                problems.push_back("a row binds no known logic");
                continue;
            }
            if (bound[i])
                problems.push_back(std::string(clLogicName(clIndex(l))) + ": bound by two rows");
            bound[i] = true;
        }
        rowProblems(row, problems);
    }
    return problems;
}

void datSelfCheckSettingsMap()
{
    const std::vector<std::string> problems = datSettingsMapProblems(datSettingsMap());
    // Only the first problem reaches the stop text.
    if (!problems.empty())
        cmcFatalStop("Settings map: " + problems.front());
}
