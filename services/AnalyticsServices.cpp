/*
 * Turns each reported action into a record and posts it. A Log method wraps its event's own data
 * in a filler and queues it on the application's event loop. The queued coroutine then has a pool
 * thread gather the machine's details, joins them with the user and school, lets the filler
 * complete the data and hands the result to the internal API. Everything the work needs travels by
 * copy or shared pointer, so it refers neither to the service object nor to the caller's
 * variables. Exceptions are the way to abandon an event: helpers throw, and the coroutine
 * swallows.
 */
#include "services/AnalyticsServices.h"

#include "core/Config.h"
#include "foundation/JsonMapper.h"
#include "core/Settings.h"
#include "platform/diagnostics/DeviceInfo.h"
#include "platform/diagnostics/NetworkInformation.h"
#include "platform/diagnostics/PackageInfo.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <functional>

namespace {

// Keeps null and empty apart: a null string is sent as JSON null and an empty one as "". Without
// the test both would be sent as "".
QJsonValue Text(const QString& text)
{
    return text.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

QJsonValue Guid(const std::optional<QUuid>& id)
{
    return JsonMapper::ToJson(id);
}

// The members of the "Video" bag that every kind of video shares, around its rating and year.
JsonBag VideoBag(const QString& categoryName, const QJsonValue& rating, const QString& producer,
                 const QString& title, const QString& trackingCode, const QJsonValue& year,
                 const std::optional<QUuid>& libraryId, const std::optional<QUuid>& id)
{
    // Rating and year come in as finished JSON values because the kinds of video differ there: a
    // Video gives its rating as text, while a web player video has its rating mapped and its year
    // as text. The key spellings, with their mixed case ("Id" beside "libraryId"), are part of
    // what is sent.
    JsonBag bag;
    bag.Set(QStringLiteral("categoryName"), Text(categoryName));
    bag.Set(QStringLiteral("rating"), rating);
    bag.Set(QStringLiteral("embedded"), false);
    bag.Set(QStringLiteral("producer"), Text(producer));
    bag.Set(QStringLiteral("title"), Text(title));
    bag.Set(QStringLiteral("tokenId"), Text(trackingCode));
    bag.Set(QStringLiteral("year"), year);
    bag.Set(QStringLiteral("libraryId"), Guid(libraryId));
    bag.Set(QStringLiteral("Id"), Guid(id));
    bag.Set(QStringLiteral("shareCode"), QLatin1String("N/A"));
    return bag;
}

// Puts the video under its own key and describes the library beside it. Both bags are taken by
// value, so the caller's copies are untouched unless it moves them in.
JsonBag WithLibrary(JsonBag data, JsonBag video, const std::shared_ptr<Library>& library)
{
    // A null library must stop here, before it is dereferenced below; the throw ends in the event
    // being dropped.
    if (!library)
        throw NullReferenceException();
    data.Set(QStringLiteral("Video"), video);
    data.Set(QStringLiteral("Service"), Text(library->Name()));
    // The key is present for additional libraries alone. For other types it is left out, not sent
    // as null.
    if (library->Type() == Library::LibraryType::AdditionalLibrary)
        data.Set(QStringLiteral("ServiceType"), QStringLiteral("Supplementary"));
    return data;
}

// Shared by downloads and by videos played from local storage; a LocalVideo pointer is accepted
// here as a WebPlayerVideo.
JsonBag WebPlayerVideoData(JsonBag data, const WebPlayerVideo* video, const std::shared_ptr<Library>& library)
{
    // This has to come before the call below, whose arguments already read the video.
    if (!video)
        throw NullReferenceException();
    return WithLibrary(std::move(data),
                       VideoBag(video->CategoryName(), JsonMapper::ToJson(video->Rating()), video->Producer(),
                                video->Title(), video->TrackingCode(), Text(video->ProductionYear()),
                                video->LibraryId(), video->Id()),
                       library);
}

} // namespace

// One event's work: it runs from the event loop after the reporting call has returned.
class AnalyticsWork
{
public:
    // Fills the event's data once the record is built; may replace it whole.
    using DataFiller = std::function<JsonBag(JsonBag)>;

