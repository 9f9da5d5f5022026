// The simulated radio's line handling: polling the port, frame assembly, the output queue
// with its pacing, the frame log. The answers to each command are in RadioSimCommands.cpp.
#include "radiosim/RadioSim.h"

#include "base/cmcTask.h"
#include "base/cmcText.h"
#include "image/cmcBuff.h"
#include "image/cmcImageGeometry.h"
#include "link/cmcCloneFrames.h"

#include <algorithm>

namespace {
// Bytes asked of the port per read; Poll keeps reading until the port returns none.
constexpr int readChunk = 4096;
constexpr std::size_t maxFrame = 600;          // longer frames are noise
constexpr std::size_t readAhead = 1024;        // output a read keeps queued
constexpr long long milliBitsPerByte = 10'000; // 10 bits a byte, in bit-milliseconds per baud
} // namespace

// The line starts at the configured baud. The task gets its handler here but a period only in
// Start, so nothing polls before then.
RadioSim::RadioSim(RadioSimConfig config, RadioSimPort& port)
    : config_(std::move(config)), port_(port), task_(std::make_unique<cmcTask>()), lineBaud_(config_.baud),
      busyLeft_(config_.faults.busyWrites)
{
    // Held between 0x000F and the memory end so ReadEnd stays inside the image; e.g. 0x1234 gives
    // a ReadEnd of 0x123F.
    config_.lastAddress = std::clamp(config_.lastAddress, 0x000F, cmcRadioMemoryEnd);
    memory_.SetSize(cmcImageSize);
    loadAdjustItems();
    task_->SetHandler([this](cmcTask&) { Poll(); });
    startMs_ = cmcTimers().NowMs();
    paceMs_ = startMs_;
}

RadioSim::~RadioSim()
{
    // The handler captures this, so it is cleared before the task is handed back.
    task_->Clear();
    cmcTask::Release(std::move(task_));
}

void RadioSim::SetMemory(const cmcEeprom& image)
{
    memory_.SetSize(cmcImageSize);
    // At most cmcImageSize bytes are copied, and an empty source copies nothing.
    const int n = std::min(image.GetSize(), cmcImageSize);
    if (n > 0)
        memory_.WriteBlock(0, image.Bytes(), n);
    // Reloaded because adjustment items with a place in memory live in the image just replaced.
    loadAdjustItems();
}

void RadioSim::SetModelWords(std::uint16_t word1, std::uint16_t word2)
{
    config_.modelWord1 = word1;
    config_.modelWord2 = word2;
}

void RadioSim::Start()
{
    // Both pacing clocks restart, so time spent stopped earns no credit.
    paceMs_ = cmcTimers().NowMs();
    inputMs_ = paceMs_;
    task_->SetPeriod(config_.periodMs);
}

void RadioSim::Stop()
{
    task_->SetPeriod(-1);
}

void RadioSim::NewSession()
{
    // Also drops the half-built frame, both queues and a pending hangup; the frame log stays.
    forgetOperation();
    frame_.clear();
    feRun_ = 0;
    in_.clear();
    out_.clear();
    hangupWhenSent_ = false;
}

void RadioSim::forgetOperation()
{
    unlocked_ = false;
    writeDirection_ = false;
    stalled_ = false;
    reading_ = false;
    writing_ = false;
    // The busy fault re-arms, so each operation sees the configured number of ignored write
    // requests.
    busyLeft_ = config_.faults.busyWrites;
}

bool RadioSim::lineGarbled() const
{
    const int programBaud = port_.ProgramBaud();
    // A program speed of 0 or less counts as unknown and never garbles; a program at 38400 against
    // a radio switched to 9600 does.
    return programBaud > 0 && programBaud != lineBaud_;
}

