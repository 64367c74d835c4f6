/*
 * Keeps the service addresses, account identifiers, port, client keys and extra CA certificates in
 * one process-wide State, built at first use. A deployment is parsed in full into a separate
 * Entries value, on top of the compiled defaults, and only then installed by Apply, so an error on
 * the way leaves the earlier configuration in force. The accessors reach the state through S() and
 * hold its mutex while they read or replace a field; the changed flag and the generation count are
 * atomics and need no lock. The mutex covers the pointer to a regional map, not the contents of
 * the map handed out.
 */
#include "core/Config.h"

#include "platform/system/Errors.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMutex>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

namespace {

// Placeholders under the reserved ".invalid" domain: nothing is reached until a deployment
// names the real hosts.
constexpr const char* LocalCacheApiUrlDefault = "https://cachedirectory.pemberlux.invalid";
constexpr const char* MasterApiUrlDefault = "https://master.pemberlux.invalid";
constexpr const char* FREE_TRIAL_PATH = "/offers/universal-app-trial";

enum class ValueKind
{
    Address,
    Guid
};

// One complete set of defaults, started by Compiled and overlaid by ParseDeployment. It is filled
// away from the live state, so readers do not see a half-read deployment.
struct Entries
{
    Config::RegionMap FreeTrialUrls;
    Config::RegionMap OnlineUrls_Default;
    Config::RegionMap OnlineApiUrls_Default;
    Config::RegionMap UploadApiUrls_Default;
    Config::RegionMap InternalApiUrls_Default;
    Config::RegionMap AnalyticAccount_Default;
    QString WebPlayerApiUrl_Default;
    QString SubtitlesApiUrl_Default;
    QString NotificationUrl_Default;
    QString LocalCacheApiUrl_Default;
    QString MasterApiUrl_Default;
    quint16 AlternativeServerPort_Default = Config::ALTERNATIVE_SERVER_PORT;
    QMap<QString, QString> Endpoints;
    QMap<QString, QString> Keys;
    // Kept after Apply so that the next deployment knows which certificates to take out of Qt's
    // list.
    QList<QSslCertificate> CaCertificates;
};

// Ties a deployment key to the Entries member it fills and to the parser for its values. The
// member pointer lets one loop in ParseDeployment serve every regional table, so a further table
// needs a row below to be read from a deployment.
struct RegionalEntry
{
    const char* name;
    Config::RegionMap Entries::*defaults;
    ValueKind kind;
};

// In the order the tables are first filled.
const RegionalEntry REGIONAL_ENTRIES[] = {
    {"FreeTrialUrls", &Entries::FreeTrialUrls, ValueKind::Address},
    {"OnlineUrls", &Entries::OnlineUrls_Default, ValueKind::Address},
    {"OnlineApiUrls", &Entries::OnlineApiUrls_Default, ValueKind::Address},
    {"UploadApiUrls", &Entries::UploadApiUrls_Default, ValueKind::Address},
    {"InternalApiUrls", &Entries::InternalApiUrls_Default, ValueKind::Address},
    {"AnalyticAccount", &Entries::AnalyticAccount_Default, ValueKind::Guid},
};

struct SingleEntry
{
    const char* name;
    QString Entries::*defaults;
};

// These values are parsed as addresses without a query or fragment, so the rows carry no kind.
const SingleEntry SINGLE_ENTRIES[] = {
    {"WebPlayerApiUrl", &Entries::WebPlayerApiUrl_Default},
    {"SubtitlesApiUrl", &Entries::SubtitlesApiUrl_Default},
    {"NotificationUrl", &Entries::NotificationUrl_Default},
    {"LocalCacheApiUrl", &Entries::LocalCacheApiUrl_Default},
    {"MasterApiUrl", &Entries::MasterApiUrl_Default},
};

// Puts the lower-case region code in place of %1 while the key keeps its upper case: the pattern
// "api.%1" gives "api.gb" under "GB".
Config::RegionMap PerRegion(const char* pattern)
{
    Config::RegionMap map;
    for (const QString& region : Config::RegionCodes())
        map.insert(region, QString::fromLatin1(pattern).arg(region.toLower()));
    return map;
}

// Writes the value once per region instead of marking it as shared, so a deployment object can
// still replace a single region afterwards.
Config::RegionMap SameForAll(const QString& value)
{
    Config::RegionMap map;
    for (const QString& region : Config::RegionCodes())
        map.insert(region, value);
    return map;
}

Entries Compiled()
{
    Entries e;
    e.FreeTrialUrls = PerRegion("https://www.%1.pemberlux.invalid");
    for (auto& url : e.FreeTrialUrls)
        url += QLatin1String(FREE_TRIAL_PATH);
    e.OnlineUrls_Default = PerRegion("https://online.%1.pemberlux.invalid");
    e.OnlineApiUrls_Default = PerRegion("https://api.%1.pemberlux.invalid");
    e.WebPlayerApiUrl_Default = QStringLiteral("https://player.pemberlux.invalid");
    e.SubtitlesApiUrl_Default = QStringLiteral("http://subtitles.pemberlux.invalid");
    e.UploadApiUrls_Default = PerRegion("https://upload.%1.pemberlux.invalid");
    e.InternalApiUrls_Default = SameForAll(QStringLiteral("https://internal.pemberlux.invalid"));
    // The keys are written out here, unlike in the tables built from RegionCodes, and must match
    // those codes: ForRegion throws for a region that a map lacks.
    e.AnalyticAccount_Default = {
        {QStringLiteral("AU"), QStringLiteral("E2B7C4D9-1F6A-4C3E-9B8D-5A2F7E1C6B43")},
        {QStringLiteral("NZ"), QStringLiteral("7C3F9A1E-4D2B-4E8A-B6C1-3F9E2D7A5C18")},
        {QStringLiteral("GB"), QStringLiteral("A9D4E6B2-8C1F-4A7D-9E3B-6C2A4F8D1E57")},
        {QStringLiteral("ZA"), QStringLiteral("4F8B2E6D-3A9C-4B1E-8D7F-1E5C9A3B6D24")},
    };
    e.NotificationUrl_Default = QStringLiteral("https://notifications.pemberlux.invalid");
    e.LocalCacheApiUrl_Default = QString::fromLatin1(LocalCacheApiUrlDefault);
    e.MasterApiUrl_Default = QString::fromLatin1(MasterApiUrlDefault);
    return e;
}

// Carries the reason for refusing a deployment from the parsers up to State::Load, which logs it
// and returns false. It has no base class, so a handler for std::exception would not catch it.
class DeploymentError
{
public:
    explicit DeploymentError(QString message) : Message(std::move(message)) {}
    QString Message;
};

// Returns the trimmed text as written, not QUrl's rendering of it, with the trailing slashes
// removed: "/api//" at the end becomes "/api". The pathAllowed argument decides only whether a
// query or a fragment may follow; a plain path passes either way. The text cannot be chopped down
// to nothing, because a host was found in it.
QString ParseAddress(const QString& key, const QJsonValue& value, bool pathAllowed)
{
    if (!value.isString())
        throw DeploymentError(QStringLiteral("\"%1\" must be a text").arg(key));
    QString text = value.toString().trimmed();
    // Strict mode makes malformed text invalid instead of letting QUrl correct it.
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty() || (!pathAllowed && (url.hasQuery() || url.hasFragment()))) {
        throw DeploymentError(QStringLiteral("\"%1\" is not an http or https address: %2").arg(key, text));
    }
    // The readers append their paths after a slash of their own.
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

// A key travels as a header value: visible ASCII without spaces. The message names the
// entry only.
QString ParseClientKey(const QString& key, const QJsonValue& value)
{
    if (!value.isString())
        throw DeploymentError(QStringLiteral("\"%1\" must be a text").arg(key));
    const QString text = value.toString().trimmed();
    // Both bounds are exclusive: the space (0x20) and the delete character (0x7f) fail, while "!"
    // (0x21) to "~" (0x7e) pass. For an empty text all_of is true, so emptiness needs its own test
    // below.
    const bool visible = std::all_of(text.cbegin(), text.cend(),
                                     [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
    if (text.isEmpty() || !visible)
        throw DeploymentError(
            QStringLiteral("\"%1\" must be a non-empty text of visible ASCII characters without spaces")
                .arg(key));
    return text;
}

// Takes a GUID with or without braces, in either case, and returns it in upper case without
// braces, the form of the compiled identifiers. QUuid::fromString reports text it cannot read by
// returning a null value, which becomes the error here.
QString ParseGuid(const QString& key, const QJsonValue& value)
{
    if (!value.isString())
        throw DeploymentError(QStringLiteral("\"%1\" must be a text").arg(key));
    const QUuid uuid = QUuid::fromString(value.toString().trimmed());
    if (uuid.isNull())
        throw DeploymentError(QStringLiteral("\"%1\" is not a GUID: %2").arg(key, value.toString()));
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

QString ParseValue(ValueKind kind, const QString& key, const QJsonValue& value, bool pathAllowed)
{
    return kind == ValueKind::Guid ? ParseGuid(key, value) : ParseAddress(key, value, pathAllowed);
}

// A text is the value of all four regions; an object names regions, the others keep
// their value.
void ParseRegional(const RegionalEntry& entry, const QJsonValue& value, Config::RegionMap& target)
{
    const QString key = QLatin1String(entry.name);
    // Only the offer pages may carry a query or fragment; the flag has no effect on GUID values.
    const bool pathAllowed = entry.defaults == &Entries::FreeTrialUrls;
    if (value.isString()) {
        target = SameForAll(ParseValue(entry.kind, key, value, pathAllowed));
        return;
    }
    if (!value.isObject())
        throw DeploymentError(QStringLiteral("\"%1\" must be a text or an object keyed by region").arg(key));
    const QJsonObject perRegion = value.toObject();
    for (auto it = perRegion.begin(); it != perRegion.end(); ++it) {
        // The comparison is case-sensitive: "GB" is accepted, "gb" and "UK" are refused.
        if (!Config::RegionCodes().contains(it.key()))
            throw DeploymentError(QStringLiteral("\"%1\" names an unknown region \"%2\"").arg(key, it.key()));
        // The region is added to the key for the error text, so a bad value is reported as
        // "OnlineUrls.GB", for example.
        target.insert(it.key(),
                      ParseValue(entry.kind, key + QLatin1Char('.') + it.key(), it.value(), pathAllowed));
    }
}

// Starts from the compiled values, not from the deployment in force, so nothing set by an earlier
// deployment carries over. A key that is absent keeps its compiled value, whereas a JSON null
// counts as present and is refused as the wrong kind. Top-level keys that are not looked up here
// are ignored. The first bad value throws, and the partly filled Entries is dropped.
Entries ParseDeployment(const QJsonObject& deployment, const QString& baseFolder)
{
    Entries e = Compiled();
    for (const auto& entry : REGIONAL_ENTRIES) {
        const QJsonValue value = deployment.value(QLatin1String(entry.name));
        if (!value.isUndefined())
            ParseRegional(entry, value, e.*entry.defaults);
    }
    for (const auto& entry : SINGLE_ENTRIES) {
        const QJsonValue value = deployment.value(QLatin1String(entry.name));
        if (!value.isUndefined())
            e.*entry.defaults = ParseAddress(QLatin1String(entry.name), value, false);
    }
    // The names are free and the values are only trimmed, not passed through ParseAddress, so a
    // trailing slash stays.
    if (const QJsonValue endpoints = deployment.value(QLatin1String("Endpoints")); !endpoints.isUndefined()) {
        if (!endpoints.isObject())
            throw DeploymentError(QStringLiteral("\"Endpoints\" must be an object of names and addresses"));
        const QJsonObject named = endpoints.toObject();
        for (auto it = named.begin(); it != named.end(); ++it) {
            if (!it.value().isString() || it.value().toString().trimmed().isEmpty())
                throw DeploymentError(
                    QStringLiteral("\"Endpoints.%1\" must be a non-empty text").arg(it.key()));
            e.Endpoints.insert(it.key(), it.value().toString().trimmed());
        }
    }
    if (const QJsonValue port = deployment.value(QLatin1String("AlternativeServerPort"));
        !port.isUndefined()) {
        // JSON numbers arrive as doubles. 8080 passes, 8080.5 fails the floor test, 65536 fails
        // the range, and the text "8080" fails isDouble. The range has to be checked before the
        // cast, since converting a double that does not fit is undefined.
        const double number = port.toDouble(-1);
        if (!port.isDouble() || number < 1 || number > 65535 || number != std::floor(number))
            throw DeploymentError(
                QStringLiteral("\"AlternativeServerPort\" must be a port number from 1 to 65535"));
        e.AlternativeServerPort_Default = static_cast<quint16>(number);
    }
    if (const QJsonValue keys = deployment.value(QLatin1String("Keys")); !keys.isUndefined()) {
        if (!keys.isObject())
            throw DeploymentError(QStringLiteral("\"Keys\" must be an object of key names and keys"));
        const QJsonObject named = keys.toObject();
        for (auto it = named.begin(); it != named.end(); ++it) {
            // A misspelt name refuses the whole deployment instead of silently leaving the client
            // on its own default.
            if (!Config::ClientKeyNames().contains(it.key()))
                throw DeploymentError(
                    QStringLiteral("\"Keys\" names an unknown key \"%1\"; the known ones are %2")
                        .arg(it.key(), Config::ClientKeyNames().join(QStringLiteral(", "))));
            e.Keys.insert(it.key(), ParseClientKey(QStringLiteral("Keys.") + it.key(), it.value()));
        }
    }
    if (const QJsonValue ca = deployment.value(QLatin1String("CaCertificates")); !ca.isUndefined()) {
        if (!ca.isString() || ca.toString().isEmpty())
            throw DeploymentError(QStringLiteral("\"CaCertificates\" must be the path of a PEM file"));
        QString path = ca.toString();
        // With the base folder "/etc/app", "ca.pem" becomes "/etc/app/ca.pem". Without a base
        // folder, as in an inline deployment by default, the path is taken from the working
        // directory.
        if (QFileInfo(path).isRelative() && !baseFolder.isEmpty())
            path = QDir(baseFolder).filePath(path);
        if (!QFileInfo(path).isFile())
            throw DeploymentError(QStringLiteral("\"CaCertificates\" names a missing file: %1").arg(path));
        // FixedString takes the path literally, so a "*" or "[" in a folder name is not read as a
        // pattern.
        e.CaCertificates =
            QSslCertificate::fromPath(path, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
        if (e.CaCertificates.isEmpty())
            throw DeploymentError(
                QStringLiteral("\"CaCertificates\" holds no PEM certificate: %1").arg(path));
    }
    return e;
}

// The live configuration: the defaults of the deployment in force, and the current values that the
// setters may replace. Entries without a current value here, such as the offer pages, endpoints
// and client keys, are read straight from the defaults and change only with a deployment.
struct State
{
    State();
    void Apply(Entries entries);
    bool Load(const QJsonObject& deployment, const QString& origin, const QString& baseFolder);
    bool LoadFile(const QString& path);

    QMutex mutex;
    Entries defaults;
    Config::RegionMapPtr _OnlineUrls;
    Config::RegionMapPtr _OnlineApiUrls;
    Config::RegionMapPtr _UploadApiUrls;
    Config::RegionMapPtr _InternalApiUrls;
    Config::RegionMapPtr _AnalyticAccount;
    QString _WebPlayerApiUrl;
    QString _SubtitlesApiUrl;
    QString _NotificationUrl;
    QString _localCacheApiUrl;
    QString _masterApiUrl;
    quint16 _alternativeServerPort = Config::ALTERNATIVE_SERVER_PORT;
    // Apply does not touch this flag, so it outlives a change of deployment.
    std::atomic<bool> _CONFIG_CHANGED{false};
    // The compiled values make it 1, and a deployment file accepted at first use makes it 2. A
    // refused deployment does not change it.
    std::atomic<quint64> generation{0};
};

// The compiled values go in first, so the state is complete even when the file is missing or
// refused. Nothing called from here may use S(), whose static is still being initialised; that is
// why LoadFile is called directly and not through Config::LoadDeployment.
State::State()
{
    Apply(Compiled());
    const QString path = qEnvironmentVariable(Config::DEPLOYMENT_VARIABLE);
    if (!path.isEmpty())
        LoadFile(path);
}

// Certificates of an earlier deployment are taken out before the new ones go in.
void ReplaceCaCertificates(const QList<QSslCertificate>& previous, const QList<QSslCertificate>& next)
{
    // Leaves Qt's default configuration alone, and with it the on-demand loading, as long as no
    // deployment has brought certificates.
    if (previous.isEmpty() && next.isEmpty())
        return;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // An explicit list turns off Qt's on-demand loading of the system's authorities, so the
    // list starts from them.
    QList<QSslCertificate> certificates = configuration.caCertificates();
    if (certificates.isEmpty())
        certificates = QSslConfiguration::systemCaCertificates();
    for (const auto& certificate : previous)
        certificates.removeAll(certificate);
    for (const auto& certificate : next) {
        if (!certificates.contains(certificate))
            certificates.append(certificate);
    }
    configuration.setCaCertificates(certificates);
    // Sockets that already exist keep their configuration; the new list counts for later ones.
    QSslConfiguration::setDefaultConfiguration(configuration);
}

// Needs the mutex held by the caller, and must not take it itself because QMutex is not recursive;
// the constructor can do without, as nobody else has the state yet. The certificates come first,
// because the previous list is lost once the defaults are overwritten. Each regional table gets a
// new map: holders of an older pointer keep the old contents, and edits to a current map do not
// reach the defaults. Values put in by the setters are discarded.
void State::Apply(Entries entries)
{
    ReplaceCaCertificates(defaults.CaCertificates, entries.CaCertificates);
    defaults = std::move(entries);
    _OnlineUrls = std::make_shared<Config::RegionMap>(defaults.OnlineUrls_Default);
    _OnlineApiUrls = std::make_shared<Config::RegionMap>(defaults.OnlineApiUrls_Default);
    _WebPlayerApiUrl = defaults.WebPlayerApiUrl_Default;
    _SubtitlesApiUrl = defaults.SubtitlesApiUrl_Default;
    _UploadApiUrls = std::make_shared<Config::RegionMap>(defaults.UploadApiUrls_Default);
    _InternalApiUrls = std::make_shared<Config::RegionMap>(defaults.InternalApiUrls_Default);
    _AnalyticAccount = std::make_shared<Config::RegionMap>(defaults.AnalyticAccount_Default);
    _NotificationUrl = defaults.NotificationUrl_Default;
    _localCacheApiUrl = defaults.LocalCacheApiUrl_Default;
    _masterApiUrl = defaults.MasterApiUrl_Default;
    _alternativeServerPort = defaults.AlternativeServerPort_Default;
    ++generation;
}

// Parses before taking the lock, so readers are not held up while a certificate file is read, and
// the lock covers only the switch to the new values.
bool State::Load(const QJsonObject& deployment, const QString& origin, const QString& baseFolder)
{
    try {
        Entries entries = ParseDeployment(deployment, baseFolder);
        QMutexLocker lock(&mutex);
        Apply(std::move(entries));
        return true;
    } catch (const DeploymentError& error) {
        qWarning("Deployment configuration %s: %s; the configuration is left as it was", qPrintable(origin),
                 qPrintable(error.Message));
        return false;
    }
}

bool State::LoadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Deployment configuration %s cannot be read: %s; the configuration is left as it was",
                 qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Both tests are needed: a JSON array parses without an error but holds no object.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning("Deployment configuration %s is not a JSON object (%s at offset %d); the configuration is "
                 "left as it was",
                 qPrintable(path), qPrintable(parseError.errorString()), parseError.offset);
        return false;
    }
    return Load(document.object(), path, QFileInfo(path).absolutePath());
}

// The local static is built once, by the first caller, while other threads wait. The environment
// variable is therefore read a single time, and changing it later has no effect.
State& S()
{
    static State state;
    return state;
}

// Copies the pointer under the lock but not the map, so a caller that edits the result changes
// what later readers get, until the entry is set again or a deployment is applied.
Config::RegionMapPtr Get(Config::RegionMapPtr State::*field)
{
    State& s = S();
    QMutexLocker lock(&s.mutex);
    return s.*field;
}

// A null value installs a fresh copy of the default, so later edits to the current map leave the
// default intact. The default is that of the deployment in force, which may differ from the
// compiled one.
void Set(Config::RegionMapPtr State::*field, Config::RegionMap Entries::*defaults, Config::RegionMapPtr value)
{
    State& s = S();
    QMutexLocker lock(&s.mutex);
    s.*field = value ? std::move(value) : std::make_shared<Config::RegionMap>(s.defaults.*defaults);
}

QString Get(QString State::*field)
{
    State& s = S();
    QMutexLocker lock(&s.mutex);
    return s.*field;
}

// Only a null text restores the default; a text that is empty but not null is stored as given.
void Set(QString State::*field, QString Entries::*defaults, const QString& value)
{
    State& s = S();
    QMutexLocker lock(&s.mutex);
    s.*field = value.isNull() ? s.defaults.*defaults : value;
}

} // namespace

// These codes are both the keys of the generated tables and the region names a deployment may use.
// A further code also needs its own entry in the AnalyticAccount table of Compiled.
const QStringList& Config::RegionCodes()
{
    static const QStringList codes{REGION_ABBR_AU, REGION_ABBR_NZ, REGION_ABBR_UK, REGION_ABBR_ZA};
    return codes;
}

// Hands out a copy, unlike the pointer getters below, so a caller's edits stay its own.
Config::RegionMap Config::FreeTrialUrls()
{
    State& s = S();
    QMutexLocker lock(&s.mutex);
    return s.defaults.FreeTrialUrls;
}

// Built once by the lambda at first use. Lookups are case-sensitive: "fr" is found, "FR" is not.
const QSet<QString>& Config::EMEA_COUNTRY_CODES()
{
    static const QSet<QString> codes = [] {
        const char* const members[] = {
            "al", "dz", "ad", "ao", "at", "bh", "by", "be", "bj", "ba", "bw", "bg", "bf", "bi", "cm", "cv",
            "cf", "td", "km", "hr", "cy", "cz", "cd", "dk", "dj", "eg", "gq", "er", "ee", "et", "fo", "fi",
            "fr", "ga", "gm", "ge", "de", "gh", "gi", "gr", "gg", "gn", "gw", "hu", "is", "ir", "ie", "im",
            "il", "it", "ci", "je", "jo", "ke", "kw", "lv", "lb", "ls", "li", "lt", "lu", "mk", "mg", "mw",
            "ml", "mt", "mr", "mu", "md", "mc", "me", "ma", "mz", "na", "nl", "ne", "ng", "no", "om", "ps",
            "pl", "pt", "qa", "ro", "rw", "sm", "st", "sa", "sn", "rs", "sk", "si", "so", "za", "es", "sd",
            "sz", "se", "ch", "sy", "tz", "tg", "tn", "tr", "ug", "ua", "ae", "va", "eh", "ye", "zm", "zw",
        };
        QSet<QString> set;
        for (const char* code : members)
            set.insert(QString::fromLatin1(code));
        return set;
    }();
    return codes;
}

Config::RegionMapPtr Config::OnlineUrls()
{
    return Get(&State::_OnlineUrls);
}

// The two member pointers must belong to the same entry. A mismatched pair would still compile,
// and a null value would then restore another table's addresses.
void Config::SetOnlineUrls(RegionMapPtr value)
{
    Set(&State::_OnlineUrls, &Entries::OnlineUrls_Default, std::move(value));
}

Config::RegionMapPtr Config::OnlineApiUrls()
{
    return Get(&State::_OnlineApiUrls);
}

void Config::SetOnlineApiUrls(RegionMapPtr value)
{
    Set(&State::_OnlineApiUrls, &Entries::OnlineApiUrls_Default, std::move(value));
}

Config::RegionMapPtr Config::UploadApiUrls()
{
    return Get(&State::_UploadApiUrls);
}

void Config::SetUploadApiUrls(RegionMapPtr value)
{
    Set(&State::_UploadApiUrls, &Entries::UploadApiUrls_Default, std::move(value));
}

Config::RegionMapPtr Config::InternalApiUrls()
{
    return Get(&State::_InternalApiUrls);
}

void Config::SetInternalApiUrls(RegionMapPtr value)
{
    Set(&State::_InternalApiUrls, &Entries::InternalApiUrls_Default, std::move(value));
}

Config::RegionMapPtr Config::AnalyticAccount()
{
    return Get(&State::_AnalyticAccount);
}

// Values set at run time are stored unchecked; only those of a deployment go through ParseGuid.
void Config::SetAnalyticAccount(RegionMapPtr value)
{
    Set(&State::_AnalyticAccount, &Entries::AnalyticAccount_Default, std::move(value));
}

QString Config::WebPlayerApiUrl()
{
    return Get(&State::_WebPlayerApiUrl);
}

// The text is kept as given. Trailing slashes are removed only from deployment values, so the
// caller has to leave them off here.
void Config::SetWebPlayerApiUrl(const QString& value)
{
    Set(&State::_WebPlayerApiUrl, &Entries::WebPlayerApiUrl_Default, value);
}

QString Config::SubtitlesApiUrl()
{
    return Get(&State::_SubtitlesApiUrl);
}

void Config::SetSubtitlesApiUrl(const QString& value)
{
    Set(&State::_SubtitlesApiUrl, &Entries::SubtitlesApiUrl_Default, value);
}

QString Config::NotificationUrl()
{
    return Get(&State::_NotificationUrl);
}

void Config::SetNotificationUrl(const QString& value)
{
    Set(&State::_NotificationUrl, &Entries::NotificationUrl_Default, value);
}

QString Config::LocalCacheApiUrl()
{
    return Get(&State::_localCacheApiUrl);
}

void Config::SetLocalCacheApiUrl(const QString& value)
{
    Set(&State::_localCacheApiUrl, &Entries::LocalCacheApiUrl_Default, value);
}

QString Config::MasterApiUrl()
{
    return Get(&State::_masterApiUrl);
}

void Config::SetMasterApiUrl(const QString& value)
{
    Set(&State::_masterApiUrl, &Entries::MasterApiUrl_Default, value);
}

quint16 Config::AlternativeServerPort()
{
    State& s = S();
    QMutexLocker lock(&s.mutex);
    return s._alternativeServerPort;
}

// Zero stands for none, as a number has no null. After a deployment that names port 9100, setting
// 0 gives 9100 again, not 9053.
void Config::SetAlternativeServerPort(quint16 value)
{
    State& s = S();
    QMutexLocker lock(&s.mutex);
    s._alternativeServerPort = value == 0 ? s.defaults.AlternativeServerPort_Default : value;
}

bool Config::CONFIG_CHANGED()
{
    return S()._CONFIG_CHANGED.load();
}

void Config::SetCONFIG_CHANGED(bool value)
{
    S()._CONFIG_CHANGED.store(value);
}

QString Config::Endpoint(const QString& name)
{
    State& s = S();
    QMutexLocker lock(&s.mutex);
    return s.defaults.Endpoints.value(name);
}

// ParseDeployment accepts only the names in this list, so a new key constant has to be added here
// before a deployment can set it.
const QStringList& Config::ClientKeyNames()
{
    static const QStringList names{QLatin1String(UPLOAD_KEY), QLatin1String(WEB_PLAYER_KEY),
                                   QLatin1String(CATALOGUE_KEY), QLatin1String(WORKSPACE_KEY)};
    return names;
}

// A name outside ClientKeyNames gives a null text as well, not an error.
QString Config::ClientKey(const QString& name)
{
    State& s = S();
    QMutexLocker lock(&s.mutex);
    return s.defaults.Keys.value(name);
}

// Because Load counts up while it holds the mutex, a caller that sees a new number and then asks
// for a key gets the value of that deployment or a later one.
quint64 Config::DeploymentGeneration()
{
    return S().generation.load();
}

// Works on the caller's map without taking the mutex. The lookup is case-sensitive, so "gb" throws
// where "GB" is found.
QString Config::ForRegion(const RegionMapPtr& map, const QString& region)
{
    if (!map)
        throw ArgumentNullException(QStringLiteral("map"));
    const auto it = map->constFind(region);
    if (it == map->constEnd()) {
        throw ArgumentException(
            QStringLiteral("The given key '%1' was not present in the dictionary.").arg(region),
            QStringLiteral("region"));
    }
    return *it;
}

bool Config::LoadDeployment(const QString& path)
{
    return S().LoadFile(path);
}

// The origin serves only to name the source in the warning.
bool Config::LoadDeployment(const QJsonObject& deployment, const QString& origin, const QString& baseFolder)
{
    return S().Load(deployment, origin, baseFolder);
}
