/*
 * Covers the model data layer on whole images: address ranges per mode, the checks of file model
 * words, of packed images and of the newer-data mark, integers read from the installed text table,
 * and the steps run after a load and before a save. It also covers summary fields, sorted index
 * lists and the export and import of a repeater record. DefaultImage and ValidImage build packed
 * images, each ending in Static2Dynamic, and the cases change bytes at fixed places, some before
 * packing and some after, to see which form a function reads. Texts installs a text table
 * globally, so its lifetime bounds every lookup made through it.
 */
#include "MemoryMapFixtures.h"

#include "base/cmcGTex.h"
#include "base/cmcScriptedResponder.h"
#include "base/cmcTextTables.h"
#include "cells/datMemoryMap.h"
#include "cells/indModelData.h"
#include "support/ShippedTexts.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace mapfix;

namespace {
// A default image as the initial file gives it: identification bytes, a packed form.
std::unique_ptr<cmcEeprom> DefaultImage()
{
    auto image = NewImage();
    FillWorkingArea(*image, 100);
    std::uint8_t* b = image->Bytes();
    // These identification bytes at 0x180..0x18A and 0x2A0..0x2AB are the ones the save step
    // copies back from the default image.
    SetBE16(b + 0x180, 0x8824);
    b[0x182] = 0x11;
    b[0x183] = 0x12;
    b[0x188] = 0x21;
    b[0x189] = 0x22;
    b[0x18A] = 0x23;
    std::memcpy(b + 0x2A0, "ZELK Inc", 8);
    SetBE16(b + 0x2AA, 0x8826);
    SetBE32(b + datModeMirrorPlace, 0);
    SetBE32(b + datHeaderMirrorPlace, 0x5A);
    // 0x107BC is copied from the default image on save, and 0x11A7E is expected to come back as
    // the 0x7E set here after the save step clears it.
    b[0x107BC] = 0x3C;
    b[0x11A7E] = 0x7E;
    SetCounts(*image, 1, 1, 1);
    // Packing is expected to return false here; a true result is recorded as a failure, but the
    // image is still returned.
    EXPECT_FALSE(Static2Dynamic(*image, false));
    return image;
}

// A valid packed image carrying its own working area.
std::unique_ptr<cmcEeprom> ValidImage()
{
    auto image = DefaultImage();
    // After the working area is refilled, the mirrors are written again and the counts raised to
    // 3, 4 and 5, and the image is packed once more so its packed form matches these values.
    FillWorkingArea(*image, 101);
    SetBE32(image->Bytes() + datModeMirrorPlace, 0);
    SetBE32(image->Bytes() + datHeaderMirrorPlace, 0x5A);
    SetCounts(*image, 3, 4, 5);
    EXPECT_FALSE(Static2Dynamic(*image, false));
    return image;
}

// Main text table of the given lines, installed for the object's lifetime.
class Texts {
public:
    // The table is a member whose address is handed to cmcSetTextTables, so it must outlive every
    // lookup; copying is deleted so that only one object owns it. The destructor clears all three
    // tables rather than restoring an earlier one, so the tests open one Texts at a time in
    // separate blocks.
    explicit Texts(std::vector<std::string> lines)
    {
        table_.SetLines(std::move(lines));
        cmcSetTextTables(&table_, nullptr, nullptr);
    }
    ~Texts() { cmcSetTextTables(nullptr, nullptr, nullptr); }
    Texts(const Texts&) = delete;
    Texts& operator=(const Texts&) = delete;

private:
    cmcGTex table_;
};
} // namespace

TEST(ModelDataTest, AddressRangesByMode)
{
    struct Case {
        int mode;
        AddressRange range;
    };
    // Only mode 0 starts at 0x02A0 and only mode 5 ends at 0x00D6; every other mode, including 4,
    // 9 and -1, gives 0..0xFF7F.
    const Case cases[] = {{0, {0x02A0, 0xFF7F}}, {1, {0, 0xFF7F}}, {2, {0, 0xFF7F}}, {3, {0, 0xFF7F}},
                          {5, {0, 0x00D6}},      {4, {0, 0xFF7F}}, {9, {0, 0xFF7F}}, {-1, {0, 0xFF7F}}};
    for (const Case& c : cases) {
        const AddressRangeList list = indAddressRanges(c.mode);
        ASSERT_EQ(list.Ranges().size(), 1u) << c.mode;
        EXPECT_EQ(list.Ranges()[0], c.range) << c.mode;
        EXPECT_EQ(list.Pairs().back(), AddressRangeList::ListEnd) << c.mode;
    }
}