void RadioSim::Poll()
{
    std::uint8_t buffer[readChunk];
    for (;;) {
        const int n = port_.Read(buffer, readChunk);
        if (n <= 0)
            break;
        if (lineGarbled())
            continue; // bytes at the wrong speed are noise to the radio
        // The echo is queued before any answer these bytes cause, so it leaves ahead of them.
        if (config_.echo)
            out_.insert(out_.end(), buffer, buffer + n);
        if (config_.pace)
            in_.insert(in_.end(), buffer, buffer + n);
        else
            receive(buffer, n);
    }
    if (config_.pace)
        receivePaced();
    // Read records are produced after the frames, so a read request that just arrived starts
    // sending in the same look.
    produceReadFrames();
    // Stored adjustment items reach the saved file once the frames that arrived are taken,
    // and before their answers go out: whoever has the answer finds the item in the file.
    if (adjustUnsaved_ && writeListener_) {
        adjustUnsaved_ = false;
        writeListener_();
    }
    flushOutput();
}

void RadioSim::receivePaced()
{
    const std::uint32_t now = cmcTimers().NowMs();
    // Elapsed ms times baud; 10,000 of it is one byte. E.g. 10 ms at 9600 baud is 96,000: 9 bytes
    // pass and 6,000 carries over. Unsigned subtraction keeps the interval right across a wrap of
    // the counter.
    inputBits_ += static_cast<long long>(now - inputMs_) * lineBaud_;
    inputMs_ = now;
    // With periodMs 10 at 9600 baud the cap is 384,000, 38 bytes; it is never below 20 bytes'
    // worth.
    const long long cap = std::max(4LL * config_.periodMs * lineBaud_, 20 * milliBitsPerByte);
    inputBits_ = std::min(inputBits_, cap);
    const std::size_t n = std::min(in_.size(), static_cast<std::size_t>(inputBits_ / milliBitsPerByte));
    if (n == 0)
        return;
    // Copied out because receive can reach NewSession, which clears in_.
    const std::vector<std::uint8_t> arrived(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(n));
    in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(n));
    inputBits_ -= static_cast<long long>(n) * milliBitsPerByte;
    receive(arrived.data(), static_cast<int>(arrived.size()));
}

void RadioSim::receive(const std::uint8_t* data, int count)
{
    for (int i = 0; i < count; ++i) {
        const std::uint8_t b = data[i];
        // Every FE restarts the frame as a single FE and lengthens the run, so a FE inside a frame
        // discards what came before it.
        if (b == cmcFrameStart) {
            ++feRun_;
            frame_.assign(1, cmcFrameStart);
            continue;
        }
        if (frame_.empty())
            continue;
        if (feRun_ > 0) {
            // The first non-FE byte closes the run; the frame's own two FE bytes are not preamble,
            // so FE FE FE FE then a byte gives 2.
            preamble_ = std::max(0, feRun_ - 2);
            feRun_ = 0;
        }
        if (b == cmcFrameEnd) {
            // frame_ is cleared after the move, since a moved-from vector's contents are
            // unspecified.
            const std::vector<std::uint8_t> frame = std::move(frame_);
            frame_.clear();
            handleFrame(frame, preamble_);
            continue;
        }
        frame_.push_back(b);
        // An overlong frame is dropped whole; bytes after it are ignored until the next FE.
        if (frame_.size() > maxFrame)
            frame_.clear();
    }
}

void RadioSim::flushOutput()
{
    if (!out_.empty() && lineGarbled())
        out_.clear(); // sent at the wrong speed: nothing the program can read
    std::size_t allowed = out_.size();
    if (config_.pace) {
        const std::uint32_t now = cmcTimers().NowMs();
        paceBits_ += static_cast<long long>(now - paceMs_) * lineBaud_;
        paceMs_ = now;
        // No bursts after a pause: at most a few periods' worth of credit.
        const long long cap = std::max(4LL * config_.periodMs * lineBaud_, 20 * milliBitsPerByte);
        paceBits_ = std::min(paceBits_, cap);
        allowed = std::min(allowed, static_cast<std::size_t>(paceBits_ / milliBitsPerByte));
    }
    if (allowed > 0) {
        const std::vector<std::uint8_t> chunk(out_.begin(),
                                              out_.begin() + static_cast<std::ptrdiff_t>(allowed));
        // The port may take fewer bytes than offered; a negative result counts as none, the rest
        // stays queued and only taken bytes cost credit.
        const int taken = std::max(0, port_.Write(chunk.data(), static_cast<int>(chunk.size())));
        out_.erase(out_.begin(), out_.begin() + taken);
        if (config_.pace)
            paceBits_ -= taken * milliBitsPerByte;
    }
    // A pending drop fault hangs up only once every queued byte has gone.
    if (out_.empty() && hangupWhenSent_) {
        port_.Hangup();
        NewSession();
    }
}

