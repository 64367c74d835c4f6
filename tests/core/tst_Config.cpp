/*
 * Checks the static values of Config in three layers: compiled defaults, defaults taken from a
 * JSON deployment, and replacements set at run time. A setter given a null pointer, a null QString
 * or port 0 goes back to the default, while LoadDeployment changes the defaults themselves and
 * drops the replacements. These values are shared by the whole process, so every test starts from
 * an empty deployment loaded by init. The first reading through the environment variable can
 * happen only once, which is why initTestCase covers it. The last tests follow a deployment's
 * certificates into Qt's default TLS configuration and on to real requests.
 */
#include "core/Config.h"
#include "fakeservice/FakeService.h"
#include "platform/system/Errors.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUuid>
#include <qcoro/qcoronetworkreply.h>

namespace {
using Getter = Config::RegionMapPtr (*)();
using Setter = void (*)(Config::RegionMapPtr);
using TextGetter = QString (*)();
using TextSetter = void (*)(const QString&);

// Replaces whatever the file held. The file is closed when the function returns, so the content is
// on disk before Config reads it.
void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The status of a GET, or the network error when there was no answer.
QCoro::Task<QString> Fetch(QString url)
{
    // Each call has its own manager, so no connection is reused and every https request makes a
    // new handshake; deploymentOfTheLocalService depends on that. The manager is declared before
    // the reply so that the reply is destroyed first.
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(url))));
    co_await qCoro(reply.get()).waitForFinished();
    // The attribute is set only when an HTTP answer arrived. A 404 therefore gives "404", although
    // Qt also reports it as a network error, and a failed handshake gives "error" with its number.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    co_return status.isValid() ? QString::number(status.toInt())
                               : QStringLiteral("error %1").arg(reply->error());
}

bool IsPlaceholderAddress(const QString& address, const QString& scheme)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == scheme && url.host().endsWith(QLatin1String(".invalid")) &&
           url.path().isEmpty() && !address.endsWith(QLatin1Char('/'));
}
} // namespace

// Registering the function pointer types lets them be stored as columns of test data and read back
// with QFETCH.
Q_DECLARE_METATYPE(Getter)
Q_DECLARE_METATYPE(Setter)
Q_DECLARE_METATYPE(TextGetter)
Q_DECLARE_METATYPE(TextSetter)

class tst_Config : public QObject
{
    Q_OBJECT

private slots:
    // Runs before anything else touches Config: the deployment file is read at first use.
    void initTestCase()
    {
        // Later tests write their files here too, so without the directory none of them could mean
        // anything.
        QVERIFY(_dir.isValid());
        const QString path = _dir.filePath(QStringLiteral("deployment.json"));
        // Three rules in one file: a single text stands for every region, which the lookup of ZA
        // shows; the slash at the end of an address is dropped; and an unknown key such as
        // SomethingNew does not get the file rejected.
        WriteFile(path,
                  "{\"OnlineApiUrls\": \"http://127.0.0.1:41001/\", "
                  "\"NotificationUrl\": \"http://127.0.0.1:41009\", "
                  "\"Endpoints\": {\"TelemetryUrl\": \"http://127.0.0.1:41010\"}, \"SomethingNew\": 12}");
        // Must be set before the first call to Config below, since that call triggers the reading.
        qputenv(Config::DEPLOYMENT_VARIABLE, path.toUtf8());
        QCOMPARE(Config::OnlineApiUrls()->value(QStringLiteral("ZA")),
                 QStringLiteral("http://127.0.0.1:41001"));
        QCOMPARE(Config::NotificationUrl(), QStringLiteral("http://127.0.0.1:41009"));
        QCOMPARE(Config::Endpoint(QStringLiteral("TelemetryUrl")), QStringLiteral("http://127.0.0.1:41010"));
        // Replacing and restoring goes back to the deployment's value, not the compiled one.
        Config::SetNotificationUrl(QStringLiteral("http://elsewhere.invalid"));
        // A null QString asks for the default; an empty one would be taken as a value.
        Config::SetNotificationUrl(QString());
        QCOMPARE(Config::NotificationUrl(), QStringLiteral("http://127.0.0.1:41009"));
        // The file has been read by now, so the tests that follow do not depend on the variable.
        qunsetenv(Config::DEPLOYMENT_VARIABLE);
    }

