#include "cells/indModelData.h"

#include "cells/datRecordLayout.h"

#include "base/cmcFatal.h"
#include "base/cmcGTex.h"
#include "base/cmcMessageBox.h"
#include "base/cmcText.h"
#include "base/cmcTextTables.h"
#include "cells/datCounts.h"
#include "cells/datMemoryMap.h"
#include "cells/datSettingsMap.h"
#include "cells/datTableRows.h"
#include "image/cmcBigEndian.h"
#include "image/cmcEeprom.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace {
constexpr int ImageModelWord = 0x8824; // at datSystemModelWordPlace
constexpr int NewerDataPlace = datTablePlace(datNewerDataTableId);
constexpr int NewerDataCompanionPlace = NewerDataPlace + 1;

// Repeater tables of the working area.
constexpr int SiteRecordSize = 8;
constexpr int HomeRepeaterByte = 7; // of the site record, from 1; 0 none
constexpr int RepeaterPlace = datTablePlace(datRepeaterTableId);
constexpr int RepeaterSize = datTableRecordSize(datRepeaterTableId);
constexpr int RepeaterRecordMarker = 24;
constexpr int RepeaterHeaderSize = 14;

// The digital ID lists and their sorted index lists.
constexpr int IndividualIdPlace = datTablePlace(datIndividualIdTableId);
constexpr int IndividualIdSize = datTableRecordSize(datIndividualIdTableId);
constexpr int TalkGroupPlace = datTablePlace(datTalkGroupTableId);
constexpr int TalkGroupSize = datTableRecordSize(datTalkGroupTableId);
constexpr int IndividualIndexPlace = datTablePlace(datIndividualIndexTableId);
constexpr int TalkGroupIndexPlace = datTablePlace(datTalkGroupIndexTableId);
constexpr int IndexListBytes = datTableRecordSize(datIndividualIndexTableId);

// The records whose older first copies the load and save steps rework. The second copies
// are where the record layout puts the fields the sheets edit; a code is 4 bytes (4 bytes
// 0xFF follow its second copy), its first copy at byte 0.
constexpr int CodeBytes = 4;
constexpr int ReceiveMaskFirst = 0x1C; // the receive mask byte (3 bytes 0 follow its second copy)
int ReceiveCodeSecond()
{
    return datFieldOf(datField::RxcCode).lo.byte;
}
int ReceiveMaskSecond()
{
    return datFieldOf(datField::RxcMask).lo.byte;
}
int TransmitCodeSecond()
{
    return datFieldOf(datField::TxcCode).lo.byte;
}
// The option byte (update, ABC and selection bits); its first copy at byte 0.
int TransmitOptionSecond()
{
    return datFieldOf(datField::TxcUpdate).lo.byte;
}
constexpr int UserCharacterFieldsByte = 6; // six 3-byte fields of the large font's marks
constexpr int UserCharacterFields = 6;

// The layout fields the second copies are taken from, with the table each must lie in.
struct FieldTable {
    datField field;
    int ptblId;
};
constexpr FieldTable CopyFields[] = {
    {datField::RxcCode, datReceiveCodeTableId},
    {datField::RxcMask, datReceiveCodeTableId},
    {datField::TxcCode, datTransmitCodeTableId},
    {datField::TxcUpdate, datTransmitOptionTableId},
};

// The table rows the load and save steps walk.
constexpr const datTableDef& ReceiveCodes = datTableRowOf(datReceiveCodeTableId);
constexpr const datTableDef& TransmitCodes = datTableRowOf(datTransmitCodeTableId);
constexpr const datTableDef& TransmitOptions = datTableRowOf(datTransmitOptionTableId);
constexpr const datTableDef& UserCharacters = datTableRowOf(datUserCharacterTableId);

// The record bytes each step touches, by table: the self check holds them to the records.
struct RecordBytes {
    int ptblId;
    int first; // bytes first .. end - 1 of a record
    int end;
};
std::array<RecordBytes, 5> ReworkedBytes()
{
    return {{
        {datReceiveCodeTableId, 0, ReceiveCodeSecond() + 2 * CodeBytes},
        {datReceiveCodeTableId, ReceiveMaskFirst, ReceiveMaskSecond() + 4},
        {datTransmitCodeTableId, 0, TransmitCodeSecond() + 2 * CodeBytes},
        {datTransmitOptionTableId, 0, TransmitOptionSecond() + 2},
        {datUserCharacterTableId, UserCharacterFieldsByte, UserCharacterFieldsByte + 3 * UserCharacterFields},
    }};
}

