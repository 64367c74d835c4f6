/*
 * Answers chapter media requests from bytes held in memory, or from one fallback file, and
 * anything else with 404. Hold, HoldEverything and SetDelay fill the tables that Handle reads for
 * each request. One mutex guards those tables, so they can be changed while the server runs.
 */
#include "fakeservice/peers/FakeAlternativeServer.h"

#include "fakeservice/core/FakeMedia.h"

#include <QRegularExpression>

// The null argument means no TLS. The log is declared before the server and so exists when its
// reference is passed on; keep that order.
FakeAlternativeServer::FakeAlternativeServer()
    : _server(
          std::make_unique<FakePeerServer>(FakeFamily::AlternativeServerMedia, nullptr, _log,
                                           [this](const FakeRequest& request) { return Handle(request); }))
{
}

// The mutex and the tables are declared after the server and are therefore destroyed before it.
// Stopping first keeps Handle from being called on them.
FakeAlternativeServer::~FakeAlternativeServer()
{
    Stop();
}

void FakeAlternativeServer::Start()
{
    _server->Listen();
}

void FakeAlternativeServer::Stop()
{
    _server->Stop();
}

// Files the same bytes under one path per resolution; holding a path again replaces its bytes.
void FakeAlternativeServer::Hold(const QString& checksum, const QStringList& resolutions, QByteArray media)
{
    std::scoped_lock lock(_mutex);
    for (const QString& resolution : resolutions)
        _held.insert(MediaPath(checksum, resolution), media);
}

void FakeAlternativeServer::HoldEverything(const QString& filePath)
{
    std::scoped_lock lock(_mutex);
    _everything = filePath;
}

// Without resolutions this sets the general delay and leaves earlier per-resolution ones in force.
// After 100 ms for all and 500 ms for "720", a 720 request waits 500 ms and a 480 one 100 ms.
void FakeAlternativeServer::SetDelay(std::chrono::milliseconds delay, const QStringList& resolutions)
{
    std::scoped_lock lock(_mutex);
    if (resolutions.isEmpty())
        _delay = delay;
    for (const QString& resolution : resolutions)
        _delayByResolution.insert(resolution, delay);
}

int FakeAlternativeServer::Port() const
{
    return _server->Port();
}

void FakeAlternativeServer::AddTo(QJsonObject& deployment) const
{
    deployment.insert(PORT_KEY, Port());
}

QString FakeAlternativeServer::MediaPath(const QString& checksum, const QString& resolution)
{
    return QStringLiteral("/Media/PX_%1_mp4_%2.cache").arg(checksum, resolution);
}

// Each of the 256 bytes equals its own offset, so a ranged read can be checked by value: bytes 16
// to 31 hold 16 to 31.
QByteArray FakeAlternativeServer::DefaultMedia()
{
    QByteArray bytes(256, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i);
    return bytes;
}

FakePeerServer::Answer FakeAlternativeServer::Handle(const FakeRequest& request)
{
    static const QRegularExpression mediaPath(
        QStringLiteral("^/Media/PX_.+_mp4_(1080|720|480|360|240)\\.cache$"));
    FakePeerServer::Answer answer;
    std::scoped_lock lock(_mutex);
    const QString path = QString::fromLatin1(request.rawPath);
    const QRegularExpressionMatch match = mediaPath.match(path);
    // The delay is settled before the lookup, so 404 answers carry it too. It is only noted in the
    // answer, not waited for here while the lock is held.
    answer.delay = match.hasMatch() ? _delayByResolution.value(match.captured(1), _delay) : _delay;
    if (request.method == "GET" || request.method == "HEAD") {
        // Held media goes first and needs an exact path match; the fallback file below also
        // requires the path to fit the pattern.
        if (const auto media = _held.constFind(path); media != _held.constEnd()) {
            FakeMedia::Answer(request, answer.response, *media, "video/mp4", true);
            return answer;
        }
        if (!_everything.isEmpty() && match.hasMatch()) {
            FakeMedia::AnswerFile(request, answer.response, _everything, "video/mp4", true);
            return answer;
        }
    }
    answer.response.status = 404;
    answer.response.SetText(QStringLiteral("Not held: %1").arg(path));
    return answer;
}