    // Qt Test calls this before each test function but not before initTestCase, so it cannot get
    // ahead of the first reading. An empty deployment is valid: it names nothing, so the compiled
    // defaults return and whatever the previous test loaded or replaced is gone.
    void init() { QVERIFY(Config::LoadDeployment(QJsonObject{})); }

    void compiledDefaults()
    {
        // The order of this list is part of the check. The maps below give their keys sorted,
        // which is why GB comes before NZ there.
        QCOMPARE(Config::RegionCodes(), (QStringList{"AU", "NZ", "GB", "ZA"}));
        QCOMPARE(QString(Config::REGION_ABBR_UK), QStringLiteral("GB"));
        QCOMPARE(Config::MAX_NOTIFICATIONS, 8);
        // An endpoint that no deployment names has no compiled default and comes back as a null
        // text.
        QVERIFY(Config::Endpoint(QStringLiteral("TelemetryUrl")).isNull());

        for (const Getter getter : {&Config::OnlineUrls, &Config::OnlineApiUrls, &Config::UploadApiUrls,
                                    &Config::InternalApiUrls}) {
            QCOMPARE(getter()->keys(), (QStringList{"AU", "GB", "NZ", "ZA"}));
            // The pointer returned by getter() is a temporary; the loop relies on Config holding
            // the same map for as long as it runs.
            for (const QString& address : *getter())
                QVERIFY2(IsPlaceholderAddress(address, QStringLiteral("https")), qPrintable(address));
        }
        // The internal address is one and the same for all regions, whereas the online API address
        // differs at least between AU and NZ.
        const QString internal = Config::InternalApiUrls()->value(QStringLiteral("AU"));
        for (const QString& region : Config::RegionCodes())
            QCOMPARE(Config::InternalApiUrls()->value(region), internal);
        QVERIFY(Config::OnlineApiUrls()->value(QStringLiteral("AU")) !=
                Config::OnlineApiUrls()->value(QStringLiteral("NZ")));

        for (const TextGetter getter : {&Config::WebPlayerApiUrl, &Config::NotificationUrl,
                                        &Config::LocalCacheApiUrl, &Config::MasterApiUrl})
            QVERIFY2(IsPlaceholderAddress(getter(), QStringLiteral("https")), qPrintable(getter()));
        // This is the one single address whose default uses http instead of https.
        QVERIFY(IsPlaceholderAddress(Config::SubtitlesApiUrl(), QStringLiteral("http")));

        // The identifiers are in upper case without braces. A deployment's identifier is brought
        // to the same form, as deploymentForms shows.
        QCOMPARE(Config::AnalyticAccount()->value(QStringLiteral("AU")),
                 QStringLiteral("E2B7C4D9-1F6A-4C3E-9B8D-5A2F7E1C6B43"));
        QCOMPARE(Config::AnalyticAccount()->value(QStringLiteral("NZ")),
                 QStringLiteral("7C3F9A1E-4D2B-4E8A-B6C1-3F9E2D7A5C18"));
        QCOMPARE(Config::AnalyticAccount()->value(QStringLiteral("GB")),
                 QStringLiteral("A9D4E6B2-8C1F-4A7D-9E3B-6C2A4F8D1E57"));
        QCOMPARE(Config::AnalyticAccount()->value(QStringLiteral("ZA")),
                 QStringLiteral("4F8B2E6D-3A9C-4B1E-8D7F-1E5C9A3B6D24"));

        // These are complete addresses with a path, so the test for a bare placeholder does not
        // apply to them. They come as a map by value, not as a shared pointer like the other
        // regional values.
        const Config::RegionMap trials = Config::FreeTrialUrls();
        QCOMPARE(trials.size(), 4);
        for (auto it = trials.begin(); it != trials.end(); ++it) {
            const QUrl url(*it);
            QCOMPARE(url.scheme(), QStringLiteral("https"));
            QCOMPARE(url.path(), QStringLiteral("/offers/universal-app-trial"));
        }
        QVERIFY(!Config::CONFIG_CHANGED());
        // The flag belongs to the whole process, so it is put back to false afterwards.
        Config::SetCONFIG_CHANGED(true);
        QVERIFY(Config::CONFIG_CHANGED());
        Config::SetCONFIG_CHANGED(false);
    }

