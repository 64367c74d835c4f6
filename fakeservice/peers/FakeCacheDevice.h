#pragma once
// A school's on-premises cache device: answers "ping" on a secure address (HTTPS with the
// run's authority) and on a plain one, each with the body, status and delay a test
// chooses, and serves "/cache?file=<online address>" with ranged reads of the media it
// holds, the online address taken verbatim from the query. The cache directory lists it
// once DirectoryEntry() is put there (ListInDirectory).
//
//     FakeCacheDevice device(service.Tls());
//     device.SetPing(FakeCacheDevice::Address::Secure, FakeCacheDevice::Ping::Silent());
//     device.Hold(onlineUrl, bytes);
//     device.Start();
//     FakeCacheDevice::ListInDirectory(service, {device.DirectoryEntry(3001, {"HBS-000123"}, 2)});
#include "fakeservice/core/FakePeerServer.h"
#include "fakeservice/core/FakeRequestLog.h"

#include <QJsonObject>
#include <QMap>
#include <QStringList>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

class FakeService;
class FakeTls;

class FakeCacheDevice
{
public:
    enum class Address
    {
        Secure,
        Plain
    };

    // How a ping is answered.
    struct Ping
    {
        int status = 200;
        QByteArray body = "PONG";
        std::chrono::milliseconds delay{0};
        // No answer until the device stops.
        bool silent = false;

        static Ping Answer(QByteArray body, int status = 200) { return {status, std::move(body), {}, false}; }
        static Ping Silent() { return {200, "PONG", {}, true}; }
    };

    // The master customer of the seed school, whose devices the directory lists.
    static inline const QString HARBOURSIDE_CUSTOMER = QStringLiteral("9100000000001");

    // Without an authority there is no secure address: the directory then lists none.
    explicit FakeCacheDevice(const FakeTls* tls);
    ~FakeCacheDevice();

    // Listens on free ports of 127.0.0.1. Throws std::runtime_error.
    void Start();
    void Stop();

    void SetPing(Address address, Ping ping);
    // "/cache?file=<onlineUrl>" answers these bytes, honouring single byte ranges.
    void Hold(const QString& onlineUrl, QByteArray media, QByteArray contentType = "video/mp4");
    // Any other online address answers this file (read at each request), for the demo.
    void HoldEverything(const QString& filePath);

    bool HasAddress(Address address) const;
    int Port(Address address) const;
    // "https://127.0.0.1:PORT" or "http://127.0.0.1:PORT".
    QString BaseUrl(Address address) const;
    FakeRequestLog& Log(Address address);

    // The device as the directory answers it (a PlaybackDevice record) plus the keys the
    // directory selects by. No playback quality leaves "PlaybackInformation" out.
    QJsonObject DirectoryEntry(quint64 deviceId, const QStringList& trackingCodes,
                               std::optional<int> playbackQuality,
                               const QString& customerId = HARBOURSIDE_CUSTOMER) const;
    // Replaces the directory's devices.
    static void ListInDirectory(FakeService& service, const QList<QJsonObject>& entries);

private:
    FakePeerServer::Answer Handle(Address address, const FakeRequest& request);

    SSL_CTX* _tls;
    FakeRequestLog _secureLog;
    FakeRequestLog _plainLog;
    std::unique_ptr<FakePeerServer> _secure;
    std::unique_ptr<FakePeerServer> _plain;
    mutable std::mutex _mutex;
    Ping _securePing;
    Ping _plainPing;
    struct Media
    {
        QByteArray bytes;
        QByteArray contentType;
    };
    QMap<QByteArray, Media> _held;
    QString _everything;
};
