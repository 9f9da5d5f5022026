/*
 * Simulates a serial or TCP connection in memory. A shared Line holds two queues of timed bytes,
 * one toward the radio and one toward the program, along with the line's configuration and a
 * record of its opens. A program end (MemoryEnd) takes the line on Open, and its writes pass
 * through a cmcTransmitPump whose Send puts bytes on toRadio. The radio side drains toRadio with
 * RadioRead and answers with RadioWrite into toProgram, which the end's Read drains. Each byte
 * carries an arrival time taken from the timer service clock and, with pacing on, from the baud
 * rate; a byte is readable only once the clock has reached that time. Ends hold the Line by
 * shared_ptr, so they may outlive the cmcMemoryLink.
 */
#include "link/cmcMemoryLink.h"

#include "base/cmcTimerService.h"
#include "link/cmcIpv4Address.h"
#include "link/cmcTransmitPump.h"

#include <algorithm>
#include <deque>

namespace {
constexpr std::uint64_t NsPerMs = 1'000'000;
// Ten bits a byte (start, eight data, stop), in nanoseconds times the baud rate.
constexpr std::uint64_t ByteNsTimesBaud = 10ULL * 1'000'000'000ULL;
// The arrival time of bytes sent on a connection that is never made.
constexpr std::uint64_t Never = UINT64_MAX;

// arrivalNs is the clock time in nanoseconds from which the byte may be read; Never keeps the byte
// unreadable for good.
struct TimedByte {
    std::uint8_t value;
    std::uint64_t arrivalNs;
};

// One direction of the line: bytes in the order sent, each readable from its arrival.
struct Direction {
    std::deque<TimedByte> bytes;
    std::uint64_t wireFreeNs = 0; // when the last byte sent has left the wire

    // Counts the bytes readable at nowNs with a binary search. This works because Send appends
    // arrival times that never decrease: each start is at least wireFreeNs, and Take and Clear
    // only remove bytes.
    [[nodiscard]] int Arrived(std::uint64_t nowNs) const
    {
        const auto end = std::partition_point(bytes.begin(), bytes.end(),
                                              [nowNs](const TimedByte& b) { return b.arrivalNs <= nowNs; });
        return static_cast<int>(end - bytes.begin());
    }
    // Bytes start no earlier than startNs and after the bytes before them; with a baud
    // rate above 0 each byte takes its wire time.
    void Send(const std::uint8_t* data, int count, std::uint64_t startNs, int baud)
    {
        // Starting no earlier than wireFreeNs makes new bytes queue behind those still on the
        // wire, so they cannot overtake them.
        const std::uint64_t start = std::max(startNs, wireFreeNs);
        std::uint64_t arrival = start;
        for (int i = 0; i < count; ++i) {
            // Without pacing, or for a start of Never, every byte keeps arrival == start and all
            // arrive together. Skipping the sum for Never keeps it from overflowing.
            if (baud > 0 && start != Never) {
                const std::uint64_t k = static_cast<std::uint64_t>(i) + 1;
                // Rounds up, so a byte is never readable before its full wire time. Example at
                // 38400 baud: byte k arrives ceil(k * 10e9 / 38400) ns after start. That is 260417
                // ns for the first byte, so one millisecond after start bytes 1 to 3 have arrived
                // and byte 4 (1041667 ns) has not.
                arrival = start + (k * ByteNsTimesBaud + static_cast<std::uint64_t>(baud) - 1) /
                                      static_cast<std::uint64_t>(baud);
            }
            bytes.push_back({data[i], arrival});
        }
        // With count 0 the loop never runs, and wireFreeNs becomes start.
        wireFreeNs = arrival;
    }
    // Copies at most capacity arrived bytes from the front and removes them; bytes still in flight
    // stay queued in order.
    int Take(std::uint8_t* buffer, int capacity, std::uint64_t nowNs)
    {
        const int n = std::min(capacity, Arrived(nowNs));
        for (int i = 0; i < n; ++i) {
            buffer[i] = bytes.front().value;
            bytes.pop_front();
        }
        return n;
    }
    // Resetting wireFreeNs lets the next Send start at its own start time instead of behind
    // discarded bytes.
    void Clear()
    {
        bytes.clear();
        wireFreeNs = 0;
    }
};
} // namespace

// Shared by the pair and every end it made; whichever of them goes last frees it.
struct cmcMemoryLink::Line {
    // Configuration.
    std::function<bool(const OpenRequest&)> openFilter;
    std::string openFailureReason;
    int connectDelayMs = 0;
    bool pacing = false;
    int tcpBaud = 38400;
    long long writeAllowance = -1; // bytes the devices still take; negative: any number
    bool arrivalNotices = false;

