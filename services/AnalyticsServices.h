#pragma once
// Usage events for the service's analytics, posted to the region's internal API under the
// region's analytics account. Every reporting operation returns at once; the event is built
// and sent later, off the caller's path, and whatever goes wrong with it drops that event
// without a word to the caller, the user or the log.
#include "records/AnalyticsRecords.h"
#include "records/Library.h"
#include "records/LocalVideo.h"
#include "records/OnlineUser.h"
#include "records/SchoolLoginUri.h"
#include "records/Video.h"
#include "records/WebPlayerVideo.h"
#include "rest/InternalApis.h"

#include <QJsonValue>
#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class Settings;

class AnalyticsServices
{
public:
    static constexpr QLatin1String LOGIN_EVENT{"login"};
    static constexpr QLatin1String LOGIN_FAIL_EVENT{"login:fail"};
    static constexpr QLatin1String LOGIN_SSO_REDIRECT_EVENT{"login:ssoRedirect"};
    static constexpr QLatin1String VIDEO_WATCHED_EVENT{"videoWatched"};
    static constexpr QLatin1String VIDEO_DOWNLOAD_EVENT{"videoDownload"};
    static constexpr QLatin1String VIDEO_RECORD_EVENT{"videoRecord"};
    static constexpr QLatin1String VIDEO_UPLOAD_EVENT{"videoUpload"};

    // The service reads these as they stand.
    static constexpr QLatin1String PRODUCT_NAME{"Pemberlux Windows 10 App"};
    static constexpr QLatin1String OS_NAME{"Windows"};
    static constexpr QLatin1String OS_VERSION{"10"};
    static constexpr QLatin1String NOT_AVAILABLE{"N/A"};

    // Fails when the settings' region has no internal API address or no analytics account.
    explicit AnalyticsServices(Settings& settings);

    const QString& AccountId() const { return _accountId; }
    const QUrl& Endpoint() const { return _internalApis.Endpoint(); }

    // A user may be null: the event is then built as for no user. The video and library are
    // required (an event without them is dropped).
    void LogLoginEvent(std::shared_ptr<OnlineUser> onlineUser, bool isSSO,
                       std::optional<SchoolLoginUri> schoolLogin) const;
    void LogLoginFailedEvent(QString username) const;
    // The address is accepted and not sent.
    void LogSSORedirectEvent(QString SSOUrl, QString username) const;
    void LogVideoWatchedEvent(std::shared_ptr<OnlineUser> onlineUser, std::shared_ptr<Video> video,
                              std::shared_ptr<Library> library) const;
    void LogVideoWatchedEvent(std::shared_ptr<OnlineUser> onlineUser, std::shared_ptr<LocalVideo> video,
                              std::shared_ptr<Library> library) const;
    void LogVideoDownloadEvent(std::shared_ptr<OnlineUser> onlineUser, std::shared_ptr<WebPlayerVideo> video,
                               std::shared_ptr<Library> library) const;
    // The event's data is the caller's object as it stands.
    void LogVideoRecordedEvent(std::shared_ptr<OnlineUser> onlineUser, QJsonValue data) const;
    void LogVideoUploadedEvent(std::shared_ptr<OnlineUser> onlineUser, QJsonValue data) const;

private:
    // The parts of an event that come from the machine, gathered off the UI thread.
    struct MachineParts
    {
        PemberluxEvent::ProductInfo product;
        QDateTime timestamp;
        PemberluxEvent::PlatformInfo platform;
        QStringList addresses;
    };
    friend class AnalyticsWork;

    static MachineParts GatherMachineParts();
    static PemberluxEvent CreatePemberluxEventWithInfo(const std::shared_ptr<OnlineUser>& onlineUser,
                                                       const MachineParts& machine);
    static PemberluxEvent::UserInfo GetLogUser(const std::shared_ptr<OnlineUser>& onlineUser,
                                               const QStringList& addresses);
    static QStringList GetIpAddresses();
    static PemberluxEvent::SchoolInfo GetSchoolInfo(const std::shared_ptr<OnlineUser>& onlineUser);
    static PemberluxEvent::ProductInfo GetProductInfo();
    static PemberluxEvent::PlatformInfo GetPlatformInfo();

    InternalApis _internalApis;
    QString _accountId;
};
