// The clone driver's data transfer: receiving and checking data records with the coverage
// test of a read, the write steps (sending data records with the block acknowledgements,
// the write request's retry mode, the end frame and the radio's answer to it), and the
// accessory settings items.
#include "link/cmcCloneDrv.h"

#include "link/cmcCloneFrames.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace {
// Bit a mod 8 of byte a / 8.
void markAddress(std::vector<std::uint8_t>& map, int a)
{
    // Needs map to hold at least a / 8 + 1 bytes; address 19 sets bit 3 of byte 2.
    map[static_cast<std::size_t>(a / 8)] |= static_cast<std::uint8_t>(1U << (a % 8));
}

// What an accessory item sends after the accessory's words: its sub-command, then the
// settings bytes it carries or, for the adaptor's own commands, the argument 0; each byte
// as two hex digit characters. Item 9 sends nothing.
struct AccessoryCommand {
    // The item number that stepAccessoryItem hands to sendAccessoryItem.
    int item;
    std::uint8_t sub;
    // Index into accessory_ of the first settings byte sent; settingCount bytes follow it, and a
    // count of 0 sends the single argument 0 instead.
    int firstSetting;
    int settingCount;
};
// Searched by item number, and items 3 to 9 have no entry. Item 11, for example, sends sub-command
// 0x02 and then accessory_[1] to accessory_[4], eight hex characters in all, while items 1 and 16
// both send 0xC0 with the argument 0.
constexpr AccessoryCommand accessoryCommands[] = {
    {1, 0xC0, 0, 0},  {2, 0xC1, 0, 0},  {10, 0x01, 0, 1}, {11, 0x02, 1, 4}, {12, 0x03, 5, 4},
    {13, 0x04, 9, 4}, {14, 0xC3, 0, 0}, {15, 0xCF, 0, 0}, {16, 0xC0, 0, 0},
};
} // namespace

// After calling stay with whether readLink found bytes, drains rx_ into frame_ and checks each
// frame as soon as its FD arrives, so several frames read at once are all handled in one call. The
// step ends with a code at a refused request, an overlong frame or a frame checkDataFrame does not
// accept.
void cmcCloneDrv::stepReceiveData(int& next, bool& active)
{
    stay(next, active, readLink() > 0);
    while (rx_.Size() > 0) {
        const int b = rx_.PopFront();
        // Any FE, whether the second of a FE FE pair or one inside a broken frame, restarts
        // assembly with a single FE. An assembled frame is therefore FE, the two addresses, the
        // command and the body, which is the layout checkDataFrame indexes from d[1].
        if (b == cmcFrameStart) {
            frame_.Clear();
            frame_.AppendByte(cmcFrameStart);
            continue;
        }
        if (frame_.Size() == 0) {
            // Between frames only noise is dropped: a radio that refuses the read request
            // answers it with the single byte 0xFA, which no data text can contain.
            if (b == cmcRefusal && frameCount_ == 0) {
                endWith(cmcCloneCode::Frame, next);
                return;
            }
            continue;
        }
        // The FD itself is never stored. The limit is checked after each append, so a frame may
        // grow to MaxDataFrame bytes and fails on the byte after that.
        if (b != cmcFrameEnd) {
            frame_.AppendByte(static_cast<std::uint8_t>(b));
            if (frame_.Size() > MaxDataFrame) {
                frame_.Clear();
                endWith(cmcCloneCode::Frame, next);
                return;
            }
            continue;
        }
        // frame_ is cleared before the result is acted on, so whichever way the check goes the
        // next FE starts a new frame; active is set once any frame has been handled.
        logReceived(frame_);
        const cmcCloneCode code = checkDataFrame(frame_);
        frame_.Clear();
        active = true;
        if (code != cmcCloneCode::Accepted) {
            endWith(code, next);
            return;
        }
    }
}