    static void Queue(const InternalApis& apis, const QString& accountId, QString eventName,
                      std::shared_ptr<OnlineUser> onlineUser, DataFiller filler)
    {
        // Without an application object there is no loop to queue on, so the event is dropped at
        // once.
        QObject* loop = QCoreApplication::instance();
        if (!loop)
            return;
        // A queued call runs on a later pass of the loop, in the application object's thread, even
        // when the caller is already on that thread. The captures hold copies of the API client
        // and the account, so the service may be destroyed before the work starts.
        QMetaObject::invokeMethod(
            loop,
            [apis, accountId, eventName = std::move(eventName), onlineUser = std::move(onlineUser),
             filler = std::move(filler)]() mutable {
                // The call happens once, so the captures can be moved out. Run takes its
                // parameters by value, which puts them in the coroutine's own frame; they outlive
                // this lambda, whose captures are gone while Run is still waiting.
                Run(apis, accountId, std::move(eventName), std::move(onlineUser), std::move(filler));
            },
            Qt::QueuedConnection);
    }

private:
    // Nothing escapes: a failure anywhere drops the event, unreported.
    static QCoro::Task<void> Run(InternalApis apis, QString accountId, QString eventName,
                                 std::shared_ptr<OnlineUser> onlineUser, DataFiller filler)
    {
        try {
            // A named future: g++ 12 mishandles temporaries in a co_await expression.
            QFuture<AnalyticsServices::MachineParts> gathering =
                QtConcurrent::run(&AnalyticsServices::GatherMachineParts);
            // The wait suspends the coroutine without blocking, so the event loop keeps serving
            // the application while the pool thread gathers.
            const AnalyticsServices::MachineParts machine = co_await gathering;
            // The user is read here, after the wait, not when the event was reported. A change
            // made to the shared user object in between shows up in the event.
            PemberluxEvent event = AnalyticsServices::CreatePemberluxEventWithInfo(onlineUser, machine);
            // The filler's return value becomes the whole of the data, so a filler has to return
            // the bag it was given, or a replacement, and not just alter it.
            event.Data = filler(std::move(event.Data));
            co_await apis.LogEvent(accountId, eventName, event);
        } catch (...) {
        }
    }
};

// The region is read once, here. A later change of region in the settings does not move an
// existing instance to another address or account; that takes a new instance.
AnalyticsServices::AnalyticsServices(Settings& settings)
    : _internalApis(Config::ForRegion(Config::InternalApiUrls(), settings.Region())),
      _accountId(Config::ForRegion(Config::AnalyticAccount(), settings.Region()))
{
}

// Runs on a pool thread, so it is static and touches neither the service nor the user object. A
// failure while listing addresses costs just the addresses, but one in the product or platform
// lookup travels through the future to Run and costs the whole event.
AnalyticsServices::MachineParts AnalyticsServices::GatherMachineParts()
{
    MachineParts parts;
    parts.product = GetProductInfo();
    // This is the time of gathering, slightly later than the reported action. It is in UTC, so
    // events from different time zones can be compared.
    parts.timestamp = QDateTime::currentDateTimeUtc();
    parts.platform = GetPlatformInfo();
    parts.addresses = GetIpAddresses();
    return parts;
}

PemberluxEvent AnalyticsServices::CreatePemberluxEventWithInfo(const std::shared_ptr<OnlineUser>& onlineUser,
                                                               const MachineParts& machine)
{
    PemberluxEvent event;
    event.Product = machine.product;
    event.Timestamp = machine.timestamp;
    event.Platform = machine.platform;
    event.User = GetLogUser(onlineUser, machine.addresses);
    event.School = GetSchoolInfo(onlineUser);
    event.Data = JsonBag();
    return event;
}

PemberluxEvent::UserInfo AnalyticsServices::GetLogUser(const std::shared_ptr<OnlineUser>& onlineUser,
                                                       const QStringList& addresses)
{
    PemberluxEvent::UserInfo user;
    if (onlineUser) {
        // The role is sent as text: role 1 becomes "1".
        user.Role = QString::number(onlineUser->Role());
        user.YearGroup = onlineUser->YearGroup();
        user.Username = onlineUser->Username();
    } else {
        // The values for no user differ by field: an empty role, year group "0" and "N/A" as the
        // name.
        user.Role = QStringLiteral("");
        user.YearGroup = QStringLiteral("0");
        user.Username = NOT_AVAILABLE;
    }
    // Two addresses A and B are sent as "A,B". With none found, the record's initial value is left
    // alone.
    if (!addresses.isEmpty())
        user.Ip = addresses.join(QLatin1Char(','));
    return user;
}

QStringList AnalyticsServices::GetIpAddresses()
{
    QStringList addresses;
    // Names collected before a failure are still returned, so the event goes out with whatever was
    // found.
    try {
        for (const NetworkInformation::HostName& name : NetworkInformation::GetHostNames()) {
            // Wireless and Ethernet interfaces count; names on other interface types are skipped.
            if (name.IanaInterfaceType == NetworkInformation::IANA_IEEE80211 ||
                name.IanaInterfaceType == NetworkInformation::IANA_ETHERNET)
                addresses.append(name.DisplayName);
        }
    } catch (...) {
    }
    return addresses;
}

PemberluxEvent::SchoolInfo AnalyticsServices::GetSchoolInfo(const std::shared_ptr<OnlineUser>& onlineUser)
{
    PemberluxEvent::SchoolInfo school;
    if (onlineUser) {
        // Two kinds of absence stay distinguishable: a user without a school gives an empty id,
        // while no user at all gives "0".
        const auto id = onlineUser->SchoolId();
        school.Id = id ? id->toString(QUuid::WithoutBraces) : QStringLiteral("");
        school.CrmId = onlineUser->CrmId();
        school.Name = onlineUser->SchoolName();
    } else {
        school.Id = QStringLiteral("0");
        school.CrmId = 0;
        school.Name = NOT_AVAILABLE;
    }
    return school;
}

PemberluxEvent::ProductInfo AnalyticsServices::GetProductInfo()
{
    PemberluxEvent::ProductInfo product;
    product.Name = PRODUCT_NAME;
    const PackageVersion version = PackageInfo::Version();
    // Major 4, minor 12 and build 0 give "4.12.0".
    product.Version = QStringLiteral("%1.%2.%3").arg(version.Major).arg(version.Minor).arg(version.Build);
    return product;
}

PemberluxEvent::PlatformInfo AnalyticsServices::GetPlatformInfo()
{
    const DeviceInfo device;
    PemberluxEvent::PlatformInfo platform;
    platform.Os = OS_NAME;
    platform.OsVersion = OS_VERSION;
    platform.Browser = NOT_AVAILABLE;
    platform.BrowserVersion = NOT_AVAILABLE;
    JsonBag data;
    data.Set(QStringLiteral("Device"), Text(device.FriendlyName()));
    data.Set(QStringLiteral("Model"), Text(device.SystemProductName()));
    data.Set(QStringLiteral("Manufacturer"), Text(device.SystemManufacturer()));
    // With no connection profile the key is left out, which differs from reporting "LAN".
    if (const auto profile = NetworkInformation::GetInternetConnectionProfile()) {
        // Wireless LAN is tested first, then mobile. Every mobile connection is reported as "3G"
        // whatever its real generation, and whatever is neither becomes "LAN".
        data.Set(QStringLiteral("ConnectionType"), profile->IsWlanConnectionProfile   ? QStringLiteral("WIFI")
                                                   : profile->IsWwanConnectionProfile ? QStringLiteral("3G")
                                                                                      : QStringLiteral("LAN"));
    }
    platform.Data = data;
    return platform;
}

void AnalyticsServices::LogLoginEvent(std::shared_ptr<OnlineUser> onlineUser, bool isSSO,
                                      std::optional<SchoolLoginUri> schoolLogin) const
{
    AnalyticsWork::Queue(_internalApis, _accountId, LOGIN_EVENT, std::move(onlineUser),
                         [isSSO, schoolLogin = std::move(schoolLogin)](JsonBag data) {
                             data.Set(QStringLiteral("sso"), isSSO);
                             // An ordinary login sends "sso" as false and neither of the keys
                             // below.
                             if (isSSO) {
                                 // Single sign-on without a school login sends an empty provider,
                                 // while a school login whose code is null sends JSON null.
                                 data.Set(QStringLiteral("provider"),
                                          schoolLogin ? Text(schoolLogin->IdpCode) : QJsonValue(QStringLiteral("")));
                                 data.Set(QStringLiteral("SchoolLoginUri"), JsonMapper::ToJson(schoolLogin));
                             }
                             return data;
                         });
}

void AnalyticsServices::LogLoginFailedEvent(QString username) const
{
    // No user is passed, so the user and school parts carry their no-user values; the name that
    // was tried appears in the data alone.
    AnalyticsWork::Queue(_internalApis, _accountId, LOGIN_FAIL_EVENT, nullptr,
                         [username = std::move(username)](JsonBag data) {
                             data.Set(QStringLiteral("username"), Text(username));
                             return data;
                         });
}

void AnalyticsServices::LogSSORedirectEvent(QString SSOUrl, QString username) const
{
    Q_UNUSED(SSOUrl);
    AnalyticsWork::Queue(_internalApis, _accountId, LOGIN_SSO_REDIRECT_EVENT, nullptr,
                         [username = std::move(username)](JsonBag data) {
                             data.Set(QStringLiteral("username"), Text(username));
                             return data;
                         });
}

void AnalyticsServices::LogVideoWatchedEvent(std::shared_ptr<OnlineUser> onlineUser, std::shared_ptr<Video> video,
                                             std::shared_ptr<Library> library) const
{
    AnalyticsWork::Queue(_internalApis, _accountId, VIDEO_WATCHED_EVENT, std::move(onlineUser),
                         [video = std::move(video), library = std::move(library)](JsonBag data) {
                             // The check runs inside the queued work, so the exception reaches Run
                             // and never the caller of this method.
                             if (!video)
                                 throw NullReferenceException();
                             return WithLibrary(std::move(data),
                                                VideoBag(video->CategoryName(), Text(video->Rating()),
                                                         video->Producer(), video->Title(), video->TrackingCode(),
                                                         QJsonValue(video->Year()), video->LibraryId(), video->Id()),
                                                library);
                         });
}

void AnalyticsServices::LogVideoWatchedEvent(std::shared_ptr<OnlineUser> onlineUser,
                                             std::shared_ptr<LocalVideo> video,
                                             std::shared_ptr<Library> library) const
{
    AnalyticsWork::Queue(_internalApis, _accountId, VIDEO_WATCHED_EVENT, std::move(onlineUser),
                         [video = std::move(video), library = std::move(library)](JsonBag data) {
                             // The mark sits beside "Video" in the outer bag. It tells local
                             // playback from the other overload, which reports under the same
                             // event name.
                             data.Set(QStringLiteral("LocalStorage"), true);
                             return WebPlayerVideoData(std::move(data), video.get(), library);
                         });
}

void AnalyticsServices::LogVideoDownloadEvent(std::shared_ptr<OnlineUser> onlineUser,
                                              std::shared_ptr<WebPlayerVideo> video,
                                              std::shared_ptr<Library> library) const
{
    AnalyticsWork::Queue(_internalApis, _accountId, VIDEO_DOWNLOAD_EVENT, std::move(onlineUser),
                         [video = std::move(video), library = std::move(library)](JsonBag data) {
                             return WebPlayerVideoData(std::move(data), video.get(), library);
                         });
}

void AnalyticsServices::LogVideoRecordedEvent(std::shared_ptr<OnlineUser> onlineUser, QJsonValue data) const
{
    // The filler ignores the empty bag it is handed and returns the caller's value in its place,
    // so no keys are added to it.
    AnalyticsWork::Queue(_internalApis, _accountId, VIDEO_RECORD_EVENT, std::move(onlineUser),
                         [data = std::move(data)](JsonBag) { return JsonBag::Value(data); });
}

void AnalyticsServices::LogVideoUploadedEvent(std::shared_ptr<OnlineUser> onlineUser, QJsonValue data) const
{
    AnalyticsWork::Queue(_internalApis, _accountId, VIDEO_UPLOAD_EVENT, std::move(onlineUser),
                         [data = std::move(data)](JsonBag) { return JsonBag::Value(data); });
}