TEST(ModelDataTest, FileModelCheck)
{
    struct Case {
        int word1;
        int word2;
        int result;
    };
    // A wrong first word gives 3 whatever the second word is (0x8825 with 0x0001 gives 3, not 4).
    // A right first word with second word 0x0001 gives 4, while 0 and 0x0100 both pass.
    const Case cases[] = {{0x8826, 0, 0},      {0x8826, 0x0100, 0}, {0x8825, 0, 3},
                          {0x8826, 0x0001, 4}, {0, 0, 3},           {0x8825, 0x0001, 3}};
    for (const Case& c : cases) {
        indModelWords words;
        EXPECT_EQ(words.CheckFileModel(c.word1, c.word2), c.result) << std::hex << c.word1 << " " << c.word2;
        EXPECT_FALSE(words.altMatched);
    }
    // A model with an alternative word notes which word matched, unless frozen.
    indModelWords words;
    // A match on the alternative word sets altMatched; once altFrozen is set, a later match on the
    // main word leaves it set, until ClearAlternativeFlags resets both flags.
    words.altWord1 = 0x8827;
    EXPECT_EQ(words.CheckFileModel(0x8827, 0), 0);
    EXPECT_TRUE(words.altMatched);
    words.altFrozen = true;
    EXPECT_EQ(words.CheckFileModel(0x8826, 0), 0);
    EXPECT_TRUE(words.altMatched);
    words.ClearAlternativeFlags();
    EXPECT_FALSE(words.altMatched);
    EXPECT_FALSE(words.altFrozen);
}

TEST(ModelDataTest, ImageCheckStrictAndNot)
{
    struct Case {
        const char* name;
        void (*spoil)(std::uint8_t* b);
        int plain;
        int strict;
    };
    const Case cases[] = {
        {"valid", [](std::uint8_t*) {}, 0, 0},
        {"model word at 0x180", [](std::uint8_t* b) { b[0x181] = 0x25; }, 1, 1},
        {"mode byte 2", [](std::uint8_t* b) { b[0x2A8] = 2; }, 1, 1},
        {"mode byte 1", [](std::uint8_t* b) { b[0x2A8] = 1; }, 0, 0},
        {"signature at 0x2A0", [](std::uint8_t* b) { b[0x2A7] = 'C'; }, 0, 1},
        {"model word at 0x2AA", [](std::uint8_t* b) { SetBE16(b + 0x2AA, 0x8824); }, 0, 1},
        {"end signature", [](std::uint8_t* b) { b[GetBE16(b + 0x2B2) - 1] = 0; }, 0, 1},
        {"used end before the base", [](std::uint8_t* b) { SetBE16(b + 0x2B2, 0x0001); }, 0, 1},
        {"used end past the radio area", [](std::uint8_t* b) { SetBE16(b + 0x2B2, 0xFFFF); }, 0, 1},
        {"signature in the working area",
         [](std::uint8_t* b) {
             // The signature copied here lies at 0xFF80..0xFF87, past the 0xFF7F end of the
             // address ranges; the used end 0xFF88 makes it the end signature, which only the
             // strict check refuses.
             std::memcpy(b + 0xFF80, "ZELK Inc", 8);
             SetBE16(b + 0x2B2, 0xFF88);
         },
         0, 1},
        {"other base, same signature place",
         [](std::uint8_t* b) {
             // Moving the base by 0x400 and the used end by 0x60 keeps the end signature where the
             // bytes already hold it, so both checks still return 0.
             SetBE16(b + 0x2B4, 0x0400);
             SetBE16(b + 0x2B2, GetBE16(b + 0x2B2) + 0x60);
         },
         0, 0},
    };
    for (const Case& c : cases) {
        // A fresh image for each case, so one case's damage never carries into the next.
        auto image = ValidImage();
        c.spoil(image->Bytes());
        EXPECT_EQ(indCheckImage(*image, false), c.plain) << c.name;
        EXPECT_EQ(indCheckImage(*image, true), c.strict) << c.name;
    }
}

