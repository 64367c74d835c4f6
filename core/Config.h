#pragma once
// The service addresses by region, and the tables that go with the region.
//
// Each replaceable entry has a default and a current value. The defaults are compiled
// placeholders under a reserved domain, replaced once at first use by the deployment file
// named in PEMBERLUX_CONFIG; the current values start as the defaults and can be replaced
// at run time (in memory only). Setting an entry to none (a null map or a null text)
// restores its default.
#include <QJsonObject>
#include <QLatin1String>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class Config
{
public:
    // Region code to value. Regional getters hand out the live map, not a copy.
    using RegionMap = QMap<QString, QString>;
    using RegionMapPtr = std::shared_ptr<RegionMap>;

    static constexpr QLatin1String REGION_ABBR_AU{"AU"};
    static constexpr QLatin1String REGION_ABBR_NZ{"NZ"};
    // The United Kingdom's region code is "GB", not "UK".
    static constexpr QLatin1String REGION_ABBR_UK{"GB"};
    static constexpr QLatin1String REGION_ABBR_ZA{"ZA"};
    static constexpr int MAX_NOTIFICATIONS = 8;

    // The four region codes in their table order.
    static const QStringList& RegionCodes();

    // The sign-up offer page of each region.
    static RegionMap FreeTrialUrls();
    // Lower-case country codes whose users default to the "GB" region.
    static const QSet<QString>& EMEA_COUNTRY_CODES();

    static RegionMapPtr OnlineUrls();
    static void SetOnlineUrls(RegionMapPtr value);
    static RegionMapPtr OnlineApiUrls();
    static void SetOnlineApiUrls(RegionMapPtr value);
    static RegionMapPtr UploadApiUrls();
    static void SetUploadApiUrls(RegionMapPtr value);
    // One address shared by the four regions.
    static RegionMapPtr InternalApiUrls();
    static void SetInternalApiUrls(RegionMapPtr value);
    // Analytics account identifiers (upper-case GUID texts), not addresses.
    static RegionMapPtr AnalyticAccount();
    static void SetAnalyticAccount(RegionMapPtr value);

    static QString WebPlayerApiUrl();
    static void SetWebPlayerApiUrl(const QString& value);
    static QString SubtitlesApiUrl();
    static void SetSubtitlesApiUrl(const QString& value);
    static QString NotificationUrl();
    static void SetNotificationUrl(const QString& value);
    static QString LocalCacheApiUrl();
    static void SetLocalCacheApiUrl(const QString& value);
    static QString MasterApiUrl();
    static void SetMasterApiUrl(const QString& value);

    // The port of the videos' alternative servers: 9053 unless the deployment names
    // another ("AlternativeServerPort"), as a test or demo peer on a free port does.
    // Setting 0 restores the default.
    static constexpr quint16 ALTERNATIVE_SERVER_PORT = 9053;
    static quint16 AlternativeServerPort();
    static void SetAlternativeServerPort(quint16 value);

    // Set by the settings page when it applies a custom configuration; nothing here reads it.
    static bool CONFIG_CHANGED();
    static void SetCONFIG_CHANGED(bool value);

    // A further named address of the deployment ("Endpoints" in the file); a null text
    // when the deployment names none.
    static QString Endpoint(const QString& name);

    // The fixed keys that the service's operator issues to the client classes, by their
    // names under "Keys" in the file. The defaults live with the clients; the file may
    // replace them. Every text here that names a key names its entry, never the key.
    static constexpr const char* UPLOAD_KEY = "UploadKey";
    static constexpr const char* WEB_PLAYER_KEY = "WebPlayerKey";
    static constexpr const char* CATALOGUE_KEY = "CatalogueKey";
    static constexpr const char* WORKSPACE_KEY = "WorkspaceKey";
    static const QStringList& ClientKeyNames();
    // The deployment's value of a fixed key; a null text when the deployment sets none.
    static QString ClientKey(const QString& name);
    // Counts the deployments applied, the compiled one included: a key that a client was
    // given at run time gives way to the next deployment, as the other entries do.
    static quint64 DeploymentGeneration();

    // The entry of a regional map for a region. A map without that region throws
    // ArgumentException: readers only pass the stored region, one of the four.
    static QString ForRegion(const RegionMapPtr& map, const QString& region);

    // Replaces the defaults with a deployment's values (on top of the compiled ones) and
    // resets every current value to the new defaults. A text that does not parse, or a
    // value of the wrong kind, is reported with the file and key, and nothing changes;
    // the result is then false. Relative certificate paths are taken from the file's folder.
    static bool LoadDeployment(const QString& path);
    static bool LoadDeployment(const QJsonObject& deployment,
                               const QString& origin = QStringLiteral("(inline)"),
                               const QString& baseFolder = {});

    static constexpr const char* DEPLOYMENT_VARIABLE = "PEMBERLUX_CONFIG";
};
