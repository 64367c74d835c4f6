#pragma once
// A video's alternative server: plain HTTP serving "/Media/PX_<checksum>_mp4_<resolution>.cache"
// for the chapters and resolutions it holds, with ranged reads, each answer after an
// optional delay. The product reaches alternative servers on port 9053; this one listens on
// a free port of 127.0.0.1, which the deployment names as "AlternativeServerPort", so test
// runs side by side never contend for one port.
//
//     FakeAlternativeServer server;
//     server.Hold("7ea154fc03d4", {"720", "1080"});
//     server.Start();
//     Config::SetAlternativeServerPort(server.Port());   // video->AlternativeServer() == server.Host()
#include "fakeservice/core/FakePeerServer.h"
#include "fakeservice/core/FakeRequestLog.h"

#include <QJsonObject>
#include <QMap>
#include <QStringList>
#include <chrono>
#include <memory>
#include <mutex>

class FakeAlternativeServer
{
public:
    static inline const QString PORT_KEY = QStringLiteral("AlternativeServerPort");

    FakeAlternativeServer();
    ~FakeAlternativeServer();

    // Throws std::runtime_error when no port can be bound.
    void Start();
    void Stop();

    // The media files of one chapter checksum at these resolution texts ("1080" .. "240").
    void Hold(const QString& checksum, const QStringList& resolutions, QByteArray media = DefaultMedia());
    // Serves a file (read at each request) for every checksum and resolution asked for.
    void HoldEverything(const QString& filePath);
    // Each answer waits this long first; with resolutions, only answers for those.
    void SetDelay(std::chrono::milliseconds delay, const QStringList& resolutions = {});

    // The name a video gives as its AlternativeServer.
    QString Host() const { return QStringLiteral("127.0.0.1"); }
    int Port() const;
    FakeRequestLog& Log() { return _log; }
    // The deployment's entry naming this server's port.
    void AddTo(QJsonObject& deployment) const;

    static QString MediaPath(const QString& checksum, const QString& resolution);
    static QByteArray DefaultMedia();

private:
    FakePeerServer::Answer Handle(const FakeRequest& request);

    FakeRequestLog _log;
    std::unique_ptr<FakePeerServer> _server;
    mutable std::mutex _mutex;
    QMap<QString, QByteArray> _held;
    QString _everything;
    std::chrono::milliseconds _delay{0};
    QMap<QString, std::chrono::milliseconds> _delayByResolution;
};
