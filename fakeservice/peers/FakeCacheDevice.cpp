/*
 * Plays a cache device with up to two listeners, one secure and one plain, that share the held
 * media but have their own ping settings and logs. Both pass requests to Handle, which is told the
 * address they came in on. Settings and held media are guarded by one mutex and may change while
 * the device runs. Start comes before DirectoryEntry, because the entry carries the ports the
 * listeners were given.
 */
#include "fakeservice/peers/FakeCacheDevice.h"

#include "fakeservice/FakeService.h"
#include "fakeservice/core/FakeMedia.h"
#include "fakeservice/core/FakeTls.h"
#include "fakeservice/endpoints/FakeApi.h"

#include <QJsonArray>

namespace {

const QByteArray FILE_PREFIX = "file=";

} // namespace

// Without an authority the secure listener is never created, so the rest of the class must test
// _secure before using it.
FakeCacheDevice::FakeCacheDevice(const FakeTls* tls) : _tls(tls ? tls->Context() : nullptr)
{
    // Makes one request handler per address. The inner lambda copies the address, because the
    // parameter is gone once the outer call returns.
    const auto handler = [this](Address address) {
        return [this, address](const FakeRequest& request) { return Handle(address, request); };
    };
    if (_tls)
        _secure = std::make_unique<FakePeerServer>(FakeFamily::CacheServerMedia, _tls, _secureLog,
                                                   handler(Address::Secure));
    _plain = std::make_unique<FakePeerServer>(FakeFamily::CacheServerMedia, nullptr, _plainLog,
                                              handler(Address::Plain));
}

// The mutex, pings and held media are declared after the listeners and so are destroyed first;
// stopping here keeps requests from reaching them.
FakeCacheDevice::~FakeCacheDevice()
{
    Stop();
}

void FakeCacheDevice::Start()
{
    // If the plain listener cannot bind, the secure one may already be listening. Both are stopped
    // before the exception goes on, so a failed Start leaves no half-running device.
    try {
        if (_secure)
            _secure->Listen();
        _plain->Listen();
    } catch (...) {
        Stop();
        throw;
    }
}

void FakeCacheDevice::Stop()
{
    if (_secure)
        _secure->Stop();
    _plain->Stop();
}

void FakeCacheDevice::SetPing(Address address, Ping ping)
{
    std::scoped_lock lock(_mutex);
    (address == Address::Secure ? _securePing : _plainPing) = std::move(ping);
}

// The key is the address as UTF-8 bytes, compared with the raw query without any decoding. It must
// therefore be spelled, escapes included, just as the client sends it.
void FakeCacheDevice::Hold(const QString& onlineUrl, QByteArray media, QByteArray contentType)
{
    std::scoped_lock lock(_mutex);
    _held.insert(onlineUrl.toUtf8(), {std::move(media), std::move(contentType)});
}

void FakeCacheDevice::HoldEverything(const QString& filePath)
{
    std::scoped_lock lock(_mutex);
    _everything = filePath;
}

bool FakeCacheDevice::HasAddress(Address address) const
{
    return address == Address::Plain || _secure;
}

// Gives 0 for a secure address that does not exist, which is also what DirectoryEntry then lists
// as "HttpsPort".
int FakeCacheDevice::Port(Address address) const
{
    const auto& server = address == Address::Secure ? _secure : _plain;
    return server ? server->Port() : 0;
}

QString FakeCacheDevice::BaseUrl(Address address) const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(address == Address::Secure ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(Port(address));
}

FakeRequestLog& FakeCacheDevice::Log(Address address)
{
    return address == Address::Secure ? _secureLog : _plainLog;
}

// Reads the ports at the time of the call, so an entry made earlier does not follow a later
// change. Without a secure listener "Subdomain" is null.
QJsonObject FakeCacheDevice::DirectoryEntry(quint64 deviceId, const QStringList& trackingCodes,
                                            std::optional<int> playbackQuality,
                                            const QString& customerId) const
{
    // The secure address goes by name; 127.0.0.1 is a name the run's certificate carries.
    QJsonObject addresses{{QStringLiteral("IpAddress"), QStringLiteral("127.0.0.1")},
                          {QStringLiteral("Subdomain"),
                           _secure ? QJsonValue(QStringLiteral("127.0.0.1")) : QJsonValue(QJsonValue::Null)},
                          {QStringLiteral("HttpPort"), Port(Address::Plain)},
                          {QStringLiteral("HttpsPort"), Port(Address::Secure)}};
    // The id is cast because QJsonValue has no unsigned 64-bit form; it must fit in a signed one
    // to keep its value.
    QJsonObject entry{{QStringLiteral("CustomerId"), customerId},
                      {QStringLiteral("TrackingCodes"), QJsonArray::fromStringList(trackingCodes)},
                      {QStringLiteral("MasterObjectIds"), QJsonArray()},
                      {QStringLiteral("DeviceId"), static_cast<qint64>(deviceId)},
                      {QStringLiteral("DeviceName"), QStringLiteral("Cache device %1").arg(deviceId)},
                      {QStringLiteral("IpAddresses"), addresses}};
    if (playbackQuality)
        entry.insert(QStringLiteral("PlaybackInformation"),
                     QJsonObject{{QStringLiteral("PlaybackQuality"), *playbackQuality}});
    return entry;
}

// The given list takes the place of the whole "CacheDevices" set, so pass the entries of all
// devices in one call.
void FakeCacheDevice::ListInDirectory(FakeService& service, const QList<QJsonObject>& entries)
{
    service.WithState([&entries](FakeSchool& school) {
        FakeApi::SetObjects(school, QStringLiteral("CacheDevices"), entries);
    });
}

// Tries the ping, then held media, then the fallback file, and ends in 404. The lock covers the
// whole lookup, since the ping and the media are used by reference.
FakePeerServer::Answer FakeCacheDevice::Handle(Address address, const FakeRequest& request)
{
    FakePeerServer::Answer answer;
    std::scoped_lock lock(_mutex);
    // Only GET counts as a ping; a HEAD request for the same path falls through to the 404.
    if (request.method == "GET" && request.rawPath == "/ping") {
        const Ping& ping = address == Address::Secure ? _securePing : _plainPing;
        answer.response.status = ping.status;
        answer.response.SetBody(ping.body, "text/plain; charset=utf-8");
        // Delay and silence are only recorded in the answer, so no waiting is done here under the
        // lock.
        answer.delay = ping.delay;
        answer.silent = ping.silent;
        return answer;
    }
    // Everything after "file=" is the online address, its own "?" and "&" included.
    if ((request.method == "GET" || request.method == "HEAD") && request.rawPath == "/cache" &&
        request.rawQuery.startsWith(FILE_PREFIX)) {
        // Cutting off the prefix leaves the key: a query of "file=U?a=1&b=2" looks up "U?a=1&b=2".
        // A parameter placed before "file=" would fail the prefix test above.
        const auto media = _held.constFind(request.rawQuery.mid(FILE_PREFIX.size()));
        if (media != _held.constEnd()) {
            FakeMedia::Answer(request, answer.response, media->bytes, media->contentType, true);
            return answer;
        }
        if (!_everything.isEmpty()) {
            FakeMedia::AnswerFile(request, answer.response, _everything, "video/mp4", true);
            return answer;
        }
    }
    // Reached by unknown paths, other methods and addresses not held when no fallback file is set.
    // The text repeats the full request target, which shows the exact spelling that found no
    // match.
    answer.response.status = 404;
    answer.response.SetText(QStringLiteral("Not held: %1").arg(QString::fromLatin1(request.rawTarget)));
    return answer;
}