    void emeaCountryCodes()
    {
        // These codes are in lower case, unlike the region codes, so a search for "ZA" would find
        // nothing. The set is not a list of the regions either: "za" is in it, but "gb" is not,
        // although GB is a region.
        const QSet<QString>& codes = Config::EMEA_COUNTRY_CODES();
        // The exact size catches a code added or lost by accident; whoever changes the set has to
        // change this number too.
        QCOMPARE(codes.size(), 112);
        for (const QString& code : codes)
            QVERIFY2(code.size() == 2 && code == code.toLower(), qPrintable(code));
        QVERIFY(codes.contains(QStringLiteral("fr")));
        QVERIFY(codes.contains(QStringLiteral("za")));
        QVERIFY(codes.contains(QStringLiteral("zw")));
        QVERIFY(!codes.contains(QStringLiteral("gb")));
        QVERIFY(!codes.contains(QStringLiteral("us")));
    }

    void regionalReplaceAndRestore_data()
    {
        // Each row pairs a getter with the setter of the same value, so one test body covers all
        // five regional maps.
        QTest::addColumn<Getter>("getter");
        QTest::addColumn<Setter>("setter");
        QTest::newRow("OnlineUrls") << Getter(&Config::OnlineUrls) << Setter(&Config::SetOnlineUrls);
        QTest::newRow("OnlineApiUrls") << Getter(&Config::OnlineApiUrls) << Setter(&Config::SetOnlineApiUrls);
        QTest::newRow("UploadApiUrls") << Getter(&Config::UploadApiUrls) << Setter(&Config::SetUploadApiUrls);
        QTest::newRow("InternalApiUrls")
            << Getter(&Config::InternalApiUrls) << Setter(&Config::SetInternalApiUrls);
        QTest::newRow("AnalyticAccount")
            << Getter(&Config::AnalyticAccount) << Setter(&Config::SetAnalyticAccount);
    }

    void regionalReplaceAndRestore()
    {
        QFETCH(Getter, getter);
        QFETCH(Setter, setter);
        // This is a copy of the map, not of the pointer, so the changes made below through the
        // getter cannot alter the expected values.
        const Config::RegionMap defaults = *getter();

        // A replacement is kept as given, without a copy and without checking its keys.
        auto replacement =
            std::make_shared<Config::RegionMap>(Config::RegionMap{{"US", "http://us.invalid"}});
        // US is not among the region codes, yet the setter takes it; a deployment with the same
        // key is rejected.
        setter(replacement);
        // Comparing addresses shows that Config holds the very object it was given. An entry
        // inserted through the getter is therefore visible in the caller's map as well.
        QCOMPARE(getter().get(), replacement.get());
        getter()->insert(QStringLiteral("AU"), QStringLiteral("http://live.invalid"));
        QCOMPARE(replacement->value(QStringLiteral("AU")), QStringLiteral("http://live.invalid"));

        // Null restores the default in a map of its own, so the caller's replacement is no longer
        // connected to Config.
        setter(nullptr);
        const Config::RegionMapPtr restored = getter();
        QCOMPARE(*restored, defaults);
        QVERIFY(restored != replacement);

        // Changing the restored map must leave the default alone.
        restored->insert(QStringLiteral("AU"), QStringLiteral("http://changed.invalid"));
        setter(nullptr);
        QCOMPARE(*getter(), defaults);
        // The test still holds the earlier map, so its address cannot have been reused and the
        // comparison means something.
        QVERIFY(getter() != restored);
    }

