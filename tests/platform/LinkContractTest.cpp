// What the clone driver relies on from every link, asserted against each one: the in-memory
// pair on virtual time, the serial link on a pseudo-terminal and the TCP link on loopback.
// A harness plays the radio's end of each and waits in the link's own way (virtual time
// for the pair, the event loop for the real devices).
#include "base/cmcManualTimers.h"
#include "base/cmcMemorySettingsStore.h"
#include "link/cmcMemoryLink.h"
#include "platform/cmcComm.h"
#include "platform/cmcPortDiscovery.h"
#include "platform/cmcQtTimers.h"
#include "platform/cmcTcpClient.h"
#include "support/ShippedTexts.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
using Bytes = std::vector<std::uint8_t>;

// The serial end of an in-memory pair; time moves only when the harness waits.
class MemoryHarness {
public:
    static constexpr bool TellsArrivals = false; // the pair runs the driver on its tick alone

    bool Open()
    {
        link_ = pair_.Factory().CreateSerial();
        return link_->Open(1, "9600,n,8,1");
    }
    cmcLink& Link() { return *link_; }
    bool RadioSend(const Bytes& bytes) { return pair_.RadioWrite(bytes) == static_cast<int>(bytes.size()); }
    Bytes RadioTake() { return pair_.RadioReadAll(); }
    bool WaitFor(const std::function<bool()>& done)
    {
        for (int ms = 0; ms < 10000; ++ms) {
            if (done())
                return true;
            timers_.Advance(1);
        }
        return done();
    }

private:
    cmcManualTimers timers_;
    cmcMemoryLink pair_;
    std::unique_ptr<cmcSerialLink> link_;
};

// The serial link on the slave side of a pseudo-terminal; the harness is the master.
class SerialHarness {
public:
    static constexpr bool TellsArrivals = true;

    SerialHarness()
    {
        char name[128] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) == 0) {
            slaveName_ = name;
            ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        }
    }
    ~SerialHarness()
    {
        link_.reset();
        for (const int fd : {master_, slave_})
            if (fd >= 0)
                ::close(fd);
    }
    SerialHarness(const SerialHarness&) = delete;
    SerialHarness& operator=(const SerialHarness&) = delete;

    bool Open()
    {
        if (slaveName_.empty())
            return false;
        const int number = cmcPortDiscovery(store_).AssignDevicePath(slaveName_);
        link_ = std::make_unique<cmcComm>(&store_);
        return number >= 1 && link_->Open(number, "9600,n,8,1");
    }
    cmcLink& Link() { return *link_; }
    bool RadioSend(const Bytes& bytes)
    {
        return ::write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    Bytes RadioTake()
    {
        Bytes all;
        Bytes chunk(4096);
        for (ssize_t n; (n = ::read(master_, chunk.data(), chunk.size())) > 0;)
            all.insert(all.end(), chunk.begin(), chunk.begin() + n);
        return all;
    }
    bool WaitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10000); }

private:
    ShippedTexts texts_;
    cmcQtTimers timers_;
    cmcMemorySettingsStore store_;
    int master_ = -1;
    int slave_ = -1;
    std::string slaveName_;
    std::unique_ptr<cmcComm> link_;
};

// The TCP link to a server on the loopback interface that plays the network adaptor.
class TcpHarness {
public:
    static constexpr bool TellsArrivals = true;

    bool Open()
    {
        if (!server_.listen(QHostAddress::LocalHost, 0) || !link_.Open(server_.serverPort(), "127.0.0.1"))
            return false;
        if (!WaitFor([&] { return link_.IsConnected() && server_.hasPendingConnections(); }))
            return false;
        adaptor_.reset(server_.nextPendingConnection());
        return adaptor_ != nullptr;
    }
    cmcLink& Link() { return link_; }
    bool RadioSend(const Bytes& bytes)
    {
        const auto n = adaptor_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        adaptor_->flush();
        return n == static_cast<qint64>(bytes.size());
    }
    Bytes RadioTake()
    {
        const QByteArray data = adaptor_->readAll();
        return Bytes(data.begin(), data.end());
    }
    bool WaitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10000); }

private:
    ShippedTexts texts_;
    cmcQtTimers timers_;
    QTcpServer server_;
    cmcTcpClient link_;
    std::unique_ptr<QTcpSocket> adaptor_;
};

template <class Harness>
class LinkContractTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(harness.Open()) << harness.Link().OpenFailureReason(); }

    Bytes ReadUpTo(int capacity)
    {
        Bytes b(static_cast<std::size_t>(capacity));
        b.resize(static_cast<std::size_t>(harness.Link().Read(b.data(), capacity)));
        return b;
    }
    // Everything the radio's end receives until count bytes have come.
    Bytes RadioReceives(std::size_t count)
    {
        Bytes all;
        harness.WaitFor([&] {
            const Bytes more = harness.RadioTake();
            all.insert(all.end(), more.begin(), more.end());
            return all.size() >= count;
        });
        return all;
    }

    Harness harness;
};

