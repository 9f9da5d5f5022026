/*
 * Builds and reads the 0xE8 service frames of the adjustment exchanges. Frames to the radio and
 * answers from it share one builder call and differ only in direction. imcAdjustAnswerValue checks
 * a received answer's header and first model word, then decodes its last two characters as the
 * value.
 */
#include "link/imcAdjustFrames.h"

#include "image/cmcBuff.h"
#include "link/cmcCloneFrames.h"

namespace {
// 11 bytes: four header bytes, two of word 1, three more and two digit characters.
constexpr int minAnswer = 11; // FE EF EE E8, word 1, three bytes, two digits

// The service command's frame: the model words, the sub-command, the byte as two hex digit
// characters.
void appendFrame(cmcBuff& out, cmcFrameDirection direction, std::uint16_t word1, std::uint16_t word2,
                 std::uint8_t sub, std::uint8_t byte)
{
    cmcFrameBuilder(direction, cmcCmdService).Word(word1).Word(word2).Byte(sub).AsciiHex(byte).AppendTo(out);
}
} // namespace

void imcAppendAdjustFrame(cmcBuff& out, std::uint16_t word1, std::uint16_t word2, std::uint8_t sub,
                          std::uint8_t argument)
{
    appendFrame(out, cmcFrameDirection::ToRadio, word1, word2, sub, argument);
}

void imcAppendAdjustStore(cmcBuff& out, std::uint16_t word1, std::uint16_t word2, std::uint16_t item,
                          std::uint8_t value)
{
    // The item goes high byte first; example: item 0x0123 is sent as 0x01, then 0x23, then the
    // value.
    imcAppendAdjustFrame(out, word1, word2, imcSubStoreHigh, static_cast<std::uint8_t>(item >> 8));
    imcAppendAdjustFrame(out, word1, word2, imcSubStoreLow, static_cast<std::uint8_t>(item & 0xFF));
    imcAppendAdjustFrame(out, word1, word2, imcSubStoreValue, value);
}

int imcAdjustAnswerValue(const std::uint8_t* frame, int size, std::uint16_t word1)
{
    if (size < minAnswer || frame[0] != cmcFrameStart || frame[1] != cmcAddrProgram || frame[2] != cmcAddrRadio ||
        frame[3] != cmcCmdService)
        return -1;
    // Only word 1 is checked; word 2 and the sub-command are not compared.
    if (frame[4] != (word1 >> 8) || frame[5] != (word1 & 0xFF))
        return -1;
    // The digits are read from the frame's end, so a longer frame still yields its last two
    // characters; example: '3' and 'C' give 3 << 4 | 12 = 60.
    const int high = cmcUpperHexValue(frame[size - 2]);
    const int low = cmcUpperHexValue(frame[size - 1]);
    if (high < 0 || low < 0)
        return -1;
    return high << 4 | low;
}

void imcAppendAdjustAnswer(cmcBuff& out, std::uint16_t word1, std::uint16_t word2, std::uint8_t sub,
                           std::uint8_t value)
{
    appendFrame(out, cmcFrameDirection::ToProgram, word1, word2, sub, value);
}