// Single places of the working area the steps read or write, and their sizes.
struct ImagePlace {
    int place;
    int bytes;
};
constexpr ImagePlace WorkingPlaces[] = {
    {datLayoutFlagsPlace, 1},
    {NewerDataPlace, 2},
    {datWorkingIdentityPlace, 1},
    {datFirstUsedChannelPlace, 2},
    {datBankCountPlace, 2},
    {datIndividualIdCountPlace, 2},
    {datTalkGroupCountPlace, 2},
    {datSiteCountPlace, datSites},
    {datSiteRecordPlace, (SiteRecordSize * datSites)},
};

// The model identification, always taken from the default image: the system area's model
// words and identification bytes, the header, the working area's identification byte and
// first used channel.
constexpr ImagePlace IdentificationPlaces[] = {
    {datSystemModelWordPlace, 4},
    {datSystemIdentityPlace, 3},
    {datSignaturePlace, datHeaderModelWordPlace + 2 - datSignaturePlace},
    {datWorkingIdentityPlace, 1},
    {datFirstUsedChannelPlace, 2},
};

std::uint8_t* Bytes(cmcEeprom& image)
{
    if (image.GetSize() < cmcImageSize)
        cmcFatalStop("Model data: the image is smaller than the document image.");
    return image.Bytes();
}
const std::uint8_t* Bytes(const cmcEeprom& image)
{
    if (image.GetSize() < cmcImageSize)
        cmcFatalStop("Model data: the image is smaller than the document image.");
    return image.Bytes();
}

bool IsSignature(const std::uint8_t* p)
{
    return std::memcmp(p, datSignature, datSignatureSize) == 0;
}

// A text of the radio's character set holds a character: a byte other than a blank before
// its terminator (texts are blank padded or NUL terminated).
bool HoldsCharacter(const std::uint8_t* text, int n)
{
    for (int i = 0; i < n && text[i] != 0; ++i) {
        if (text[i] != ' ')
            return true;
    }
    return false;
}

void SetBit(std::uint8_t& byte, int bit, bool on)
{
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    byte = on ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
}

// The record of table t at slot e.
std::uint8_t* RecordAt(std::uint8_t* b, const datTableDef& t, int e)
{
    return b + t.staticPlace + t.recordSize * e;
}

// The newer layout keeps second copies of three groups of fields: the settings map's fields
// with a second copy (two bytes: the first copy's byte, then 0), the receive codes and their
// masks, the transmit codes and their option bytes. Data of the older layout (bit 0 of the
// layout flags clear) gets them filled from the first copies after a load.
void FillSecondCopies(std::uint8_t* b)
{
    for (const datSettingDef& row : datSettingsMap()) {
        if (row.mirrorPlace == 0)
            continue;
        b[row.mirrorPlace] = b[datSettingPlace(row, 0, 0)];
        b[row.mirrorPlace + 1] = 0;
    }
    for (int e = 0; e < ReceiveCodes.slots; ++e) {
        std::uint8_t* p = RecordAt(b, ReceiveCodes, e);
        std::memcpy(p + ReceiveCodeSecond(), p, CodeBytes);
        std::memset(p + ReceiveCodeSecond() + CodeBytes, 0xFF, CodeBytes);
        p[ReceiveMaskSecond()] = p[ReceiveMaskFirst];
        std::memset(p + ReceiveMaskSecond() + 1, 0, 3);
    }
    for (int e = 0; e < TransmitCodes.slots; ++e) {
        std::uint8_t* p = RecordAt(b, TransmitCodes, e);
        std::memcpy(p + TransmitCodeSecond(), p, CodeBytes);
        std::memset(p + TransmitCodeSecond() + CodeBytes, 0xFF, CodeBytes);
    }
    for (int e = 0; e < TransmitOptions.slots; ++e) {
        std::uint8_t* p = RecordAt(b, TransmitOptions, e);
        p[TransmitOptionSecond()] = p[0];
        p[TransmitOptionSecond() + 1] = 0;
    }
}