// Expects d[1] EF and d[2] EE (from the radio), d[3] the command and the record text from d[4]. An
// end command goes to checkEndFrame. A data frame is decoded, its bytes are written into
// result_->image, and each written address is marked in receivedMap for coverage. A record with no
// data bytes is accepted and counted but writes nothing.
cmcCloneCode cmcCloneDrv::checkDataFrame(const cmcBuff& frame)
{
    const int size = frame.Size();
    const std::uint8_t* d = frame.Data();
    if (size < MinDataFrame || size > MaxDataFrame + 1 || d[1] != cmcAddrProgram || d[2] != cmcAddrRadio)
        return cmcCloneCode::Frame;
    if (d[3] == cmcCmdEnd)
        return checkEndFrame(frame);
    if (d[3] != cmcCmdData)
        return cmcCloneCode::Frame;

    cmcDataRecord record;
    if (cmcDecodeRecordText(d + 4, size - 4, record) != cmcRecordCheck::Ok)
        return cmcCloneCode::Frame;
    const int count = static_cast<int>(record.data.size());
    cmcEeprom& image = result_->image;
    const int last = record.address + count - 1;
    // The first and last address must both lie in the image and below imageSize_. last only means
    // something when count is positive, because count 0 gives address - 1.
    if (count > 0 &&
        (last >= imageSize_ || !image.IsValidAddress(record.address) || !image.IsValidAddress(last)))
        return cmcCloneCode::Outside;
    if (count > 0) {
        image.WriteBlock(record.address, record.data.data(), count);
        cmcBuff& map = result_->receivedMap;
        // receivedMap grows only as far as the highest address received, and the added bytes are
        // zeroed. A record at 0x0010 with 16 bytes has last 0x1F, needs 4 bytes and sets every bit
        // of bytes 2 and 3.
        const int needed = last / 8 + 1;
        if (map.Size() < needed) {
            const int old = map.Size();
            map.Resize(needed);
            std::memset(map.Data() + old, 0, static_cast<std::size_t>(needed - old));
        }
        for (int a = record.address; a <= last; ++a)
            *map.At(a / 8) |= static_cast<std::uint8_t>(1U << (a % 8));
    }
    // frameCount_ counts only accepted data frames, which is the number the radio's end frame must
    // state.
    progress_ += count;
    ++frameCount_;
    return cmcCloneCode::Accepted;
}

// The body must be exactly as long as the expected text and begin with the end name, or the frame
// is malformed; that equal length also keeps the name comparison inside the frame. A right name
// with a differing count gives FrameCount. coverage runs only when ranges_ is set.
cmcCloneCode cmcCloneDrv::checkEndFrame(const cmcBuff& frame) const
{
    const std::string expected = cmcEndText(frameCount_, sendFrameCount_);
    const std::size_t length = static_cast<std::size_t>(frame.Size() - 4);
    const char* text = reinterpret_cast<const char*>(frame.Data() + 4);
    if (length != expected.size() || std::memcmp(text, cmcEndName.data(), cmcEndName.size()) != 0)
        return cmcCloneCode::Frame;
    if (std::memcmp(text, expected.data(), length) != 0)
        return cmcCloneCode::FrameCount;
    return ranges_ ? coverage() : cmcCloneCode::Ok;
}

// Compares two bitmaps of mapLength bytes, one bit per image address: the addresses received and
// the addresses the ranges asked for. A received map longer than the image, or any received bit
// that was not asked for, gives Outside. Identical maps give Ok unless a range reached an address
// the image lacks. Anything else gives Missing, for example range 0 to 15 with only 0 to 7
// received.
cmcCloneCode cmcCloneDrv::coverage() const
{
    const int mapLength = (result_->image.GetSize() + 7) / 8;
    const cmcBuff& receivedMap = result_->receivedMap;
    if (receivedMap.Size() > mapLength)
        return cmcCloneCode::Outside;

    std::vector<std::uint8_t> expected(static_cast<std::size_t>(mapLength), 0);
    bool expectedOutsideImage = false; // such addresses can never arrive
    for (const AddressRange& range : *ranges_)
        for (int a = range.start; a <= range.end; ++a) {
            if (result_->image.IsValidAddress(a))
                markAddress(expected, a);
            else
                expectedOutsideImage = true;
        }
    // receivedMap may be shorter than mapLength, and the copy leaves the rest of received zero;
    // the earlier size check keeps the copy inside received.
    std::vector<std::uint8_t> received(static_cast<std::size_t>(mapLength), 0);
    std::copy(receivedMap.Data(), receivedMap.Data() + receivedMap.Size(), received.begin());

    if (received == expected && !expectedOutsideImage)
        return cmcCloneCode::Ok;
    for (std::size_t i = 0; i < received.size(); ++i)
        if ((received[i] & ~expected[i]) != 0)
            return cmcCloneCode::Outside;
    return cmcCloneCode::Missing;
}