    void singleReplaceAndRestore_data()
    {
        // The same scheme as for the regional maps, with plain texts in place of shared maps.
        QTest::addColumn<TextGetter>("getter");
        QTest::addColumn<TextSetter>("setter");
        QTest::newRow("WebPlayerApiUrl")
            << TextGetter(&Config::WebPlayerApiUrl) << TextSetter(&Config::SetWebPlayerApiUrl);
        QTest::newRow("SubtitlesApiUrl")
            << TextGetter(&Config::SubtitlesApiUrl) << TextSetter(&Config::SetSubtitlesApiUrl);
        QTest::newRow("NotificationUrl")
            << TextGetter(&Config::NotificationUrl) << TextSetter(&Config::SetNotificationUrl);
        QTest::newRow("LocalCacheApiUrl")
            << TextGetter(&Config::LocalCacheApiUrl) << TextSetter(&Config::SetLocalCacheApiUrl);
        QTest::newRow("MasterApiUrl")
            << TextGetter(&Config::MasterApiUrl) << TextSetter(&Config::SetMasterApiUrl);
    }

    void singleReplaceAndRestore()
    {
        QFETCH(TextGetter, getter);
        QFETCH(TextSetter, setter);
        const QString defaultValue = getter();
        setter(QStringLiteral("http://replacement.invalid"));
        QCOMPARE(getter(), QStringLiteral("http://replacement.invalid"));
        // An empty text is a text given, not none.
        setter(QStringLiteral(""));
        // Qt treats null and empty texts as equal, so what counts here is that the default address
        // has not come back.
        QCOMPARE(getter(), QStringLiteral(""));
        setter(QString());
        QCOMPARE(getter(), defaultValue);
    }

    void lookupOfAMissingRegionFails()
    {
        // For a region that is present, ForRegion gives the same as a plain lookup in the map.
        QCOMPARE(Config::ForRegion(Config::OnlineApiUrls(), QStringLiteral("NZ")),
                 Config::OnlineApiUrls()->value(QStringLiteral("NZ")));
        // With only AU left in the map, asking for NZ must throw; a plain value() would quietly
        // return an empty text.
        Config::SetOnlineApiUrls(
            std::make_shared<Config::RegionMap>(Config::RegionMap{{"AU", "http://au.invalid"}}));
        QVERIFY_THROWS_EXCEPTION(ArgumentException,
                                 Config::ForRegion(Config::OnlineApiUrls(), QStringLiteral("NZ")));
        // Region codes are matched by case, so "au" does not find the entry for "AU".
        QVERIFY_THROWS_EXCEPTION(ArgumentException,
                                 Config::ForRegion(Config::OnlineApiUrls(), QStringLiteral("au")));
    }

