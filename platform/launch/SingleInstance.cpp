/*
 * Decides at start-up whether this process becomes the listening instance or passes its launch
 * text to the one already there. Start takes a lock file, tries HandOver as a client, and goes on
 * to Listen when nothing listens on the socket. On the listening side each accepted socket gets a
 * PendingClient, which gathers one framed message, answers it and raises Launched on the owner.
 * The client side blocks in waits, while the listening side needs a running event loop to answer.
 */
#include "platform/launch/SingleInstance.h"

#include "platform/system/Errors.h"
#include "platform/system/Timing.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>
#include <QtEndian>
#include <unistd.h>

namespace {
const QByteArray MAGIC("PLX1");
constexpr int HEADER_BYTES = 8;
constexpr char ACK = '\x06';

int Ms(std::chrono::milliseconds timeout)
{
    return static_cast<int>(Timing::Scaled(timeout).count());
}

// The text "hi" becomes ten bytes: the four of MAGIC, 00 00 00 02, then 68 69. The resize makes
// room for the length, which is written over the added bytes.
QByteArray Frame(const QString& text)
{
    const QByteArray payload = text.toUtf8();
    QByteArray frame = MAGIC;
    frame.resize(HEADER_BYTES);
    qToBigEndian<quint32>(static_cast<quint32>(payload.size()), frame.data() + MAGIC.size());
    return frame + payload;
}

// One client of the first instance: collects one message within the deadline.
class PendingClient : public QObject
{
public:
    PendingClient(QLocalSocket* socket, SingleInstance* owner)
        : QObject(socket), _socket(socket), _owner(owner)
    {
        _deadline.setSingleShot(true);
        connect(&_deadline, &QTimer::timeout, this, [this] { Drop(); });
        connect(socket, &QLocalSocket::readyRead, this, [this] { Read(); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        _deadline.start(Ms(SingleInstance::CLIENT_TIMEOUT));
        // Bytes may have arrived before readyRead was connected, and no further signal would
        // announce them.
        Read();
    }

private:
    void Read()
    {
        if (_done)
            return;
        _buffer += _socket->readAll();
        // Until the header is complete, a beginning that can still become MAGIC waits for more:
        // "PL" is kept, "GET" is dropped at once.
        if (_buffer.size() < HEADER_BYTES) {
            if (!MAGIC.startsWith(_buffer.left(MAGIC.size())))
                Drop();
            return;
        }
        if (!_buffer.startsWith(MAGIC))
            return Drop();
        const quint32 length = qFromBigEndian<quint32>(_buffer.constData() + MAGIC.size());
        // Checked on the header alone, so an oversized message is refused without waiting for its
        // body; 65536 bytes still pass, 65537 do not.
        if (length > SingleInstance::MAX_MESSAGE_BYTES)
            return Drop();
        if (_buffer.size() < HEADER_BYTES + static_cast<qsizetype>(length))
            return;
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder(_buffer.mid(HEADER_BYTES, length));
        if (decoder.hasError())
            return Drop();
        // From here later bytes are ignored, and the stopped deadline can't abort the socket while
        // the answer is leaving.
        _done = true;
        _deadline.stop();
        _socket->write(&ACK, 1);
        _socket->flush();
        _socket->disconnectFromServer();
        emit _owner->Launched(text, ActivationKind::Launch);
    }

    void Drop()
    {
        _done = true;
        _deadline.stop();
        _socket->abort();
        _socket->deleteLater();
    }

    QLocalSocket* _socket;
    SingleInstance* _owner;
    QByteArray _buffer;
    QTimer _deadline;
    bool _done = false;
};
} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), _socketPath(std::move(socketPath))
{
}

SingleInstance::~SingleInstance()
{
    if (_server)
        _server->close();
}

QString SingleInstance::DefaultSocketPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/pemberlux-%1.instance").arg(getuid());
}

bool SingleInstance::IsListening() const
{
    return _server && _server->isListening();
}

SingleInstance::Role SingleInstance::Start(const QString& launchArgument)
{
    if (_started)
        throw InvalidOperationException(QStringLiteral("The single-instance check has already run"));
    // Set before anything can fail, so a Start that throws cannot be repeated either.
    _started = true;
    // Two starts at the same moment must not both decide that they are first.
    QLockFile lock(_socketPath + QStringLiteral(".lock"));
    // The lock lives until Start returns, so it spans both the probe in HandOver and Listen; a
    // start that waited for it then finds the socket listening.
    const bool locked = lock.tryLock(Ms(LOCK_TIMEOUT));
    if (!locked)
        qWarning("Could not lock %s; going on without it", qPrintable(lock.fileName()));
    if (const std::optional<Role> role = HandOver(launchArgument))
        return *role;
    Listen();
    return Role::Primary;
}

std::optional<SingleInstance::Role> SingleInstance::HandOver(const QString& launchArgument) const
{
    const QByteArray frame = Frame(launchArgument);
    if (frame.size() - HEADER_BYTES > MAX_MESSAGE_BYTES)
        throw ArgumentException(QStringLiteral("The launch argument is too long to hand over"),
                                QStringLiteral("launchArgument"));
    QLocalSocket socket;
    socket.connectToServer(_socketPath);
    if (!socket.waitForConnected(Ms(CONNECT_TIMEOUT))) {
        const auto error = socket.error();
        // No socket, or one nobody listens on any more (a crashed instance).
        if (error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError)
            return std::nullopt;
        // Other failures, a timeout for one, don't prove the socket is abandoned, and treating it
        // as free would let Listen remove it.
        return Role::Unresponsive;
    }
    socket.write(frame);
    // One deadline covers sending and waiting: if writing takes 3 of 10 seconds, 7 are left for
    // the answer.
    QDeadlineTimer deadline(Ms(ANSWER_TIMEOUT));
    while (socket.bytesToWrite() > 0 && !deadline.hasExpired())
        if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
            break;
    while (!deadline.hasExpired()) {
        if (socket.bytesAvailable() > 0) {
            char answer = 0;
            socket.read(&answer, 1);
            return answer == ACK ? Role::HandedOver : Role::Unresponsive;
        }
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
    }
    // A last look for an answer that came in just as the wait failed or the deadline ran out.
    if (socket.bytesAvailable() > 0) {
        char answer = 0;
        socket.read(&answer, 1);
        if (answer == ACK)
            return Role::HandedOver;
    }
    return Role::Unresponsive;
}

void SingleInstance::Listen()
{
    _server = new QLocalServer(this);
    _server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(_server, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
    if (_server->listen(_socketPath))
        return;
    // Left behind by an instance that ended without closing it.
    QLocalServer::removeServer(_socketPath);
    // When this fails too, Start still returns Primary, and IsListening tells the difference.
    if (!_server->listen(_socketPath))
        qWarning("Cannot listen on %s: %s; later starts will run separately", qPrintable(_socketPath),
                 qPrintable(_server->errorString()));
}

void SingleInstance::OnNewConnection()
{
    while (QLocalSocket* socket = _server->nextPendingConnection())
        new PendingClient(socket, this);
}