// Before a save or write the second copies (where the sheets edit) go back into the first
// copies the radio's older firmware reads.
void FoldSecondCopies(std::uint8_t* b)
{
    for (const datSettingDef& row : datSettingsMap()) {
        if (row.mirrorPlace != 0)
            b[datSettingPlace(row, 0, 0)] = static_cast<std::uint8_t>(b[row.mirrorPlace] & ~1u);
    }
    for (int e = 0; e < ReceiveCodes.slots; ++e) {
        std::uint8_t* p = RecordAt(b, ReceiveCodes, e);
        std::memcpy(p, p + ReceiveCodeSecond(), CodeBytes - 1);
        p[CodeBytes - 1] = static_cast<std::uint8_t>((p[ReceiveCodeSecond() + CodeBytes - 1] & 0xF0) | 0x0F);
        p[ReceiveMaskFirst] = static_cast<std::uint8_t>(p[ReceiveMaskSecond()] & ~1u);
    }
    for (int e = 0; e < TransmitCodes.slots; ++e) {
        std::uint8_t* p = RecordAt(b, TransmitCodes, e);
        std::memcpy(p, p + TransmitCodeSecond(), CodeBytes - 1);
        p[CodeBytes - 1] = static_cast<std::uint8_t>((p[TransmitCodeSecond() + CodeBytes - 1] & 0xF0) | 0x0F);
    }
    for (int e = 0; e < TransmitOptions.slots; ++e) {
        std::uint8_t* p = RecordAt(b, TransmitOptions, e);
        p[0] = static_cast<std::uint8_t>(p[TransmitOptionSecond()] & ~1u);
    }
    b[datLayoutFlagsPlace] |= 1;
}

// A record's has-text mark is set exactly when its text holds a character.
struct TextMark {
    datField text;
    datField mark;
};
constexpr TextMark TextMarks[] = {
    {datField::MskGrpText, datField::MskGrpHasText},
    {datField::MskCallText, datField::MskCallHasText},
};

void MarkTexts(std::uint8_t* b, const TextMark& textMark)
{
    const datFieldDef& text = datFieldOf(textMark.text);
    const datFieldDef& mark = datFieldOf(textMark.mark);
    const datPartDef& part = datPartsOf(text.kind)[static_cast<std::size_t>(text.part)];
    for (int i = 0; i < part.slots; ++i) {
        std::uint8_t* record = b + part.base + part.stride * i;
        SetBit(record[mark.lo.byte], mark.lo.bitLow, HoldsCharacter(record + text.lo.byte, text.lo.nBytes));
    }
}

// The model identification always comes from the default image. The mode and header bytes
// are packed from their working-area mirrors, so the mirrors follow the copy.
void CopyIdentification(std::uint8_t* b, const std::uint8_t* d)
{
    for (const ImagePlace& p : IdentificationPlaces)
        std::memcpy(b + p.place, d + p.place, static_cast<std::size_t>(p.bytes));
    SetBE32(b + datModeMirrorPlace, b[datModeBytePlace]);
    SetBE32(b + datHeaderMirrorPlace, b[datHeaderBytePlace]);
}

// Entry numbers 0 to count-1 ordered by key; a stable order keeps equal keys in entry order.
template <typename Key> void WriteSortedIndex(std::uint8_t* list, int count, Key key)
{
    std::vector<int> entries(static_cast<std::size_t>(count));
    std::iota(entries.begin(), entries.end(), 0);
    std::stable_sort(entries.begin(), entries.end(), [&](int a, int c) { return key(a) < key(c); });
    for (int i = 0; i < count; ++i)
        SetBE16(list + 2 * i, entries[static_cast<std::size_t>(i)]);
}

void ShowBadRepeaterRecord()
{
    cmcMessageBox(MainText().GetMultiLineText("GI_AppMess_RptFile_BadData"),
                  MainText().GetText("GI_Sys_AppTitle"), cmcMbButtons::Ok, cmcMbIcon::Error);
}

void RequireSite(int site)
{
    if (site < 0 || site >= indRepeaterSites)
        cmcFatalStop(Format("Model data: repeater site %d does not exist.", site));
}
} // namespace

int indModelWords::CheckFileModel(int fileWord1, int fileWord2)
{
    const bool alternative = altWord1 != 0 && fileWord1 == altWord1;
    if (fileWord1 != word1 && !alternative)
        return 3;
    if (fileWord2 != word2 && fileWord2 != indAcceptedFileWord2)
        return 4;
    if (!altFrozen)
        altMatched = alternative;
    return 0;
}