TEST(ModelDataTest, NewerDataCheck)
{
    // Data whose table 21 carries the newer-data mark, as another program version writes it.
    auto marked = ValidImage();
    // The mark is set in the working area and packed, then cleared only in the working area of the
    // copy; the check still finds it, so it reads the packed form.
    marked->SetByte(0x11A7D, 0x01);
    ASSERT_FALSE(Static2Dynamic(*marked, false));
    auto file = RadioCopy(*marked, 102);
    file->SetByte(0x11A7D, 0);
    auto before = NewImage();
    before->CopyFrom(*file);

    // With 1 as second argument marked data gives 1; with 0 the same data gives 0.
    EXPECT_EQ(indCheckNewerData(*file, 1), 1);
    EXPECT_EQ(indCheckNewerData(*file, 0), 0);
    EXPECT_TRUE(file->Equals(*before)); // checked on a copy

    auto cleanSource = ValidImage();
    cleanSource->SetByte(0x11A7D, 0);
    ASSERT_FALSE(Static2Dynamic(*cleanSource, false));
    auto clean = RadioCopy(*cleanSource, 103);
    // The reverse: a mark only in the working area, over a clean packed form, is not reported.
    clean->SetByte(0x11A7D, 1); // the working area alone does not count
    EXPECT_EQ(indCheckNewerData(*clean, 1), 0);

    {
        // Without a second argument the setting comes from GI_Sys_LockoutNewerData in the
        // installed table; the shipped texts give 1.
        ShippedTexts texts; // ships the lockout on
        EXPECT_EQ(indCheckNewerData(*file), 1);
        EXPECT_EQ(indCheckNewerData(*clean), 0);
    }
    {
        Texts texts({"#GI_Sys_LockoutNewerData", "0"});
        EXPECT_EQ(indCheckNewerData(*file), 0);
    }
    {
        // Text that does not parse falls back to the default, and the lockout stays on.
        Texts texts({"#GI_Sys_LockoutNewerData", "off"}); // not a number: the lockout stays on
        EXPECT_EQ(indCheckNewerData(*file), 1);
    }
}

TEST(ModelDataTest, OverlayIntegers)
{
    // Leading blanks and trailing text are accepted ("  -3 " gives -3, "7 days" gives 7). Empty
    // text, a leading letter or a lone sign gives the default, and a value too large for int comes
    // back as 2147483647.
    Texts texts(
        {"#A", "12", "#B", "  -3 ", "#C", "7 days", "#D", "", "#E", "x1", "#F", "+", "#G", "99999999999"});
    EXPECT_EQ(indOverlayInteger("A", 1), 12);
    EXPECT_EQ(indOverlayInteger("B", 1), -3);
    EXPECT_EQ(indOverlayInteger("C", 1), 7);
    EXPECT_EQ(indOverlayInteger("D", 1), 1);
    EXPECT_EQ(indOverlayInteger("E", 5), 5);
    EXPECT_EQ(indOverlayInteger("F", 5), 5);
    EXPECT_EQ(indOverlayInteger("G", 0), 2147483647);
}

TEST(ModelDataTest, ShippedModelSettings)
{
    ShippedTexts texts;
    EXPECT_EQ(indOverlayInteger("GI_Sys_BRC", 1), 0);
    EXPECT_EQ(indOverlayInteger("GI_Sys_LockoutNewerData", 0), 1);
}

TEST(ModelDataTest, ThePlacesOfTheLoadAndSaveStepsAreSound)
{
    // An empty list means no problem was found in the places the load and save steps use.
    EXPECT_EQ(indModelDataProblems(), std::vector<std::string>{});
}