    // State.
    const void* holder = nullptr; // the program end that has the line open
    Kind kind = Kind::None;
    // Set by Drop and cleared only by the next successful Open. While it is set, Read answers 0,
    // Send discards bytes and RadioWrite refuses.
    bool dropped = false;
    std::uint64_t connectAtNs = 0; // a TCP end is connected from here (Never: never)
    cmcSerialSettings settings;
    std::string settingsText;
    // Appended on every successful serial open and never cleared.
    std::vector<std::string> serialHistory;
    int port = 0;
    std::string address;
    // Counts every Open that gets past the open-serial-end check, failed ones included.
    int attempts = 0;
    int opens = 0;
    Direction toRadio;
    Direction toProgram;
    std::function<void(LineEvent)> listener;
    std::function<void()> tellHolder; // the activity notice of the end that holds the line

    // The clock as 64 bits: the service's 32-bit counter may wrap.
    std::uint32_t lastMs = cmcTimers().NowMs();
    std::uint64_t nowMs = lastMs;

    std::uint64_t NowNs()
    {
        const std::uint32_t ms = cmcTimers().NowMs();
        // Unsigned 32-bit subtraction yields the elapsed milliseconds even across a wrap. Example:
        // lastMs 0xFFFFFFF0 and ms 0x10 give 0x20, that is 32 ms added to nowMs.
        nowMs += static_cast<std::uint32_t>(ms - lastMs);
        lastMs = ms;
        return nowMs * NsPerMs;
    }
    // 0 means unpaced. A serial line uses the baud of its latest serial open's settings.
    [[nodiscard]] int Baud() const
    {
        if (!pacing)
            return 0;
        return kind == Kind::Tcp ? tcpBaud : settings.baud;
    }
    // A serial end counts as connected as soon as it holds the line; a TCP end only once the clock
    // reaches connectAtNs, so never when that is Never.
    [[nodiscard]] bool Connected(std::uint64_t nowNs) const
    {
        return holder != nullptr && (kind != Kind::Tcp || nowNs >= connectAtNs);
    }
    void Tell(LineEvent event)
    {
        if (listener)
            listener(event);
    }
};