using Harnesses = testing::Types<MemoryHarness, SerialHarness, TcpHarness>;
class HarnessNames {
public:
    template <class T>
    static std::string GetName(int)
    {
        if constexpr (std::is_same_v<T, MemoryHarness>)
            return "Memory";
        else if constexpr (std::is_same_v<T, SerialHarness>)
            return "SerialPty";
        else
            return "TcpLoopback";
    }
};
TYPED_TEST_SUITE(LinkContractTest, Harnesses, HarnessNames);
} // namespace

TYPED_TEST(LinkContractTest, BytesTravelBothWaysInOrderAndReadsNeverWait)
{
    cmcLink& link = this->harness.Link();
    EXPECT_TRUE(link.IsOpen());
    EXPECT_TRUE(link.IsConnected());
    EXPECT_TRUE(this->ReadUpTo(16).empty()); // nothing waiting: 0 at once

    // Program to radio: 3000 bytes of every value, in order, through the pump's pieces.
    Bytes sent(3000);
    for (std::size_t i = 0; i < sent.size(); ++i)
        sent[i] = static_cast<std::uint8_t>(i * 31 + i / 256);
    ASSERT_EQ(link.Write(sent.data(), static_cast<int>(sent.size())), 3000);
    EXPECT_EQ(this->RadioReceives(sent.size()), sent);
    EXPECT_TRUE(this->harness.WaitFor([&] { return link.OutputPending() == 0; }));
    EXPECT_FALSE(link.WriteError());

    // Radio to program: a read takes what has arrived, never more than asked.
    const Bytes answer{0xFE, 0xFE, 0xEF, 0xEE, 0xE6, 0x00, 0xFD, 0xFB, 0xFB, 0xFB};
    ASSERT_TRUE(this->harness.RadioSend(answer));
    Bytes got;
    EXPECT_TRUE(this->harness.WaitFor([&] {
        const Bytes more = this->ReadUpTo(4 - static_cast<int>(got.size()));
        got.insert(got.end(), more.begin(), more.end());
        return got.size() == 4;
    }));
    EXPECT_EQ(got, Bytes(answer.begin(), answer.begin() + 4));
    EXPECT_TRUE(this->harness.WaitFor([&] {
        const Bytes more = this->ReadUpTo(16);
        got.insert(got.end(), more.begin(), more.end());
        return got.size() >= answer.size();
    }));
    EXPECT_EQ(got, answer);
}

TYPED_TEST(LinkContractTest, ArrivalsAreToldOnlyByLinksThatCan)
{
    cmcLink& link = this->harness.Link();
    int notices = 0;
    link.SetActivityHandler([&] { ++notices; });
    ASSERT_TRUE(this->harness.RadioSend({0xFE, 0xFE, 0xFD}));
    std::uint8_t buffer[8];
    int got = 0;
    EXPECT_TRUE(this->harness.WaitFor([&] {
        got += link.Read(buffer + got, 8 - got);
        return got == 3;
    }));
    if (TypeParam::TellsArrivals)
        EXPECT_GT(notices, 0);
    else
        EXPECT_EQ(notices, 0);
}

TYPED_TEST(LinkContractTest, ClosingLeavesALinkThatTakesAndGivesNothing)
{
    cmcLink& link = this->harness.Link();
    const Bytes some(200, 0x55);
    ASSERT_EQ(link.Write(some.data(), 200), 200);
    link.Close();
    EXPECT_FALSE(link.IsOpen());
    EXPECT_FALSE(link.IsConnected());
    EXPECT_EQ(link.OutputPending(), 0);
    EXPECT_FALSE(link.WriteError());
    EXPECT_EQ(link.Write(some.data(), 1), 0);
    EXPECT_TRUE(this->ReadUpTo(16).empty());
    link.Close(); // a second close is harmless
    EXPECT_FALSE(link.IsOpen());
}

TYPED_TEST(LinkContractTest, DroppedOutputIsNeverSent)
{
    // The driver drops what it queued when it gives up on an exchange: nothing of it may
    // reach the radio afterwards, and what is written next goes out whole.
    cmcLink& link = this->harness.Link();
    const Bytes stale(2000, 0xAA);
    ASSERT_EQ(link.Write(stale.data(), 2000), 2000);
    link.DropOutput();
    const Bytes fresh{0x01, 0x02, 0x03};
    ASSERT_EQ(link.Write(fresh.data(), 3), 3);
    EXPECT_TRUE(this->harness.WaitFor([&] { return link.OutputPending() == 0; }));
    const Bytes received = this->RadioReceives(3);
    ASSERT_GE(received.size(), 3u);
    EXPECT_EQ(Bytes(received.end() - 3, received.end()), fresh);
    // A device may already have taken the first piece of the stale bytes before the drop;
    // never all of them.
    EXPECT_LT(received.size(), stale.size() + fresh.size());
}