TEST(ModelDataTest, AfterLoadFillsTheSecondCopiesOfOlderData)
{
    auto defaults = DefaultImage();
    for (const bool older : {true, false}) {
        auto image = ValidImage();
        std::uint8_t* b = image->Bytes();
        // Bit 0 of 0x10BFE clear marks older data; only then does the load step fill the second
        // copies.
        b[0x10BFE] = older ? 0x00 : 0x01;
        // Group records are 52 bytes from 0x11841; bytes 0..3 of record 0 are the first copy,
        // +0x2C..+0x2F the second.
        const std::vector<std::uint8_t> first(b + 0x11841, b + 0x11841 + 4);
        const std::vector<std::uint8_t> second(b + 0x11841 + 0x2C, b + 0x11841 + 0x30);
        const std::uint8_t group = b[0x11841 + 52 * 10 + 0x1C];
        const std::uint8_t b46 = b[0x10B46];
        // The expected values are read before packing, from the bytes the test wrote.
        ASSERT_FALSE(Static2Dynamic(*image, false));
        indModelWords words;
        words.altMatched = true;
        // Older data gets each first copy written into its second place: 0x10B46 to 0x10C00, group
        // bytes 0..3 to +0x2C, byte 0x1C of group 10 to +0x25, byte 0 of 12-byte entry 31 from
        // 0x103D4 to byte 4, and byte 0 of 20-byte entry 31 from 0x115C1 to byte 2, with fill
        // bytes 0xFF or 0 beside them. Newer data keeps its second copy.
        indAfterLoad(*image, *defaults, words, 1);
        EXPECT_FALSE(words.altMatched);
        if (older) {
            EXPECT_EQ(b[0x10C00], b46);
            EXPECT_EQ(b[0x10C01], 0);
            EXPECT_EQ(std::vector<std::uint8_t>(b + 0x11841 + 0x2C, b + 0x11841 + 0x30), first);
            EXPECT_EQ(b[0x11841 + 0x30], 0xFF);
            EXPECT_EQ(b[0x11841 + 52 * 10 + 0x25], group);
            EXPECT_EQ(b[0x11841 + 52 * 10 + 0x28], 0);
            EXPECT_EQ(b[0x103D4 + 12 * 31 + 4], b[0x103D4 + 12 * 31]);
            EXPECT_EQ(b[0x103D4 + 12 * 31 + 11], 0xFF);
            EXPECT_EQ(b[0x115C1 + 20 * 31 + 2], b[0x115C1 + 20 * 31]);
            EXPECT_EQ(b[0x115C1 + 20 * 31 + 3], 0);
        } else {
            EXPECT_EQ(std::vector<std::uint8_t>(b + 0x11841 + 0x2C, b + 0x11841 + 0x30), second);
        }
    }
}

TEST(ModelDataTest, BeforeSaveFoldsBackCopiesIdentificationAndPacks)
{
    auto defaults = DefaultImage();
    auto image = ValidImage();
    std::uint8_t* b = image->Bytes();
    // Identification the default image must replace, and the mode mirror of the loaded data.
    b[0x182] = 0;
    b[0x18A] = 0;
    std::memcpy(b + 0x2A0, "OTHER co", 8);
    b[0x107BC] = 0;
    SetBE32(b + datModeMirrorPlace, 1);
    // Older data whose second copies the save step folds back. The traced results are 0x35 to
    // 0x34, 0x47 to 0x46, group bytes A1 A2 A3 B4 to A1 A2 A3 BF, group byte 0x0D to 0x0C, entry
    // bytes 01 02 03 9C to 01 02 03 9F and 0x0F to 0x0E.
    b[0x10BFE] = 0x00;
    b[0x10C00] = 0x35;
    b[0x10C02] = 0x47;
    std::uint8_t* group = b + 0x11841 + 52 * 3;
    group[0x2C] = 0xA1;
    group[0x2D] = 0xA2;
    group[0x2E] = 0xA3;
    group[0x2F] = 0xB4;
    group[0x25] = 0x0D;
    std::uint8_t* entry = b + 0x103D4 + 12 * 7;
    std::memcpy(entry + 4, "\x01\x02\x03\x9C", 4);
    b[0x115C1 + 20 * 5 + 2] = 0x0F;
    b[0x11A7D] = 0x01;
    b[0x11A7E] = 0x00;

    indModelWords words;
    words.altMatched = true;
    // The save step clears altMatched, sets bit 0 of 0x10BFE, clears the newer-data mark, writes
    // 0x11A7E and packs the image.
    indBeforeSave(*image, *defaults, indSaveStage::BeforeSave, words, 1);

    EXPECT_FALSE(words.altMatched);
    EXPECT_EQ(b[0x10B46], 0x34);
    EXPECT_EQ(b[0x10B47], 0x46);
    EXPECT_EQ(std::vector<std::uint8_t>(group, group + 4),
              (std::vector<std::uint8_t>{0xA1, 0xA2, 0xA3, 0xBF}));
    EXPECT_EQ(group[0x1C], 0x0C);
    EXPECT_EQ(std::vector<std::uint8_t>(entry, entry + 4), (std::vector<std::uint8_t>{1, 2, 3, 0x9F}));
    EXPECT_EQ(b[0x115C1 + 20 * 5], 0x0E);
    EXPECT_EQ(b[0x10BFE] & 1, 1);
    EXPECT_EQ(b[0x11A7D], 0);
    EXPECT_EQ(b[0x11A7E], 0x7E);
    // Each range is inclusive, so its length is to - from + 1: 0x180..0x183 compares 4 bytes and
    // 0x107BC..0x107BC one.
    for (const auto& [from, to] :
         std::vector<std::pair<int, int>>{{0x180, 0x183}, {0x188, 0x18A}, {0x2A0, 0x2AB}, {0x107BC, 0x107BC}})
        EXPECT_TRUE(SameBytes(*image, *defaults, from, to - from + 1)) << std::hex << from;

    // Packed: a strictly valid image whose packed form carries the folded fields and the
    // cleared newer-data mark.
    EXPECT_EQ(indCheckImage(*image, true), 0);
    EXPECT_EQ(indCheckNewerData(*image, 1), 0);
    // Unpacking a copy of the saved image shows that the packed form holds tables 8 and 20 as
    // folded, and the mode byte 0 of the default image even though the mode mirror was set to 1.
    auto reread = RadioCopy(*image, 104);
    Dynamic2Static(*reread);
    EXPECT_TRUE(SameBytes(*reread, *image, 0x10B2E, 222));     // table 8
    EXPECT_TRUE(SameBytes(*reread, *image, 0x11841, 52 * 11)); // table 20
    EXPECT_EQ(reread->GetByte(datModeBytePlace), 0);           // the default image's mode byte
}