namespace {
using Line = cmcMemoryLink::Line;
using Kind = cmcMemoryLink::Kind;

// The program's end: the real links' behaviour over the shared line.
template <class Base> class MemoryEnd final : public Base, private cmcTransmitPump::Device {
public:
    // TCP ends cap the bytes waiting at TcpBufferLimit and treat a short send as backpressure.
    // Serial ends have no cap, and a short send sets the pump's write error.
    MemoryEnd(std::shared_ptr<Line> line, Kind kind)
        : line_(std::move(line)), kind_(kind),
          pump_(*this, kind == Kind::Tcp ? cmcTransmitPump::Rules{cmcMemoryLink::TcpBufferLimit, false}
                                         : cmcTransmitPump::Rules{0, true})
    {
    }
    // Releases the line if this end holds it, so another end can open it.
    ~MemoryEnd() override { Close(); }
    MemoryEnd(const MemoryEnd&) = delete;
    MemoryEnd& operator=(const MemoryEnd&) = delete;

    // Serial: port number and settings string. TCP: port and dotted IPv4 address.
    bool Open(int port, const std::string& text) override
    {
        // An open serial end refuses and stays as it is; a TCP end drops its connection
        // and makes a new one, as the socket link does.
        if (holding() && kind_ == Kind::Serial)
            return false;
        // For a TCP reopen this resets the pump and releases the line before the new attempt.
        Close();
        Line& line = *line_;
        failure_.clear();
        // The attempt number is read before the increment, so the first request carries 0. The
        // count rises even when the checks below refuse the open.
        const cmcMemoryLink::OpenRequest request{kind_, port, text, line.attempts++};
        const cmcSerialSettings settings = ParseSerialSettings(text);
        if (kind_ == Kind::Serial ? !settings.Usable()
                                  : (!ParseDottedIpv4(text) || port < 1 || port > 65535)) {
            failure_ = kind_ == Kind::Serial ? "unusable line settings" : "not a dotted IPv4 address or port";
            return false;
        }
        // The line is released only by Close of the holding end, so a second end cannot take it
        // over.
        if (line.holder != nullptr) {
            failure_ = "the in-memory line is held by another end";
            return false;
        }
        // The filter sees only sound requests on a free line; its refusal reports the reason set
        // with it.
        if (line.openFilter && !line.openFilter(request)) {
            failure_ = line.openFailureReason;
            return false;
        }
        const std::uint64_t now = line.NowNs();
        line.holder = this;
        // Close, which the destructor also runs, clears this again, so the line keeps no call into
        // a destroyed end.
        line.tellHolder = [this] { this->NotifyActivity(); };
        line.kind = kind_;
        line.dropped = false;
        line.port = port;
        // Only the radio's replies are discarded; toRadio keeps what earlier ends put on the wire.
        line.toProgram.Clear();
        if (kind_ == Kind::Serial) {
            line.settings = settings;
            line.settingsText = text;
            line.serialHistory.push_back(text);
            line.address.clear();
            line.connectAtNs = now;
        } else {
            line.address = text;
            // Example: a 250 ms delay with the clock at 1000 ms gives connectAtNs = 1250000000. A
            // negative delay gives Never.
            line.connectAtNs = line.connectDelayMs < 0
                                   ? Never
                                   : now + static_cast<std::uint64_t>(line.connectDelayMs) * NsPerMs;
        }
        ++line.opens;
        line.Tell(cmcMemoryLink::LineEvent::Opened);
        return true;
    }

    [[nodiscard]] bool IsOpen() const override { return holding(); }

    void Close() override
    {
        // Runs even when this end does not hold the line, so buffered bytes and a stale write
        // error never carry over to a reopen.
        pump_.Reset();
        if (!holding())
            return;
        // Bytes already on the wire still reach the radio; what it sent back is lost.
        line_->holder = nullptr;
        line_->tellHolder = nullptr;
        line_->kind = Kind::None;
        line_->toProgram.Clear();
        line_->Tell(cmcMemoryLink::LineEvent::Closed);
    }

    // The pump calls Send at once or in later steps, depending on QueuedBytes.
    int Write(const std::uint8_t* data, int count) override
    {
        if (!holding())
            return 0;
        return pump_.Queue(data, count);
    }

    int Read(std::uint8_t* buffer, int capacity) override
    {
        if (!holding() || line_->dropped || capacity <= 0)
            return 0;
        return line_->toProgram.Take(buffer, capacity, line_->NowNs());
    }

    [[nodiscard]] int OutputPending() const override { return pump_.Pending(); }
    [[nodiscard]] bool WriteError() const override { return pump_.WriteError(); }
    // Uses the holding check first, so an end the line no longer names never reports a connection.
    [[nodiscard]] bool IsConnected() const override { return holding() && line_->Connected(line_->NowNs()); }
    // Bytes already handed to toRadio stay on the wire.
    void DropOutput() override { pump_.DropBuffered(); }
    [[nodiscard]] std::string OpenFailureReason() const override { return failure_; }

private:
    [[nodiscard]] bool holding() const { return line_->holder == this; }

    // Bytes on the wire toward the radio that have not arrived yet.
    [[nodiscard]] int QueuedBytes() const override
    {
        // The pump hands over its next piece only when this is 0. With pacing that is once the
        // previous piece's last byte has arrived. For a TCP end it is only after the connection is
        // made, and never for a connection that is never made.
        if (!holding())
            return 0;
        const Direction& d = line_->toRadio;
        return static_cast<int>(d.bytes.size()) - d.Arrived(line_->NowNs());
    }

    int Send(const std::uint8_t* data, int count) override
    {
        if (!holding())
            return -1;
        Line& line = *line_;
        int taken = count;
        // The allowance is shared by every end and survives reopens. Example: an allowance of 5
        // and count 8 give taken 5 and allowance 0, and every later send takes 0.
        if (line.writeAllowance >= 0) {
            taken = static_cast<int>(std::min<long long>(count, line.writeAllowance));
            line.writeAllowance -= taken;
        }
        // A TCP end's bytes wait for the connection to be made.
        if (!line.dropped)
            line.toRadio.Send(data, taken, std::max(line.NowNs(), line.connectAtNs), line.Baud());
        return taken;
    }

    // Shared ownership keeps the line valid after the pair is destroyed.
    std::shared_ptr<Line> line_;
    Kind kind_;
    cmcTransmitPump pump_;
    std::string failure_;
};
} // namespace

// Holds the pair by reference, so ends are made through it only while the pair lives.
class cmcMemoryLink::EndFactory final : public cmcLinkFactory {
public:
    explicit EndFactory(cmcMemoryLink& pair) : pair_(pair) {}
    std::unique_ptr<cmcSerialLink> CreateSerial() override { return pair_.CreateSerial(); }
    std::unique_ptr<cmcTcpLink> CreateTcp() override { return pair_.CreateTcp(); }

private:
    cmcMemoryLink& pair_;
};

cmcMemoryLink::cmcMemoryLink()
    : line_(std::make_shared<Line>()), factory_(std::make_unique<EndFactory>(*this))
{
}

// Ends may outlive the pair: they must not call back into what the pair's owner set up.
cmcMemoryLink::~cmcMemoryLink()
{
    line_->listener = nullptr;
    line_->openFilter = nullptr;
}