AddressRangeList indAddressRanges(int mode)
{
    const AddressRange range = mode == 0   ? AddressRange{0x02A0, indModelRadioMemoryEnd}
                               : mode == 5 ? AddressRange{0x0000, 0x00D6}
                                           : AddressRange{0x0000, indModelRadioMemoryEnd};
    return AddressRangeList{range, AddressRangeList::ListEnd};
}

int indCheckImage(const cmcEeprom& image, bool strict)
{
    if (image.GetSize() < cmcWorkingAreaStart)
        return 1;
    const std::uint8_t* b = image.Bytes();
    if (GetBE16(b + datSystemModelWordPlace) != ImageModelWord || b[datModeBytePlace] > 1)
        return 1;
    if (!strict)
        return 0;
    if (!IsSignature(b + datSignaturePlace) || GetBE16(b + datHeaderModelWordPlace) != indModelWord1)
        return 1;
    // The packing leaves its signature as the last 8 bytes of the used dynamic area.
    const int end = GetBE16(b + datUsedEndPlace) - GetBE16(b + datBasePlace) + datDynamicBase;
    const int signature = end - datSignatureSize;
    if (signature < 0 || end > cmcWorkingAreaStart)
        return 1;
    return IsSignature(b + signature) ? 0 : 1;
}

int indCheckNewerData(const cmcEeprom& image, int lockoutNewerData)
{
    if (lockoutNewerData == 0)
        return 0;
    cmcEeprom unpacked;
    unpacked.CopyFrom(image);
    Dynamic2Static(unpacked);
    return Bytes(unpacked)[NewerDataPlace] != 0 ? 1 : 0;
}

int indCheckNewerData(const cmcEeprom& image)
{
    // A setting that is not a number keeps the lockout on.
    return indCheckNewerData(image, indOverlayInteger("GI_Sys_LockoutNewerData", 1));
}

int indOverlayInteger(std::string_view key, int whenNotNumber)
{
    return indOverlayInteger(key, 0, whenNotNumber);
}

int indOverlayInteger(std::string_view key, int entry, int whenNotNumber)
{
    const std::string text = TrimBlanks(MainText().GetEntry(key, entry));
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i >= text.size() || std::isdigit(static_cast<unsigned char>(text[i])) == 0)
        return whenNotNumber;
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i)
        value = std::min(value * 10 + (text[i] - '0'), 1LL << 31);
    value = negative ? -value : value;
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void indAfterLoad(cmcEeprom& image, const cmcEeprom& defaultImage, indModelWords& words, int lcdFontSize)
{
    Dynamic2Static(image);
    indBeforeSave(image, defaultImage, indSaveStage::AfterLoad, words, lcdFontSize);
}

void indBeforeSave(cmcEeprom& image, const cmcEeprom& defaultImage, indSaveStage stage, indModelWords& words,
                   int lcdFontSize)
{
    std::uint8_t* b = Bytes(image);
    const std::uint8_t* d = Bytes(defaultImage);
    if (stage == indSaveStage::AfterLoad) {
        Dynamic2Static(image);
        if ((b[datLayoutFlagsPlace] & 1) == 0)
            FillSecondCopies(b);
        words.ClearAlternativeFlags();
    }
    CopyIdentification(b, d);
    indRecomputeSummaryFields(image, defaultImage, lcdFontSize);
    // Cleared before the packing below, so the packed form never carries the mark either.
    b[NewerDataPlace] = 0;
    b[NewerDataCompanionPlace] = d[NewerDataCompanionPlace];
    if (stage == indSaveStage::BeforeSave) {
        words.ClearAlternativeFlags();
        FoldSecondCopies(b);
        (void)Static2Dynamic(image, false);
    }
}