TEST(ModelDataTest, SummaryFieldsAgreeWithTheRecords)
{
    auto defaults = DefaultImage();
    auto image = ValidImage();
    std::uint8_t* b = image->Bytes();
    // Counts above their limits are cut down: banks from 40 to 32, individual IDs from 700 to 500,
    // repeaters at 0x176E0 from 25 to 20. The byte at 0x176E5 + 7, set to 21, is reset to 0; talk
    // groups at 3 stay.
    SetBE16(b + datBankCountPlace, 40);
    SetBE16(b + datIndividualIdCountPlace, 700);
    SetBE16(b + datTalkGroupCountPlace, 3);
    b[0x176E0] = 25;
    b[0x176E5 + 7] = 21;
    // Channels 0 to 3 blank, channel 4 digital only, channel 6 analog.
    for (int slot = 0; slot < 32; ++slot) {
        // Channel records are 32 bytes from 0xFF80 and their flag bytes 6 apart from 0x177B5. With
        // channel 4 flagged and channel 6 given a frequency, 0x107BE comes to 4; with neither, it
        // comes to 0.
        SetBE32(b + 0xFF80 + 32 * slot, 0x80000000u); // only the channel flag
        b[0x177B5 + 6 * slot] = 0;
    }
    b[0x177B5 + 6 * 4] = 1;
    SetBE32(b + 0xFF80 + 32 * 6, 150'000'000);
    // MSK texts: group 0 blank, group 1 with a character after blanks, call entry 2 NUL.
    std::memset(b + 0x11ABF + 2, ' ', 12);
    // The byte after each MSK text follows its content: the blank group goes from 0xFF to 0xFB
    // (0x04 cleared), the group ending in 'Z' from 0x00 to 0x04 (0x04 set), and the NUL call entry
    // from 0xFF to 0xDF (0x20 cleared).
    b[0x11ABF + 29] = 0xFF;
    std::memset(b + 0x11ABF + 42 + 2, ' ', 12);
    b[0x11ABF + 42 + 2 + 11] = 'Z';
    b[0x11ABF + 42 + 29] = 0x00;
    std::memset(b + 0x11C17 + 40, 0, 12);
    b[0x11C17 + 40 + 13] = 0xFF;

    indRecomputeSummaryFields(*image, *defaults, 2);

    EXPECT_EQ(BE16(*image, datBankCountPlace), 32);
    EXPECT_EQ(BE16(*image, datIndividualIdCountPlace), 500);
    EXPECT_EQ(BE16(*image, datTalkGroupCountPlace), 3);
    EXPECT_EQ(image->GetByte(0x176E0), 20);
    EXPECT_EQ(image->GetByte(0x176E5 + 7), 0);
    EXPECT_EQ(BE16(*image, 0x107BE), 4);
    EXPECT_EQ(image->GetByte(0x11ABF + 29), 0xFB);
    EXPECT_EQ(image->GetByte(0x11ABF + 42 + 29), 0x04);
    EXPECT_EQ(image->GetByte(0x11C17 + 40 + 13), 0xDF);
    // LCD font size 2: bit 7 of the second and the whole third byte of every glyph field.
    for (const int k : {0, 15}) {
        for (const int field : {0, 5}) {
            // Glyphs are 24 bytes from 0x10C32 and each field 3 bytes; glyphs 0 and 15 and fields
            // 0 and 5 are sampled.
            const int at = 0x10C32 + 24 * k + 3 * field;
            EXPECT_EQ(image->GetByte(at + 1) & 0x80, 0);
            EXPECT_EQ(image->GetByte(at + 2), 0);
        }
    }

    // No channel in use; font size 1 leaves the glyphs alone.
    for (int slot = 0; slot < 32; ++slot)
        b[0x177B5 + 6 * slot] = 0;
    SetBE32(b + 0xFF80 + 32 * 6, 0);
    // With font size 1 the third glyph byte keeps the 0x55 written here.
    b[0x10C32 + 2] = 0x55;
    indRecomputeSummaryFields(*image, *defaults, 1);
    EXPECT_EQ(BE16(*image, 0x107BE), 0);
    EXPECT_EQ(image->GetByte(0x10C32 + 2), 0x55);
}