std::unique_ptr<cmcSerialLink> cmcMemoryLink::CreateSerial()
{
    return std::make_unique<MemoryEnd<cmcSerialLink>>(line_, Kind::Serial);
}

std::unique_ptr<cmcTcpLink> cmcMemoryLink::CreateTcp()
{
    return std::make_unique<MemoryEnd<cmcTcpLink>>(line_, Kind::Tcp);
}

cmcLinkFactory& cmcMemoryLink::Factory()
{
    return *factory_;
}

void cmcMemoryLink::SetOpenFilter(std::function<bool(const OpenRequest&)> filter, std::string reason)
{
    line_->openFilter = std::move(filter);
    line_->openFailureReason = std::move(reason);
}

// Passing false removes any filter, including one installed with SetOpenFilter.
void cmcMemoryLink::FailOpens(bool fail, std::string reason)
{
    if (fail)
        SetOpenFilter([](const OpenRequest&) { return false; }, std::move(reason));
    else
        SetOpenFilter(nullptr);
}

// Read only at a TCP Open, so an end already opened keeps its connection time.
void cmcMemoryLink::SetConnectDelay(int ms)
{
    line_->connectDelayMs = ms;
}

// Baud() is read at each Send, so a change affects only bytes sent afterwards.
void cmcMemoryLink::SetPacing(bool on, int tcpBaud)
{
    line_->pacing = on;
    line_->tcpBaud = tcpBaud;
}

void cmcMemoryLink::FailWritesAfter(int bytes)
{
    line_->writeAllowance = bytes;
}

void cmcMemoryLink::SetArrivalNotices(bool on)
{
    line_->arrivalNotices = on;
}

int cmcMemoryLink::RadioRead(std::uint8_t* buffer, int capacity)
{
    if (capacity <= 0)
        return 0;
    return line_->toRadio.Take(buffer, capacity, line_->NowNs());
}

std::vector<std::uint8_t> cmcMemoryLink::RadioReadAll()
{
    // RadioRead is capped by the vector's size, so bytes that arrive between the two clock reads
    // wait for the next call.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(RadioAvailable()));
    bytes.resize(static_cast<std::size_t>(RadioRead(bytes.data(), static_cast<int>(bytes.size()))));
    return bytes;
}

int cmcMemoryLink::RadioAvailable() const
{
    return line_->toRadio.Arrived(line_->NowNs());
}

int cmcMemoryLink::RadioWrite(const std::uint8_t* data, int count)
{
    Line& line = *line_;
    // Bytes written to a line with no holder, or a dropped line, are lost rather than kept for a
    // later open.
    if (count <= 0 || line.dropped || line.holder == nullptr)
        return 0;
    const std::uint64_t now = line.NowNs();
    // A TCP end not yet connected drops the radio's bytes as well.
    if (!line.Connected(now))
        return 0;
    line.toProgram.Send(data, count, now, line.Baud());
    // Only an unpaced line notifies, since only there are the bytes readable at once; a paced
    // notice would come before they arrive.
    if (line.arrivalNotices && line.Baud() == 0 && line.tellHolder)
        line.tellHolder();
    return count;
}

int cmcMemoryLink::RadioWrite(const std::vector<std::uint8_t>& bytes)
{
    return RadioWrite(bytes.data(), static_cast<int>(bytes.size()));
}

int cmcMemoryLink::RadioPending() const
{
    const Direction& d = line_->toProgram;
    return static_cast<int>(d.bytes.size()) - d.Arrived(line_->NowNs());
}

// The holder is kept, so the end still reports itself open. Both directions lose their bytes and
// their wire time.
void cmcMemoryLink::Drop()
{
    Line& line = *line_;
    line.dropped = true;
    line.toRadio.Clear();
    line.toProgram.Clear();
    line.Tell(LineEvent::Dropped);
}

bool cmcMemoryLink::IsLineUp() const
{
    return !line_->dropped && line_->Connected(line_->NowNs());
}

cmcMemoryLink::Kind cmcMemoryLink::LineKind() const
{
    // Returns None once the holding end has closed, while the settings, port and address of the
    // latest open remain readable.
    return line_->kind;
}

const cmcSerialSettings& cmcMemoryLink::LineSettings() const
{
    return line_->settings;
}

const std::string& cmcMemoryLink::LineSettingsText() const
{
    return line_->settingsText;
}

int cmcMemoryLink::LinePort() const
{
    return line_->port;
}

const std::string& cmcMemoryLink::LineAddress() const
{
    return line_->address;
}

const std::vector<std::string>& cmcMemoryLink::SerialOpenHistory() const
{
    return line_->serialHistory;
}

int cmcMemoryLink::Opens() const
{
    return line_->opens;
}

void cmcMemoryLink::SetLineListener(std::function<void(LineEvent)> listener)
{
    line_->listener = std::move(listener);
}
