#pragma once
// The frames of the adjustment exchanges, carried by the 0xE8 service command. A set or
// read frame holds the model words, a sub-command and one argument byte written as two
// upper-case ASCII hexadecimal characters (0x3C travels as '3' 'C'); a store is three such
// frames sent as one text (item number high byte, low byte, then the value). The radio
// answers a read with one value in the same two-character form.
#include <cstdint>

class cmcBuff;

// Sub-commands of the adjustment exchanges (all other meanings belong to the radio).
inline constexpr std::uint8_t imcSubSelectChannel = 0x00; // argument: channel number
inline constexpr std::uint8_t imcSubEnter = 0x02;         // argument 1: enter the adjustment state
inline constexpr std::uint8_t imcSubRead = 0x03;          // argument: item number or a measurement
inline constexpr std::uint8_t imcSubCellSpeed = 0x04;     // a cell's direct setting (4 is the usual value)
inline constexpr std::uint8_t imcSubSweepSet = 0x13;      // the sweep value (most item modes)
inline constexpr std::uint8_t imcSubSweepSetMode2 = 0x14; // the sweep value in item mode 2
inline constexpr std::uint8_t imcSubStoreLow = 0x40;      // item number, low byte
inline constexpr std::uint8_t imcSubStoreValue = 0x41;    // the value; the radio stores now
inline constexpr std::uint8_t imcSubStoreHigh = 0x44;     // item number, high byte

// Arguments of a read that capture a measurement instead of an item.
inline constexpr std::uint8_t imcMeasureSweep = 2;
inline constexpr std::uint8_t imcMeasureSearch = 6;

// One set or read frame.
void imcAppendAdjustFrame(cmcBuff& out, std::uint16_t word1, std::uint16_t word2, std::uint8_t sub,
                          std::uint8_t argument);
// The three-frame store of value into item: 0x44 (high byte), 0x40 (low byte), 0x41 (value).
void imcAppendAdjustStore(cmcBuff& out, std::uint16_t word1, std::uint16_t word2, std::uint16_t item,
                          std::uint8_t value);

// The radio's answer frame as the frame assembly hands it over (one leading 0xFE, no
// 0xFD): FE EF EE E8, word 1, three more bytes, then the value as two upper-case hex
// digits. The value, or -1 for a wrong address, command or model word, a character that is
// no hex digit, or a frame of 10 bytes or fewer.
[[nodiscard]] int imcAdjustAnswerValue(const std::uint8_t* frame, int size, std::uint16_t word1);

// The radio's answer to a read, from the radio's side: FE FE EF EE E8, the model words, the
// sub-command, the value's two digits and FD.
void imcAppendAdjustAnswer(cmcBuff& out, std::uint16_t word1, std::uint16_t word2, std::uint8_t sub,
                           std::uint8_t value);