// The summary fields: values the radio keeps beside the records that must agree with them.
//  1. The bank's channel count (0x10BC6) within the 32 channel slots.
//  2. The used counts of the individual-ID list (0x1AC36) and talk-group list (0x1AC38)
//     within their 500 slots.
//  3. The repeaters of the site (0x176E0) at most 20; a home repeater (byte 7 of the site
//     record at 0x176E5) past them becomes 0 (none).
//  4. The first used memory channel (0x107BE, big-endian): the lowest channel of the bank in
//     use (receive frequency or digital marker not 0); 0 when none is.
//  5. The text marks: MSK ID groups (0x11ABF + 42i) byte 29 bit 2 and MSK call-list entries
//     (0x11C17 + 20i) byte 13 bit 5 are set exactly when the entry's text holds a character.
//  6. With LCD font size 2, the dots outside the smaller glyph: in each of the 16 user
//     characters (0x10C32 + 24k), of each of six 3-byte fields bit 7 of the second byte and
//     the whole third byte are cleared.
//  7. The sorted index lists of the two ID lists (indRebuildSortedIndexLists).
void indRecomputeSummaryFields(cmcEeprom& image, const cmcEeprom& defaultImage, int lcdFontSize)
{
    std::uint8_t* b = Bytes(image);

    const int bankCount = datChannelCount(image, 0);
    SetBE16(b + datBankCountPlace, bankCount);
    SetBE16(b + datIndividualIdCountPlace, datIndividualIdCount(image));
    SetBE16(b + datTalkGroupCountPlace, datTalkGroupCount(image));

    for (int site = 0; site < indRepeaterSites; ++site) {
        std::uint8_t& used = b[datSiteCountPlace + site];
        used = static_cast<std::uint8_t>(std::min<int>(used, indRepeatersPerSite));
        std::uint8_t& home = b[datSiteRecordPlace + SiteRecordSize * site + HomeRepeaterByte];
        if (home > used)
            home = 0;
    }

    const int outside = datChannelsOutsideBanks(image);
    int firstUsed = 0;
    for (int channel = 0; channel < bankCount; ++channel) {
        if (datChannelSlotInUse(image, outside + channel)) {
            firstUsed = channel;
            break;
        }
    }
    SetBE16(b + datFirstUsedChannelPlace, firstUsed);

    for (const TextMark& mark : TextMarks)
        MarkTexts(b, mark);

    if (lcdFontSize == 2) {
        for (int k = 0; k < UserCharacters.slots; ++k) {
            for (int field = 0; field < UserCharacterFields; ++field) {
                std::uint8_t* p = RecordAt(b, UserCharacters, k) + UserCharacterFieldsByte + 3 * field;
                p[1] = static_cast<std::uint8_t>(p[1] & 0x7F);
                p[2] = 0;
            }
        }
    }

    indRebuildSortedIndexLists(image, defaultImage);
}

void indRebuildSortedIndexLists(cmcEeprom& image, const cmcEeprom& defaultImage)
{
    std::uint8_t* b = Bytes(image);
    const std::uint8_t* d = Bytes(defaultImage);
    std::memcpy(b + IndividualIndexPlace, d + IndividualIndexPlace, IndexListBytes);
    std::memcpy(b + TalkGroupIndexPlace, d + TalkGroupIndexPlace, IndexListBytes);
    WriteSortedIndex(b + IndividualIndexPlace, datIndividualIdCount(image),
                     [b](int entry) { return GetBE32(b + IndividualIdPlace + IndividualIdSize * entry); });
    WriteSortedIndex(b + TalkGroupIndexPlace, datTalkGroupCount(image),
                     [b](int entry) { return GetBE16(b + TalkGroupPlace + TalkGroupSize * entry); });
}

indRepeaterRecord indBuildRepeaterRecord(const cmcEeprom& image, int site)
{
    RequireSite(site);
    const std::uint8_t* b = Bytes(image);
    const std::uint8_t* siteRecord = b + datSiteRecordPlace + SiteRecordSize * site;
    const int count = std::min<int>(b[datSiteCountPlace + site], indRepeatersPerSite);
    indRepeaterRecord record{};
    record[0] = static_cast<std::uint8_t>(siteRecord[0] & 0x80);
    record[1] = siteRecord[HomeRepeaterByte];
    record[2] = RepeaterRecordMarker;
    record[3] = static_cast<std::uint8_t>(site);
    record[4] = static_cast<std::uint8_t>(count);
    // One site: its repeaters start at the first repeater slot.
    std::memcpy(record.data() + RepeaterHeaderSize, b + RepeaterPlace, RepeaterSize * count);
    return record;
}