TEST(ModelDataTest, SortedIndexLists)
{
    auto defaults = DefaultImage();
    auto image = ValidImage();
    std::uint8_t* b = image->Bytes();
    // IDs are compared as unsigned 32-bit values, so 0xFFFF0000 sorts last: 5, 10, 10, 30 give
    // entries 4, 1, 3, 0, and the two 10s keep their entry order. Talk groups 1, 2, 2, 0x8000 give
    // 3, 1, 2, 0 the same way.
    const std::uint32_t ids[] = {30, 10, 0xFFFF0000u, 10, 5};
    for (int i = 0; i < 5; ++i)
        SetBE32(b + 0x121C7 + 16 * i, ids[i]);
    SetBE16(b + datIndividualIdCountPlace, 5);
    const int groups[] = {0x8000, 2, 2, 1};
    for (int i = 0; i < 4; ++i)
        SetBE16(b + 0x14109 + 14 * i, groups[i]);
    SetBE16(b + datTalkGroupCountPlace, 4);

    indRebuildSortedIndexLists(*image, *defaults);

    const auto list = [&](int place, int n) {
        std::vector<int> v;
        for (int i = 0; i < n; ++i)
            v.push_back(GetBE16(b + place + 2 * i));
        return v;
    };
    EXPECT_EQ(list(0x15E7C, 5), (std::vector<int>{4, 1, 3, 0, 2})); // equal IDs keep entry order
    EXPECT_EQ(list(0x164F8, 4), (std::vector<int>{3, 1, 2, 0}));
    // Both lists are 1000 bytes (500 two-byte indexes); the places past the counted entries come
    // from the default image.
    EXPECT_TRUE(SameBytes(*image, *defaults, 0x15E7C + 10, 990)); // the rest from the default image
    EXPECT_TRUE(SameBytes(*image, *defaults, 0x164F8 + 8, 992));

    // A full list with many equal IDs: ordered by ID, equal IDs in entry order.
    std::vector<int> expected;
    // The keys (i * 7) % 5 give 100 entries for each key from 0 to 4, so the expected list is each
    // key's entries in ascending order.
    for (int key = 0; key < 5; ++key) {
        for (int i = 0; i < 500; ++i) {
            if ((i * 7) % 5 == key)
                expected.push_back(i);
        }
    }
    for (int i = 0; i < 500; ++i)
        SetBE16(b + 0x14109 + 14 * i, (i * 7) % 5);
    SetBE16(b + datTalkGroupCountPlace, 500);
    indRebuildSortedIndexLists(*image, *defaults);
    EXPECT_EQ(list(0x164F8, 500), expected);
}