    void deploymentForms()
    {
        // Taken before loading, because the deployment names only NZ for this map and AU has to
        // keep its compiled address.
        const QString compiledAu = Config::UploadApiUrls()->value(QStringLiteral("AU"));
        // Covers the accepted forms: one text for all regions, an object for some of them, an
        // address ending in two slashes, an identifier in lower case with braces, and an endpoint
        // without a scheme, which is kept as written.
        const auto deployment =
            QJsonDocument::fromJson(
                "{\"OnlineUrls\": \"https://online.example.test\", "
                "\"UploadApiUrls\": {\"NZ\": \"http://127.0.0.1:41003//\"}, "
                "\"AnalyticAccount\": {\"GB\": \"{0f8fad5b-d9cb-469f-a165-70867728950e}\"}, "
                "\"WebPlayerApiUrl\": \"http://127.0.0.1:41002\", "
                "\"FreeTrialUrls\": {\"ZA\": \"http://127.0.0.1:41001/offers/universal-app-trial\"}, "
                "\"Endpoints\": {\"CacheServerMedia\": \"127.0.0.1:41020\"}}")
                .object();
        QVERIFY(Config::LoadDeployment(deployment));

        for (const QString& region : Config::RegionCodes())
            QCOMPARE(Config::OnlineUrls()->value(region), QStringLiteral("https://online.example.test"));
        QCOMPARE(Config::UploadApiUrls()->value(QStringLiteral("NZ")),
                 QStringLiteral("http://127.0.0.1:41003"));
        QCOMPARE(Config::UploadApiUrls()->value(QStringLiteral("AU")), compiledAu);
        QCOMPARE(Config::AnalyticAccount()->value(QStringLiteral("GB")),
                 QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
        QCOMPARE(Config::WebPlayerApiUrl(), QStringLiteral("http://127.0.0.1:41002"));
        QCOMPARE(Config::FreeTrialUrls().value(QStringLiteral("ZA")),
                 QStringLiteral("http://127.0.0.1:41001/offers/universal-app-trial"));
        QCOMPARE(Config::Endpoint(QStringLiteral("CacheServerMedia")), QStringLiteral("127.0.0.1:41020"));

        // The deployment's values are the defaults that restoring brings back.
        Config::SetWebPlayerApiUrl(QStringLiteral("http://other.invalid"));
        // An empty map is a replacement like any other, so no region has an upload address until
        // null restores the default.
        Config::SetUploadApiUrls(std::make_shared<Config::RegionMap>());
        Config::SetWebPlayerApiUrl(QString());
        Config::SetUploadApiUrls(nullptr);
        QCOMPARE(Config::WebPlayerApiUrl(), QStringLiteral("http://127.0.0.1:41002"));
        QCOMPARE(Config::UploadApiUrls()->value(QStringLiteral("NZ")),
                 QStringLiteral("http://127.0.0.1:41003"));

        // Loading another deployment resets current values to its defaults.
        Config::SetMasterApiUrl(QStringLiteral("http://replaced.invalid"));
        // Deployments do not add up. This one names only MasterApiUrl, so the endpoint and the web
        // player address of the first one are gone again, as the checks below show.
        QVERIFY(Config::LoadDeployment(QJsonObject{{"MasterApiUrl", "http://127.0.0.1:41005"}}));
        QCOMPARE(Config::MasterApiUrl(), QStringLiteral("http://127.0.0.1:41005"));
        QVERIFY(Config::Endpoint(QStringLiteral("CacheServerMedia")).isNull());
        QVERIFY(IsPlaceholderAddress(Config::WebPlayerApiUrl(), QStringLiteral("https")));
    }

    void rejectedDeployment_data()
    {
        // The entry is pasted into a JSON object by the test, and the key is the name that the
        // warning has to quote. A wrong value inside an object is reported with a dotted name such
        // as "UploadApiUrls.AU", but an unknown region under the name of the map alone.
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("key");
        QTest::newRow("number") << QByteArray("\"OnlineApiUrls\": 41001") << "OnlineApiUrls";
        QTest::newRow("list") << QByteArray("\"OnlineApiUrls\": [\"http://a.test\"]") << "OnlineApiUrls";
        QTest::newRow("other scheme") << QByteArray("\"MasterApiUrl\": \"ftp://a.test\"") << "MasterApiUrl";
        QTest::newRow("no host") << QByteArray("\"NotificationUrl\": \"not an address\"")
                                 << "NotificationUrl";
        QTest::newRow("unknown region")
            << QByteArray("\"UploadApiUrls\": {\"US\": \"http://a.test\"}") << "UploadApiUrls";
        QTest::newRow("bad region value")
            << QByteArray("\"UploadApiUrls\": {\"AU\": true}") << "UploadApiUrls.AU";
        QTest::newRow("not a GUID") << QByteArray("\"AnalyticAccount\": \"abc\"") << "AnalyticAccount";
        QTest::newRow("endpoints list") << QByteArray("\"Endpoints\": [\"a\"]") << "Endpoints";
        QTest::newRow("endpoint number")
            << QByteArray("\"Endpoints\": {\"TelemetryUrl\": 3}") << "Endpoints.TelemetryUrl";
        QTest::newRow("missing certificates")
            << QByteArray("\"CaCertificates\": \"/nonexistent/ca.pem\"") << "CaCertificates";
        // A port must be a whole JSON number from 1 to 65535. The rows try a text that would
        // convert, the nearest values outside the range, 0 and 65536, and a fraction inside it.
        QTest::newRow("port as text")
            << QByteArray("\"AlternativeServerPort\": \"9053\"") << "AlternativeServerPort";
        QTest::newRow("port zero") << QByteArray("\"AlternativeServerPort\": 0") << "AlternativeServerPort";
        QTest::newRow("port above range")
            << QByteArray("\"AlternativeServerPort\": 65536") << "AlternativeServerPort";
        QTest::newRow("port with fraction")
            << QByteArray("\"AlternativeServerPort\": 80.5") << "AlternativeServerPort";
    }

    // 9053 unless a deployment names another; a value set at run time goes back to the
    // deployment's when 0 is set, and loading a deployment without one brings back 9053.
    void alternativeServerPort()
    {
        // QCOMPARE wants the same type on both sides, hence the quint16 around the numbers.
        QCOMPARE(Config::AlternativeServerPort(), quint16(9053));
        QVERIFY(Config::LoadDeployment(QJsonObject{{"AlternativeServerPort", 41053}}));
        QCOMPARE(Config::AlternativeServerPort(), quint16(41053));
        Config::SetAlternativeServerPort(42000);
        QCOMPARE(Config::AlternativeServerPort(), quint16(42000));
        // At run time 0 means going back to the default; as a deployment's value it is rejected,
        // see the row "port zero".
        Config::SetAlternativeServerPort(0);
        QCOMPARE(Config::AlternativeServerPort(), quint16(41053));
        QVERIFY(Config::LoadDeployment(QJsonObject{}));
        QCOMPARE(Config::AlternativeServerPort(), quint16(9053));
    }

    void rejectedDeployment()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, key);
        // A replacement is put in place first, to show that a failed load leaves current values
        // alone as well as defaults.
        Config::SetOnlineApiUrls(
            std::make_shared<Config::RegionMap>(Config::RegionMap{{"AU", "http://mine.invalid"}}));
        const Config::RegionMapPtr before = Config::OnlineApiUrls();
        const QString path = _dir.filePath(QStringLiteral("rejected.json"));
        // The valid entry next to the bad one would change WebPlayerApiUrl if entries were applied
        // before all of them had been checked.
        WriteFile(path, "{\"WebPlayerApiUrl\": \"http://127.0.0.1:1\", " + entry + "}");
        // The expected warning has to be announced before the load, and the test fails if it does
        // not come. Path and key are escaped because characters such as the dot have a meaning in
        // a pattern.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(path) + ".*\"" +
                                                              QRegularExpression::escape(key) + "\""));
        QVERIFY(!Config::LoadDeployment(path));
        // Nothing of a rejected file is applied, not even its valid entries.
        QCOMPARE(Config::OnlineApiUrls(), before);
        QVERIFY(IsPlaceholderAddress(Config::WebPlayerApiUrl(), QStringLiteral("https")));
    }

    void unreadableDeploymentFile()
    {
        const QString path = _dir.filePath(QStringLiteral("broken.json"));
        // The text stops after the colon, so parsing fails before any entry can be looked at.
        WriteFile(path, "{\"OnlineApiUrls\": ");
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QRegularExpression::escape(path) + ".*not a JSON"));
        QVERIFY(!Config::LoadDeployment(path));
        // A file that is absent gives a different warning from one that does not parse. This name
        // must stay unused by the other tests, which share the directory.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("missing.json.*cannot be read"));
        QVERIFY(!Config::LoadDeployment(_dir.filePath(QStringLiteral("missing.json"))));
        QVERIFY(IsPlaceholderAddress(Config::OnlineApiUrls()->value(QStringLiteral("AU")),
                                     QStringLiteral("https")));
    }

    void extraCaCertificates()
    {
        const QByteArray pem = TestSupport::Fixture(QStringLiteral("config/extra-ca.pem"));
        const QSslCertificate certificate(pem, QSsl::Pem);
        QVERIFY(!certificate.isNull());
        // If the certificate were already among the defaults, finding it after the load would
        // prove nothing.
        QVERIFY(!QSslConfiguration::defaultConfiguration().caCertificates().contains(certificate));

        // The deployment names the certificate file without a directory, and it is found beside
        // the deployment file, not in the working directory.
        WriteFile(_dir.filePath(QStringLiteral("extra-ca.pem")), pem);
        const QString path = _dir.filePath(QStringLiteral("with-ca.json"));
        WriteFile(path, "{\"CaCertificates\": \"extra-ca.pem\"}");
        QVERIFY(Config::LoadDeployment(path));
        QVERIFY(QSslConfiguration::defaultConfiguration().caCertificates().contains(certificate));
        // The system's own authorities stay trusted.
        QVERIFY(QSslConfiguration::defaultConfiguration().caCertificates().size() > 1);

        // Qt's default configuration applies to the whole process, so a deployment without
        // CaCertificates has to take the earlier authority out again.
        QVERIFY(Config::LoadDeployment(QJsonObject{}));
        QVERIFY(!QSslConfiguration::defaultConfiguration().caCertificates().contains(certificate));
    }

    // The file the local service writes is a deployment this class reads, and its
    // authority makes the service's TLS certificates trusted.
    void deploymentOfTheLocalService()
    {
        // With tls set, the service gives https addresses, so the requests below depend on the
        // authority named in its deployment file.
        FakeService service;
        FakeServiceOptions options;
        options.tls = true;
        service.Start(options);
        const QString path = _dir.filePath(QStringLiteral("local-service.json"));
        service.WriteDeploymentConfig(path);
        QVERIFY(Config::LoadDeployment(path));
        QCOMPARE(Config::ForRegion(Config::OnlineApiUrls(), QStringLiteral("GB")),
                 service.BaseUrl(FakeFamily::MainApi));
        QCOMPARE(Config::MasterApiUrl(), service.BaseUrl(FakeFamily::MasterApi));
        QCOMPARE(Config::Endpoint(QStringLiteral("CacheServerMedia")),
                 service.BaseUrl(FakeFamily::CacheServerMedia));
        QVERIFY(service.BaseUrl(FakeFamily::MainApi).startsWith(QLatin1String("https://")));

        // A route that does not exist is enough: the status 404 can only arrive after the
        // handshake has succeeded.
        const QString url = Config::MasterApiUrl() + QStringLiteral("/no-such-route");
        QCOMPARE(TestSupport::Run(Fetch(url)), QStringLiteral("404"));
        // The service is still running and the address is unchanged; only the authority is gone,
        // so the same request must now fail in the handshake.
        QVERIFY(Config::LoadDeployment(QJsonObject{}));
        QCOMPARE(TestSupport::Run(Fetch(url)),
                 QStringLiteral("error %1").arg(QNetworkReply::SslHandshakeFailedError));
        // Comes after the last request, since a stopped service would cause a different network
        // error.
        service.Stop();
    }

private:
    // Shared by all tests of the class and deleted with its content when the object is destroyed.
    // Each test uses file names of its own; the rows of rejectedDeployment overwrite one file in
    // turn.
    QTemporaryDir _dir;
};

QTEST_GUILESS_MAIN(tst_Config)
#include "tst_Config.moc"