indRepeaterImport indImportRepeaterRecord(cmcEeprom& image, const cmcEeprom& defaultImage, int site,
                                          std::span<const std::uint8_t> record)
{
    RequireSite(site);
    std::uint8_t* b = Bytes(image);
    const std::uint8_t* d = Bytes(defaultImage);
    indRepeaterImport result;
    result.oldCount = b[datSiteCountPlace + site];
    result.newCount = result.oldCount;
    if (record.size() != indRepeaterRecordSize || record[2] != RepeaterRecordMarker ||
        record[4] > indRepeatersPerSite || record[1] > record[4]) {
        ShowBadRepeaterRecord();
        return result;
    }
    const int count = record[4];
    std::uint8_t* siteRecord = b + datSiteRecordPlace + SiteRecordSize * site;
    SetBit(siteRecord[0], 7, record[0] != 0);
    siteRecord[HomeRepeaterByte] = record[1];
    b[datSiteCountPlace + site] = static_cast<std::uint8_t>(count);
    std::memcpy(b + RepeaterPlace, record.data() + RepeaterHeaderSize, RepeaterSize * count);
    const int rest = RepeaterSize * (indRepeatersPerSite - count);
    std::memcpy(b + RepeaterPlace + RepeaterSize * count, d + RepeaterPlace + RepeaterSize * count, rest);
    result.imported = true;
    result.newCount = count;
    return result;
}

namespace {
void CheckWorkingPlace(std::vector<std::string>& problems, ImagePlace p)
{
    if (p.place < cmcWorkingAreaStart || p.place + p.bytes > cmcImageSize)
        problems.push_back(Format("The place 0x%X (%d bytes) is not in the working area.", p.place, p.bytes));
}

void CheckRecordBytes(std::vector<std::string>& problems, const RecordBytes& r)
{
    const datTableDef* table = datFindTable(r.ptblId);
    if (table == nullptr || r.first < 0 || r.end > table->recordSize)
        problems.push_back(
            Format("Bytes %d to %d are not in a record of PTBL-ID %d.", r.first, r.end - 1, r.ptblId));
}

void CheckTextMark(std::vector<std::string>& problems, const TextMark& m)
{
    const datFieldDef& text = datFieldOf(m.text);
    const datFieldDef& mark = datFieldOf(m.mark);
    const std::span<const datPartDef> parts = datPartsOf(text.kind);
    const bool samePart = mark.kind == text.kind && mark.part == text.part &&
                          text.part < static_cast<int>(parts.size()) &&
                          parts[static_cast<std::size_t>(text.part)].form == datPartForm::Bytes;
    if (!samePart || text.compose != datCompose::Text || mark.Width() != 1)
        problems.push_back(Format("The text mark of kind %d is not a bit beside its text.", text.kind));
}
} // namespace

std::vector<std::string> indModelDataProblems()
{
    std::vector<std::string> problems;
    for (const ImagePlace& p : WorkingPlaces)
        CheckWorkingPlace(problems, p);
    for (const datSettingDef& row : datSettingsMap()) {
        if (row.mirrorPlace != 0)
            CheckWorkingPlace(problems, {row.mirrorPlace, 2});
    }
    for (const ImagePlace& p : IdentificationPlaces) {
        if (p.place >= cmcWorkingAreaStart)
            CheckWorkingPlace(problems, p);
        else if (p.place < 0 || p.place + p.bytes > datDynamicBase)
            problems.push_back(Format("The identification at 0x%X is not in the system area.", p.place));
    }
    for (const FieldTable& f : CopyFields) {
        const datFieldDef& field = datFieldOf(f.field);
        if (datPartsOf(field.kind)[static_cast<std::size_t>(field.part)].ptblId != f.ptblId)
            problems.push_back(
                Format("A second copy of kind %d is not in PTBL-ID %d.", field.kind, f.ptblId));
    }
    for (const RecordBytes& r : ReworkedBytes())
        CheckRecordBytes(problems, r);
    for (const TextMark& m : TextMarks)
        CheckTextMark(problems, m);
    const datFieldDef& dots = datFieldOf(datField::UcDots);
    if (datPartsOf(dots.kind)[static_cast<std::size_t>(dots.part)].ptblId != datUserCharacterTableId ||
        UserCharacterFieldsByte + 3 * UserCharacterFields > dots.lo.byte + dots.lo.nBytes)
        problems.push_back("The large font's marks are not in the user characters' dots.");
    return problems;
}

void indSelfCheck()
{
    datSelfCheckTables();
    datSelfCheckLayout();
    datSelfCheckSettingsMap();
    const std::vector<std::string> problems = indModelDataProblems();
    if (!problems.empty())
        cmcFatalStop("Self Check Error.\nModel data: " + problems.front());
}
