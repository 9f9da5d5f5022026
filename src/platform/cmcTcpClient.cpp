/*
 * The client end of a TCP link to a dotted IPv4 address. Open checks the address and port, then
 * starts an asynchronous connect. The socket's signals mark the connection, wake the owner through
 * NotifyActivity and tell the transmit pump when written bytes have drained. Write queues data in
 * the pump, Send writes directly to the socket, and Read takes what has arrived. Close resets the
 * flags and the pump and discards the socket, and Open calls it first, so one object serves
 * successive connections.
 */
#include "platform/cmcTcpClient.h"

#include "base/cmcGTex.h"
#include "base/cmcTextTables.h"
#include "link/cmcIpv4Address.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace {
QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}
QString Text(const char* key)
{
    return Q(MainText().GetMultiLineText(key));
}
} // namespace

cmcTcpClient::cmcTcpClient() : pump_(*this, cmcTransmitPump::Rules{BufferLimit, false}) {}

cmcTcpClient::~cmcTcpClient()
{
    Close();
}

// Returning true means the connect has started, not that it succeeded; a later failure is recorded
// in failure_ by the error handler.
bool cmcTcpClient::Open(int port, const std::string& address)
{
    Close();
    failure_.clear();
    const auto ip = ParseDottedIpv4(address);
    if (!ip) {
        failure_ = Text("GI_AppMess_Tcp_Address").arg(Q(address)).toStdString();
        return false;
    }
    // The address and port are both checked before any socket exists, so an invalid request leaves
    // the client closed.
    if (port < 1 || port > 65535) {
        failure_ = Text("GI_AppMess_Tcp_Port").arg(port).toStdString();
        return false;
    }
    address_ = address;
    port_ = port;
    // Each connection uses the socket as its context, so the handlers go with the socket when it
    // is destroyed.
    socket_ = std::make_unique<QTcpSocket>();
    QTcpSocket* socket = socket_.get();
    QObject::connect(socket, &QTcpSocket::connected, socket, [this] {
        connected_ = true;
        NotifyActivity();
    });
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this] { NotifyActivity(); });
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this] {
        pump_.DeviceDrained();
        NotifyActivity();
    });
    QObject::connect(
        socket, &QTcpSocket::errorOccurred, socket, [this, socket](QAbstractSocket::SocketError e) {
            // An error before the connection is made is why it was not made.
            if (connected_)
                return;
            failure_ = e == QAbstractSocket::ConnectionRefusedError
                           ? Text("GI_AppMess_Tcp_Refused").arg(Q(address_)).arg(port_).toStdString()
                           : Text("GI_AppMess_Tcp_Failed")
                                 .arg(Q(address_), QString::number(port_), socket->errorString())
                                 .toStdString();
        });
    // Frames are small and answered one by one: send each at once.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket->connectToHost(QHostAddress(*ip), static_cast<quint16>(port));
    // connectToHost can fail at once; the error handler may already have written failure_, and
    // otherwise "?" stands in for the system's error text.
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        Close();
        if (failure_.empty())
            failure_ = Text("GI_AppMess_Tcp_Failed")
                           .arg(Q(address), QString::number(port), QStringLiteral("?"))
                           .toStdString();
        return false;
    }
    return true;
}

bool cmcTcpClient::IsOpen() const
{
    return socket_ != nullptr;
}

void cmcTcpClient::Close()
{
    connected_ = false;
    socketQueueDropped_ = false;
    pump_.Reset();
    if (!socket_)
        return;
    // All handlers are detached first, so the teardown below cannot call back into this object.
    QObject::disconnect(socket_.get(), nullptr, socket_.get(), nullptr);
    if (socket_->state() == QAbstractSocket::ConnectedState) {
        socket_->flush();
        socket_->disconnectFromHost(); // shuts down both ways once written
    }
    // abort discards whatever the flush could not write and closes at once.
    socket_->abort();
    socket_.reset();
}

int cmcTcpClient::Write(const std::uint8_t* data, int count)
{
    if (!IsOpen())
        return 0;
    const int queued = pump_.Queue(data, count);
    // Queued data makes the socket's own buffer count again in QueuedBytes.
    if (queued > 0)
        socketQueueDropped_ = false;
    return queued;
}

int cmcTcpClient::Read(std::uint8_t* buffer, int capacity)
{
    // Returns 0 when closed, when capacity is not positive, or when nothing has arrived; a read
    // error also gives 0.
    if (!IsOpen() || capacity <= 0 || socket_->bytesAvailable() <= 0)
        return 0;
    const qint64 got = socket_->read(reinterpret_cast<char*>(buffer), capacity);
    return got > 0 ? static_cast<int>(got) : 0;
}

void cmcTcpClient::DropOutput()
{
    pump_.DropBuffered();
    // Bytes already handed to the socket cannot be recalled, so QueuedBytes reports 0 for them
    // until the next Write queues data.
    socketQueueDropped_ = true;
}

int cmcTcpClient::QueuedBytes() const
{
    if (!socket_ || socketQueueDropped_)
        return 0;
    // Capped at INT32_MAX / 2 so the count fits an int with room to spare.
    return static_cast<int>(std::min<qint64>(socket_->bytesToWrite(), INT32_MAX / 2));
}

int cmcTcpClient::Send(const std::uint8_t* data, int count)
{
    // -1 tells the caller the link is gone; 0 or a positive count is what the socket accepted.
    if (!socket_ || socket_->state() == QAbstractSocket::UnconnectedState)
        return -1;
    const qint64 taken = socket_->write(reinterpret_cast<const char*>(data), count);
    if (taken > 0)
        socket_->flush();
    return taken < 0 ? -1 : static_cast<int>(taken);
}