// The retry mode is chosen once, from mainRevision_ being nonzero, and decides which wait follows
// each write request. The default branch serves both plain waits: the ack byte moves on to sending
// data, a refusal ends with Frame, and anything else, including no byte at all, keeps waiting.
void cmcCloneDrv::runWriteStep(int& next, bool& active, bool expired)
{
    switch (step_) {
    case PrepareWrite:
        result_->retryMode = mainRevision_ != 0;
        attempts_ = 0;
        break;
    case SendWriteRequest:
        sendRequest(cmcCmdWrite);
        next = result_->retryMode ? AwaitWriteReadyRetry : AwaitWriteReady;
        break;
    case AwaitWriteReadyRetry:
        // Saved so the retry wait can tell an expired wait from a byte that simply has not come
        // yet.
        expiredAtStart_ = expired;
        stepAwaitWriteReadyRetry(next, active);
        break;
    case SendData:
        stepSendData(next, active);
        break;
    default: { // AwaitWriteReady, AwaitBlockAck
        const int b = nextAnswerByte();
        if (b == cmcAck)
            next = SendData;
        else if (b == cmcRefusal)
            endWith(cmcCloneCode::Frame, next);
        else
            stay(next, active, false);
        break;
    }
    }
}

// Sends the end frame, with its body built from frameCount_ and sendFrameCount_ in the same way
// checkEndFrame expects it on a read, then empties frame_. AwaitWriteDone is the one step handled
// separately.
void cmcCloneDrv::runEndStep(int& next, bool& active)
{
    if (step_ == AwaitWriteDone) {
        stepAwaitWriteDone(next, active);
        return;
    }
    cmcBuff end;
    cmcFrameBuilder(cmcFrameDirection::ToRadio, cmcCmdEnd)
        .Text(cmcEndText(frameCount_, sendFrameCount_))
        .AppendTo(end);
    sendBytes(end);
    frame_.Clear();
}

// Only the five-byte frame FE EF EE E6 00 counts as success. Any other assembled result ends with
// WriteFailed, and Nothing leaves the step waiting.
void cmcCloneDrv::stepAwaitWriteDone(int& next, bool& active)
{
    cmcBuff frame;
    const Assembly got = awaitFrame(frame, next, active);
    if (got == Assembly::Nothing)
        return;
    const std::uint8_t* d = frame.Data();
    const bool done = got == Assembly::Frame && frame.Size() == 5 && d[1] == cmcAddrProgram &&
                      d[2] == cmcAddrRadio && d[3] == cmcCmdWriteDone && d[4] == 0x00;
    endWith(done ? cmcCloneCode::Ok : cmcCloneCode::WriteFailed, next);
}

// Frames never cross a 16-byte boundary. From 0x1234, with the range ending at 0x1240, the frame
// carries 12 bytes, 0x1234 to 0x123F, and the next frame carries the single byte 0x1240.
void cmcCloneDrv::buildDataFrame(const AddressRange& range)
{
    const int address = currentAddress_;
    const int count = std::min(16 - address % 16, range.end - address + 1);
    frame_.Clear();
    // On the serial line a run of FE bytes goes before the frame's own FE FE, with the first frame
    // using its own preamble count; network frames have none.
    if (!onNetwork())
        frame_.AppendFill(cmcFrameStart, firstDataFrame_ ? dataPreambleFirst_ : dataPreambleLater_);
    firstDataFrame_ = false;
    cmcFrameBuilder(cmcFrameDirection::ToRadio, cmcCmdData)
        .Record(address, result_->image.Bytes() + address, count)
        .AppendTo(frame_);
    // frameCount_ is the count the end frame reports, and currentAddress_ moves to the first byte
    // not yet sent.
    ++frameCount_;
    currentAddress_ += count;
    progress_ += count;
}

// Sends up to FramesPerStep frames per call, walking the ranges through rangeIndex_ and
// currentAddress_. frame_ holds a built frame until it is sent, so a frame held back by a busy
// link goes out unchanged on a later call. Moving to the next range uses up the call. After the
// last range the step waits for the link to drain before moving to SendEnd.
void cmcCloneDrv::stepSendData(int& next, bool& active)
{
    stay(next, active, false);
    const auto ranges = ranges_->Ranges();
    for (int i = 0; i < FramesPerStep; ++i) {
        if (frame_.Size() == 0) {
            if (rangeIndex_ >= ranges.size()) {
                // End of the list: the end frame follows once everything is on the wire.
                if (activeLink().OutputPending() == 0)
                    next = SendEnd;
                return;
            }
            if (currentAddress_ > ranges[rangeIndex_].end) {
                ++rangeIndex_;
                if (rangeIndex_ < ranges.size())
                    currentAddress_ = ranges[rangeIndex_].start;
                active = true;
                return;
            }
            buildDataFrame(ranges[rangeIndex_]);
        }
        // Keep the link's buffers small: hold the frame while four frames' worth waits.
        if (activeLink().OutputPending() > 4 * frame_.Size())
            return;
        if (onNetwork())
            cmcTick::Delay(20);
        sendBytes(frame_);
        frame_.Clear();
        active = true;
        // A block acknowledgement is awaited when the next address falls on the block position.
        // With blockSize_ 256 and blockRemainder_ 0, that is after the frame ending at 0xFF.
        if (blockSize_ > 0 && currentAddress_ != ranges[rangeIndex_].start &&
            currentAddress_ % blockSize_ == blockRemainder_) {
            next = AwaitBlockAck;
            return;
        }
    }
}

