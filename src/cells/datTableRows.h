#pragma once
// The rows of the program's table list (see datTables.h), as data the compiler sees, so
// every other place of the program that needs a table's place or record size takes it from
// here (datTablePlace) instead of writing the address again.
#include "cells/datCounts.h"
#include "cells/datTables.h"

#include <array>

namespace datTableRow {

constexpr datTableDef Fixed(int id, int size, int n, int place)
{
    return {id, size, datCountRule::Fixed, n, place, datTableUse::Packed, false, 0};
}
constexpr datTableDef Blank(int id, int size, int n, int place)
{
    return {id, size, datCountRule::Fixed, n, place, datTableUse::Packed, true, 0};
}
constexpr datTableDef Unpacked(int id, int size, int n, int place, bool blank = false)
{
    return {id, size, datCountRule::Fixed, n, place, datTableUse::UnpackOnly, blank, 0};
}

} // namespace datTableRow

// PTBL-ID, record size, count rule, static slots, static place. The packed rows are in the
// radio's packing order; that order is part of the radio's memory layout.
inline constexpr std::array datTables{
    datTableDef{2, 32, datCountRule::ChannelsOutsideBanks, datMaxChannels, 0xFF80, datTableUse::Packed, true,
                0},
    datTableRow::Fixed(7, 16, 1, 0x10380),
    datTableRow::Fixed(15, 4, 17, 0x10390),
    datTableRow::Fixed(6, 32, 1, 0x107AC),
    datTableRow::Fixed(62, 2, 1, 0x107CC),
    datTableRow::Fixed(18, 12, 32, 0x103D4),
    datTableRow::Blank(27, 12, 32, 0x10554),
    datTableRow::Blank(32, 12, 8, 0x106D4),
    datTableRow::Blank(77, 12, 10, 0x10734),
    datTableDef{4, 32, datCountRule::BankChannels, datMaxChannels, 0xFF80, datTableUse::Packed, false, 2},
    datTableDef{5, 27, datCountRule::BankChannels, datMaxChannels, 0x107CE, datTableUse::Packed, false, 3},
    datTableDef{3, 27, datCountRule::ChannelsOutsideBanks, datMaxChannels, 0x107CE, datTableUse::Packed, true,
                0},
    datTableRow::Fixed(8, 222, 1, 0x10B2E),
    datTableRow::Blank(10, 24, 16, 0x10C2C),
    datTableRow::Blank(11, 49, 16, 0x10DAC),
    datTableRow::Fixed(16, 34, 17, 0x111E8),
    datTableRow::Fixed(24, 16, 1, 0x11EA7),
    datTableRow::Fixed(25, 16, 1, 0x11E97),
    datTableRow::Fixed(26, 8, 1, 0x11C0F),
    datTableRow::Fixed(29, 42, 8, 0x11ABF),
    datTableRow::Fixed(30, 16, 24, 0x11EB7),
    datTableRow::Fixed(31, 16, 24, 0x12037),
    datTableDef{34, 16, datCountRule::IndividualIdsUsed, datMaxListEntries, 0x121C7, datTableUse::Packed,
                true, 0},
    datTableDef{35, 14, datCountRule::TalkGroupsUsed, datMaxListEntries, 0x14109, datTableUse::Packed, true,
                0},
    datTableRow::Fixed(37, 33, 1, 0x15C67),
    datTableRow::Fixed(89, 24, 1, 0x176C8),
    datTableRow::Fixed(85, 1000, 1, 0x15E7C),
    datTableRow::Fixed(86, 1000, 1, 0x164F8),
    datTableRow::Fixed(9, 32, 1, 0x10C0C),
    datTableRow::Fixed(12, 128, 1, 0x110BC),
    datTableRow::Fixed(13, 12, 1, 0x1113C),
    datTableRow::Fixed(17, 37, 11, 0x1142A),
    datTableRow::Fixed(19, 20, 32, 0x115C1),
    datTableRow::Fixed(20, 52, 11, 0x11841),
    datTableRow::Fixed(21, 8, 1, 0x11A7D),
    datTableRow::Fixed(22, 24, 2, 0x11A85),
    datTableRow::Blank(28, 20, 32, 0x11C17),
    datTableRow::Blank(33, 2, 8, 0x121B7),
    datTableRow::Fixed(46, 54, 10, 0x17875),
    datTableRow::Fixed(63, 16, 100, 0x168E0),
    datTableRow::Fixed(64, 16, 100, 0x16F20),
    datTableRow::Fixed(65, 32, 1, 0x1A24B),
    datTableRow::Fixed(66, 18, 1, 0x1A26B),
    datTableRow::Fixed(67, 1, 1, 0x1A27D),
    datTableRow::Fixed(68, 1, 1, 0x1A27E),
    datTableRow::Fixed(69, 39, 1, 0x1A27F),
    datTableRow::Fixed(70, 96, 16, 0x1A2A6),
    datTableRow::Fixed(71, 12, 1, 0x1A8A6),
    datTableRow::Fixed(72, 2, 63, 0x1764A),
    datTableRow::Fixed(87, 4, 1, 0x1763C),
    datTableRow::Fixed(88, 2, 1, 0x17640),
    datTableRow::Fixed(73, 2, 1, 0x17642),
    datTableRow::Fixed(74, 2, 1, 0x17644),
    datTableRow::Fixed(75, 2, 1, 0x17646),
    datTableRow::Fixed(76, 2, 1, 0x17648),
    datTableRow::Blank(78, 2, 10, 0x17626),
    datTableRow::Fixed(79, 2, 1, 0x1763A),
    datTableRow::Fixed(80, 6, 1, 0x17620),
    datTableRow::Fixed(82, 16, 6, 0x175C0),
    datTableRow::Fixed(83, 2, 1, 0x14107),
    datTableRow::Fixed(84, 6, 1, 0x15C61),
    datTableDef{1, datDescriptorSize, datCountRule::Descriptors, datDescriptorCopySlots,
                datDescriptorCopyPlace, datTableUse::Packed, false, 0},
    // Tables that a radio image may hold: unpacked, and packed again when the image held them.
    datTableRow::Unpacked(38, 500, 1, 0x15C88),
    datTableRow::Unpacked(39, 500, 1, 0x16304),
    datTableRow::Unpacked(81, 96, 1, 0x17560),
    datTableRow::Unpacked(14, 4, 40, 0x11148, true),
    datTableRow::Unpacked(36, 4, 40, 0x16264, true),
    datTableRow::Unpacked(40, 1, 1, 0x176E0),
    datTableRow::Unpacked(41, 4, 1, 0x176E1),
    datTableRow::Unpacked(42, 8, 1, 0x176E5),
    datTableRow::Unpacked(43, 10, 20, 0x176ED, true),
    datTableRow::Unpacked(45, 6, 32, 0x177B5, true),
    datTableRow::Unpacked(47, 12, 5, 0x17A91),
    datTableRow::Unpacked(48, 20, 5, 0x17ACD),
    datTableRow::Unpacked(49, 8, 5, 0x17C35),
    datTableRow::Unpacked(50, 8, 5, 0x17C0D),
    datTableRow::Unpacked(51, 10, 5, 0x17BB3),
    datTableRow::Unpacked(52, 4, 5, 0x17B9F),
    datTableRow::Unpacked(53, 8, 5, 0x17BE5),
    datTableRow::Unpacked(54, 16, 5, 0x17B4F),
    datTableRow::Unpacked(55, 6, 5, 0x17B31),
    datTableRow::Unpacked(56, 10, 5, 0x17C5D),
    datTableRow::Unpacked(57, 10, 5, 0x17C8F),
    datTableRow::Unpacked(58, 6, 5, 0x17CC1),
    datTableRow::Unpacked(59, 15, 500, 0x184FF, true),
    datTableRow::Unpacked(60, 208, 5, 0x17CDF),
    datTableRow::Unpacked(61, 208, 5, 0x180EF),
    // Only the default image's preparation copies it.
    datTableDef{23, 10, datCountRule::Fixed, 1, 0x11AB5, datTableUse::PrefillOnly, false, 0},
};

// The row of a PTBL-ID in the program's list; in a constant expression an unknown PTBL-ID
// does not compile.
constexpr const datTableDef& datTableRowOf(int ptblId)
{
    for (const datTableDef& t : datTables)
        if (t.ptblId == ptblId)
            return t;
    throw "no table has this PTBL-ID";
}
// The working-area address of slot 0 of a table, and its record size.
constexpr int datTablePlace(int ptblId)
{
    return datTableRowOf(ptblId).staticPlace;
}
constexpr int datTableRecordSize(int ptblId)
{
    return datTableRowOf(ptblId).recordSize;
}
