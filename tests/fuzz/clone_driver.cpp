// The clone driver fed the radio's answers over the in-memory link, on virtual time. The
// first byte chooses the operation (bits 0-1: information, read, write, accessory
// settings), the link (bit 2: network), the write request's retry mode (bit 3) and the
// password in the wake-up script (bit 4); the second byte the accessory settings. The rest
// is the radio's side as chunks: a header byte (bits 0-5 the length; bit 7: wait first
// until the program has ended another frame; bit 6: the line drops after the chunk), then
// the bytes.
//
// Whatever the radio sends, the operation must end, once, with a code the driver reports,
// within a bounded time after the radio falls silent.
#include "FuzzSupport.h"

#include "base/cmcManualTimers.h"
#include "image/cmcEeprom.h"
#include "link/cmcCloneDrv.h"
#include "link/cmcMemoryLink.h"

#include <algorithm>
#include <array>
#include <string>

namespace {
constexpr int tickMs = 10;
constexpr int silenceLimitMs = 60000; // far beyond every time-out and retry wait

bool driverCode(cmcCloneCode code)
{
    switch (code) {
    case cmcCloneCode::Ok:
    case cmcCloneCode::LinkOpen:
    case cmcCloneCode::Timeout:
    case cmcCloneCode::Frame:
    case cmcCloneCode::FrameCount:
    case cmcCloneCode::Missing:
    case cmcCloneCode::Outside:
    case cmcCloneCode::WriteFailed:
    case cmcCloneCode::WriteError:
    case cmcCloneCode::PasswordTimeout:
        return true;
    default:
        return false;
    }
}

void configure(cmcCloneDrv& drv, bool network, bool password)
{
    drv.SetModelWords(0x8826, 0x0000);
    drv.SetImageSize(0x10000);
    std::string script = password ? "FEFE EEEF E8 88260000 99 3034 FD" : "";
    if (network) {
        drv.SetLinkChoice(cmcCloneDrv::LinkChoice::Network);
        drv.SetNetwork(41000, "192.168.0.11");
    } else {
        drv.SetLinkChoice(cmcCloneDrv::LinkChoice::Serial);
        script = "(38400,N,8,1)FEFEFEFE EEEF E8 88260000 01 3237 FD(9600,N,8,1)" + script;
        drv.SetLine(3, "9600,N,8,1");
        drv.SetPreamble(4);
    }
    drv.SetScript(script);
    drv.SetDataPreamble(1, 0);
    drv.SetSendFrameCount(true);
    drv.SetBlockAck(32, 0);
    drv.SetTimeouts(100, 100, 100, 100, 200);
    drv.SetPasswordSent(password);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    static const bool ready = (FuzzCatchFatalStops(), true);
    (void)ready;
    const int op = data[0] & 3;
    const bool network = (data[0] & 4) != 0;

    cmcManualTimers timers;
    cmcMemoryLink link;
    cmcCloneDrv drv(link.Factory());
    configure(drv, network, (data[0] & 16) != 0);
    drv.SetMainRevision((data[0] & 8) ? 0x12 : 0x00);

    int calls = 0;
    cmcCloneKind endedKind = cmcCloneKind::None;
    cmcCloneCode endedCode = cmcCloneCode::Ok;
    const auto done = [&](dst_CDrv_Result& r) {
        ++calls;
        endedKind = r.kind;
        endedCode = r.code;
    };
    const AddressRangeList ranges{{0x0000, 0x003F}, {0x0100, 0x011F}, AddressRangeList::ListEnd};
    cmcEeprom image;
    image.SetSize(0x10000);
    for (int a = 0; a < 0x200; ++a)
        image.SetByte(a, static_cast<std::uint8_t>(a * 7 + 3));
    cmcCloneDrv::AccessorySettings accessory{};
    for (std::size_t i = 0; i < accessory.size(); ++i)
        accessory[i] = static_cast<std::uint8_t>(data[1] >> (i % 8));
    accessory[0] = data[1] & 1;

    static constexpr cmcCloneKind kinds[] = {cmcCloneKind::Info, cmcCloneKind::Read, cmcCloneKind::Write,
                                             cmcCloneKind::Accessory};
    const bool started = op == 0   ? drv.StartInfo(done)
                         : op == 1 ? drv.StartRead(ranges, done)
                         : op == 2 ? drv.StartWrite(image, ranges, done)
                                   : drv.StartAccessoryWrite(accessory, done);
    if (!started)
        FuzzFail("an idle driver refused to start");

    std::size_t pos = 2;
    bool programEndedFrame = false;
    int silentMs = 0;
    std::array<std::uint8_t, 512> fromProgram{};
    while (drv.IsBusy()) {
        for (int n; (n = link.RadioRead(fromProgram.data(), static_cast<int>(fromProgram.size()))) > 0;)
            for (int i = 0; i < n; ++i)
                programEndedFrame = programEndedFrame || fromProgram[static_cast<std::size_t>(i)] == 0xFD;
        if (pos < size && (!(data[pos] & 0x80) || programEndedFrame)) {
            const std::size_t length = std::min<std::size_t>(data[pos] & 0x3F, size - pos - 1);
            (void)link.RadioWrite(data + pos + 1, static_cast<int>(length));
            if (data[pos] & 0x40)
                link.Drop();
            pos += 1 + length;
            programEndedFrame = false;
            silentMs = 0;
        } else if ((silentMs += tickMs) > silenceLimitMs) {
            FuzzFail("the driver still runs " + std::to_string(silenceLimitMs) +
                     " ms after the radio fell silent, at step " + std::to_string(drv.CurrentStep()));
        }
        timers.Advance(tickMs);
    }
    timers.Advance(silenceLimitMs / 10);
    if (calls != 1)
        FuzzFail("the operation ended with " + std::to_string(calls) + " completion calls");
    if (endedKind != kinds[op])
        FuzzFail("the result record names another operation kind");
    if (!driverCode(endedCode))
        FuzzFail("the driver reported code " + std::to_string(static_cast<int>(endedCode)));
    return 0;
}