TEST(ModelDataTest, RepeaterRecordRoundTrip)
{
    auto defaults = DefaultImage();
    auto image = ValidImage();
    std::uint8_t* b = image->Bytes();
    // Three repeaters, flag 0x80 and 2 at +7; the record is built from these as byte 0 = 0x80,
    // byte 1 = 2, byte 4 = 3, with 24 at byte 2 and 3, 5..13 zero.
    b[0x176E0] = 3;
    b[0x176E5] = 0x80;
    b[0x176E5 + 7] = 2;

    const indRepeaterRecord record = indBuildRepeaterRecord(*image, 0);
    EXPECT_EQ(record[0], 0x80);
    EXPECT_EQ(record[1], 2);
    EXPECT_EQ(record[2], 24);
    EXPECT_EQ(record[3], 0);
    EXPECT_EQ(record[4], 3);
    EXPECT_EQ(std::vector<std::uint8_t>(record.begin() + 5, record.begin() + 14),
              std::vector<std::uint8_t>(9, 0));
    EXPECT_EQ(std::memcmp(record.data() + 14, b + 0x176ED, 30), 0);
    // Bytes 14..43 copy 30 bytes from 0x176ED and the 170 zero bytes that follow make a 214-byte
    // record.
    EXPECT_EQ(std::vector<std::uint8_t>(record.begin() + 44, record.end()),
              std::vector<std::uint8_t>(170, 0));

    // Imported into an image with five other repeaters: three and the blanks after them.
    auto other = ValidImage();
    std::uint8_t* o = other->Bytes();
    FillWorkingArea(*other, 105);
    o[0x176E0] = 5;
    o[0x176E5] = 0x00;
    cmcScriptedResponder responder;
    // Import replaces five repeaters with the three in the record, copies the 30 bytes and fills
    // the next 170 from the default image, shows no message box, and rebuilding gives back the
    // same record.
    const indRepeaterImport result = indImportRepeaterRecord(*other, *defaults, 0, record);
    EXPECT_TRUE(result.imported);
    EXPECT_EQ(result.oldCount, 5);
    EXPECT_EQ(result.newCount, 3);
    EXPECT_TRUE(responder.Boxes().empty());
    EXPECT_EQ(o[0x176E0], 3);
    EXPECT_EQ(o[0x176E5] & 0x80, 0x80);
    EXPECT_EQ(o[0x176E5 + 7], 2);
    EXPECT_TRUE(SameBytes(*other, *image, 0x176ED, 30));
    EXPECT_TRUE(SameBytes(*other, *defaults, 0x176ED + 30, 170));
    EXPECT_EQ(indBuildRepeaterRecord(*other, 0), record);
}

TEST(ModelDataTest, ForeignRepeaterRecordsAreRefused)
{
    ShippedTexts texts;
    auto defaults = DefaultImage();
    indRepeaterRecord good{};
    good[2] = 24;
    // A record the import accepts: marker 24, two repeaters, and 1 at byte 1. Each case alters one
    // byte: the marker, a count of 21, or 3 at byte 1, above the count of 2.
    good[4] = 2;
    good[1] = 1;
    struct Case {
        const char* name;
        int at;
        std::uint8_t value;
    };
    const Case cases[] = {
        {"marker", 2, 23}, {"too many repeaters", 4, 21}, {"home past the repeaters", 1, 3}};
    for (const Case& c : cases) {
        indRepeaterRecord bad = good;
        bad[static_cast<std::size_t>(c.at)] = c.value;
        auto image = ValidImage();
        auto before = NewImage();
        before->CopyFrom(*image);
        cmcScriptedResponder responder;
        // A refused record leaves the image unchanged and shows exactly one error box with the
        // shipped bad-data text.
        const indRepeaterImport result = indImportRepeaterRecord(*image, *defaults, 0, bad);
        EXPECT_FALSE(result.imported) << c.name;
        EXPECT_TRUE(image->Equals(*before)) << c.name;
        ASSERT_EQ(responder.Boxes().size(), 1u) << c.name;
        EXPECT_EQ(responder.Boxes()[0].text, texts.Main().GetMultiLineText("GI_AppMess_RptFile_BadData"));
        EXPECT_EQ(responder.Boxes()[0].icon, cmcMbIcon::Error);
    }
    auto image = ValidImage();
    cmcScriptedResponder responder;
    // A 200-byte span, shorter than the 214-byte record, is refused even with the good bytes; the
    // full good record is imported.
    EXPECT_FALSE(indImportRepeaterRecord(*image, *defaults, 0, std::span(good.data(), 200)).imported);
    EXPECT_TRUE(indImportRepeaterRecord(*image, *defaults, 0, good).imported);
}