void RadioSim::queue(const std::vector<std::uint8_t>& bytes)
{
    // Logged when queued, not when the port takes it, so under pacing the log time can precede the
    // send.
    log(false, 0, bytes);
    out_.insert(out_.end(), bytes.begin(), bytes.end());
}

void RadioSim::queueByte(std::uint8_t b)
{
    queue({b});
}

void RadioSim::log(bool fromProgram, int preamble, const std::vector<std::uint8_t>& bytes)
{
    RadioSimFrame frame;
    frame.ms = cmcTimers().NowMs() - startMs_;
    frame.fromProgram = fromProgram;
    frame.preamble = preamble;
    frame.baud = lineBaud_;
    frame.bytes = bytes;
    if (logSink_)
        logSink_(FormatFrame(frame));
    frames_.push_back(std::move(frame));
}

int RadioSim::CountFrames(std::uint8_t command, bool fromProgram) const
{
    // A single-byte frame matches on that byte; a longer one on index 4, where a program frame's
    // command sits after FE FE and the two address bytes.
    return static_cast<int>(std::count_if(frames_.begin(), frames_.end(), [&](const RadioSimFrame& f) {
        if (f.fromProgram != fromProgram || f.bytes.empty())
            return false;
        if (f.bytes.size() == 1)
            return f.bytes[0] == command;
        return f.bytes.size() > 4 && f.bytes[4] == command;
    }));
}

std::string RadioSim::FormatFrame(const RadioSimFrame& frame)
{
    // E.g. "1.234 radio>pc 9600" before the hex bytes, in padded columns; the FE count shows only
    // when nonzero.
    std::string line =
        Format("%10.3f %s %6d", frame.ms / 1000.0, frame.fromProgram ? "pc>radio" : "radio>pc", frame.baud);
    if (frame.preamble > 0)
        line += Format(" [%d x FE]", frame.preamble);
    for (const std::uint8_t b : frame.bytes)
        line += Format(" %02X", b);
    return line;
}

void RadioSim::produceReadFrames()
{
    // Keeps under readAhead bytes queued, so a long read is produced as the wire drains; a stall
    // or pending hangup stops it.
    while (reading_ && !stalled_ && !hangupWhenSent_ && out_.size() < readAhead) {
        if (readAddress_ > ReadEnd()) {
            const std::string text = cmcEndText(readFrames_ + (config_.faults.badCount ? 1 : 0), true);
            queue(cmcFrameBuilder(cmcFrameDirection::ToProgram, cmcCmdEnd).Text(text).Wire());
            reading_ = false;
            unlocked_ = false; // the operation is over
            break;
        }
        const int address = readAddress_;
        // Up to the next 16-byte boundary, never past ReadEnd; e.g. at 0x1230 with ReadEnd 0x123F
        // it is 16.
        const int count = std::min(16 - address % 16, ReadEnd() - address + 1);
        cmcBuff text;
        cmcAppendRecordText(text, address, memory_.Bytes() + address, count);
        ++readFrames_;
        if (readFrames_ == config_.faults.badChecksumRecord) {
            // Checksum + 1: the record no longer adds up to 0.
            const std::uint8_t wrong =
                static_cast<std::uint8_t>(cmcRecordChecksum(address, memory_.Bytes() + address, count) + 1);
            // The record text ends in the two hex characters of its checksum; they are replaced.
            text.Resize(text.Size() - 2);
            cmcAppendAsciiHex(text, wrong);
        }
        queue(cmcFrameBuilder(cmcFrameDirection::ToProgram, cmcCmdData).Raw(text.Data(), text.Size()).Wire());
        readAddress_ += count;
        // Checked after queuing, so stall@N and drop@N still send the Nth record; the loop
        // condition sees the flags it sets.
        stopAfterFrames(readFrames_);
    }
}