// Nothing received and no expiry keeps waiting, and the ack moves to SendData. An expiry or any
// other byte counts an attempt and sends the request again until WriteRequestAttempts attempts are
// used. The final code is PasswordTimeout when passwordSent_ is set, otherwise Timeout, and the
// flag is then cleared.
void cmcCloneDrv::stepAwaitWriteReadyRetry(int& next, bool& active)
{
    const int b = nextAnswerByte();
    if (b < 0 && !expiredAtStart_) {
        stay(next, active, false);
        return;
    }
    if (b == cmcAck) {
        next = SendData;
        return;
    }
    // No answer within a second, or not the one expected: ask again.
    ++attempts_;
    if (attempts_ < WriteRequestAttempts) {
        next = SendWriteRequest;
        return;
    }
    endWith(passwordSent_ ? cmcCloneCode::PasswordTimeout : cmcCloneCode::Timeout, next);
    passwordSent_ = false;
}

// Success is the ack byte or the letter 'o', and failure is the refusal byte or 'x'. After a
// success the walk goes on unless the item that answered was the last one, AccessoryItems. The
// start step resets progress_ to 1.
void cmcCloneDrv::runAccessoryStep(int& next, bool& active)
{
    switch (step_) {
    case AccessoryStart:
        progress_ = 1;
        frame_.Clear();
        break;
    case AccessoryItem:
        stepAccessoryItem(next, active);
        break;
    case AwaitAccessoryAnswer: {
        const int b = nextAnswerByte();
        if (b == cmcAck || b == 'o')
            next = accessoryLastItem_ >= AccessoryItems ? AccessoryDone : AccessoryItem;
        else if (b == cmcRefusal || b == 'x')
            endWith(cmcCloneCode::Frame, next);
        else
            stay(next, active, false);
        break;
    }
    default: // AccessoryDone
        endWith(cmcCloneCode::Ok, next);
        break;
    }
}

// Handles one item number per call, from accessoryIndex_ up to AccessoryItems inclusive, so
// accessoryPending_ must hold AccessoryItems + 1 flags. An unmarked item just stays on this step
// for the next number. A marked item is cleared before sending, so it goes out only once, and it
// counts in progress_. Item 9 counts too but, with next left at this step, moves straight on.
void cmcCloneDrv::stepAccessoryItem(int& next, bool& active)
{
    active = true;
    if (accessoryIndex_ > AccessoryItems) {
        next = AccessoryDone;
        return;
    }
    const int item = accessoryIndex_++;
    next = step_;
    if (!accessoryPending_[static_cast<std::size_t>(item)])
        return;
    accessoryPending_[static_cast<std::size_t>(item)] = false;
    ++progress_;
    if (item == 9)
        return; // item 9 sends nothing and waits for nothing
    sendAccessoryItem(item);
    accessoryLastItem_ = item;
    next = AwaitAccessoryAnswer;
}

// The frame is FE FE EE EF E8, the accessory words 88 27 01 00, the sub-command byte, and then the
// hex characters of the table entry; an item number with no entry sends nothing.
void cmcCloneDrv::sendAccessoryItem(int item)
{
    const auto command = std::find_if(std::begin(accessoryCommands), std::end(accessoryCommands),
                                      [item](const AccessoryCommand& c) { return c.item == item; });
    if (command == std::end(accessoryCommands))
        return; // items 3 to 8 are never marked
    cmcFrameBuilder frame(cmcFrameDirection::ToRadio, cmcCmdService);
    frame.Word(cmcAccessoryWord1).Word(cmcAccessoryWord2).Byte(command->sub);
    if (command->settingCount == 0)
        frame.AsciiHex(0);
    for (int i = 0; i < command->settingCount; ++i)
        frame.AsciiHex(accessory_[static_cast<std::size_t>(command->firstSetting + i)]);
    cmcBuff bytes;
    frame.AppendTo(bytes);
    sendBytes(bytes);
}
