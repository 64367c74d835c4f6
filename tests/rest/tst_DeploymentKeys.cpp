// The four fixed keys of the client classes come from the deployment file named by
// PEMBERLUX_CONFIG: each one set there is the one sent, a wrong entry rejects the whole
// file, and no key ever shows in a log line.
#include "core/Config.h"
#include "platform/system/Timing.h"
#include "rest/PemberluxTVApis.h"
#include "rest/UploadApis.h"
#include "rest/WebPlayerApis.h"
#include "rest/WorkspaceApis.h"
#include "tests/support/FakeServiceFixture.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using OnlineApis::PemberluxTVApis;

namespace {

using Getter = QString (*)();
using Setter = void (*)(QString);
// One call of a client against the local service at that base address.
using Call = std::function<QCoro::Task<void>(const QString& base)>;

// The entry names serve twice: the object is written to the file under "Keys", and the tests look
// up the expected value in it by the same name. The values mix upper and lower case, so the exact
// comparisons further down would also notice a key whose letter case was changed on the way.
const QJsonObject DEPLOYED_KEYS{
    {QLatin1String(Config::UPLOAD_KEY), QStringLiteral("xkp")},
    {QLatin1String(Config::WEB_PLAYER_KEY), QStringLiteral("0F1E2D3C4B5A6978a7b6c5d4E3F2A1B0")},
    {QLatin1String(Config::CATALOGUE_KEY), QStringLiteral("9D8C7B6A-5F4E-4D3C-8B2A-1F0E9D8C7B6A")},
    {QLatin1String(Config::WORKSPACE_KEY), QStringLiteral("7e6d5c4b-3a29-4180-9f7e-6d5c4b3a2918")},
};
// Valid keys that a rejected file carries beside its wrong entry.
const QJsonObject OTHER_KEYS{
    {QLatin1String(Config::UPLOAD_KEY), QStringLiteral("mzt")},
    {QLatin1String(Config::WEB_PLAYER_KEY), QStringLiteral("5A5B5C5D5E5F60616263646566676869")},
    {QLatin1String(Config::CATALOGUE_KEY), QStringLiteral("1A2B3C4D-5E6F-4A8B-9C0D-1E2F3A4B5C6D")},
    {QLatin1String(Config::WORKSPACE_KEY), QStringLiteral("0a1b2c3d-4e5f-4a7b-8c9d-0e1f2a3b4c5d")},
};

// Function-local storage creates the list at first use and hands out a reference, so the message
// handler appends to the very list that init() clears and the tests read.
QStringList& Logged()
{
    static QStringList messages;
    return messages;
}

// Returned by reference so that initTestCase can store the handler it replaces and cleanupTestCase
// can put it back.
QtMessageHandler& PreviousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

// Keeps a copy of the message, then passes it on, so normal test output goes on as before.
// PreviousHandler() has to be filled in by the time a message arrives, because it is called
// without a null check.
void KeepMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    Logged().append(message);
    PreviousHandler()(type, context, message);
}

// Erases the result type: the four clients return different types, and wrapping each call in a
// Task<void> lets them share the one Call signature in the data table. An exception of the inner
// task still comes out through co_await.
template <typename T> QCoro::Task<void> Discard(QCoro::Task<T> task)
{
    co_await std::move(task);
}

// WriteOnly truncates, so rewriting the same path for the next data row leaves nothing of the
// previous one. The QFile destructor closes and flushes on return, hence a caller can load the
// file at once. A failed QVERIFY leaves only this helper; the calling test has been marked as
// failed but runs on.
void WriteDeployment(const QString& path, const QJsonObject& deployment)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(deployment).toJson());
}

// The secrets of a set of keys as they would show in a message.
QStringList Values(const QJsonObject& keys)
{
    QStringList values;
    for (auto it = keys.begin(); it != keys.end(); ++it)
        values.append(it.value().toString());
    return values;
}

} // namespace

// Qt needs these declarations to carry function pointers and std::function values through the
// QVariant-based columns of a data table. They have to stand at global scope, after the aliases
// and outside the unnamed namespace.
Q_DECLARE_METATYPE(Getter)
Q_DECLARE_METATYPE(Setter)
Q_DECLARE_METATYPE(Call)

class tst_DeploymentKeys : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so the files in it stay available to all tests and are
    // removed when the object is destroyed.
    QTemporaryDir _dir;
    // Path of the valid file; set once in initTestCase and loaded again by
    // theNextDeploymentReplacesARunTimeKey.
    QString _deployment;

    // An empty secret is skipped because contains() is true for an empty string, which would fail
    // on any message; rows without a secret of their own pass one. The failure text quotes no more
    // than 40 characters of the message.
    static void VerifyNoKeyLogged(const QStringList& secrets)
    {
        for (const QString& message : Logged())
            for (const QString& secret : secrets)
                QVERIFY2(secret.isEmpty() || !message.contains(secret), qPrintable(message.left(40)));
    }

    // Process-wide keys are compared here, so a test that changes them must load the valid file
    // again before it ends, or the tests after it fail.
    static void VerifyDeployedKeys()
    {
        QCOMPARE(UploadApis::UploadKey(), DEPLOYED_KEYS.value(QLatin1String(Config::UPLOAD_KEY)).toString());
        QCOMPARE(WebPlayerApis::WebPlayerKey(),
                 DEPLOYED_KEYS.value(QLatin1String(Config::WEB_PLAYER_KEY)).toString());
        QCOMPARE(PemberluxTVApis::CatalogueKey(),
                 DEPLOYED_KEYS.value(QLatin1String(Config::CATALOGUE_KEY)).toString());
        QCOMPARE(WorkspaceApis::WorkspaceKey(),
                 DEPLOYED_KEYS.value(QLatin1String(Config::WORKSPACE_KEY)).toString());
    }

private slots:
    // Runs before anything else touches Config: the file is read at first use.
    void initTestCase()
    {
        Timing::SetScale(0.01);
        // The order matters: the handler returned here must be stored before KeepMessage sees its
        // first message.
        PreviousHandler() = qInstallMessageHandler(&KeepMessage);
        QVERIFY(_dir.isValid());
        _deployment = _dir.filePath(QStringLiteral("deployment.json"));
        WriteDeployment(_deployment, QJsonObject{{QStringLiteral("Keys"), DEPLOYED_KEYS}});
        // The variable must be set before the getters below run, since their first call is what
        // makes Config read the file.
        qputenv(Config::DEPLOYMENT_VARIABLE, _deployment.toUtf8());
        VerifyDeployedKeys();
        // From here on the keys stand without the variable: later tests still expect the values
        // loaded above.
        qunsetenv(Config::DEPLOYMENT_VARIABLE);
    }

    // Qt Test runs this before every data row, so the count of exactly one message in
    // aWrongKeyRejectsTheFile covers that row alone and not the messages of initTestCase.
    void init() { Logged().clear(); }

    void cleanupTestCase() { qInstallMessageHandler(PreviousHandler()); }

    // Each key set by the file goes out in its client's header, in place of the default.
    void eachDeployedKeyIsSent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Getter>("get");
        QTest::addColumn<QString>("defaultKey");
        // The enum travels as an int, which needs no metatype declaration, and is cast back to
        // FakeFamily in the test.
        QTest::addColumn<int>("family");
        QTest::addColumn<QByteArray>("header");
        // The client is built inside the lambda because the base address is known only once the
        // row's own fixture is running.
        QTest::addColumn<Call>("call");
        QTest::newRow("upload") << QString::fromLatin1(Config::UPLOAD_KEY) << &UploadApis::UploadKey
                                << UploadApis::DEFAULT_UPLOAD_KEY << int(FakeFamily::UploadApi)
                                << QByteArray("x-upload-auth-key") << Call([](const QString& base) {
                                       return Discard(
                                           UploadApis(base).RequestUpload(UploadFileMetadata(), {}));
                                   });
        QTest::newRow("web player") << QString::fromLatin1(Config::WEB_PLAYER_KEY)
                                    << &WebPlayerApis::WebPlayerKey << WebPlayerApis::DEFAULT_WEBPLAYER_KEY
                                    << int(FakeFamily::WebPlayer) << QByteArray("x-webplayer-auth-token")
                                    << Call([](const QString& base) {
                                           return Discard(
                                               WebPlayerApis(base).GetVideo(QStringLiteral("HB1001"), {}));
                                       });
        QTest::newRow("catalogue") << QString::fromLatin1(Config::CATALOGUE_KEY)
                                   << &PemberluxTVApis::CatalogueKey << PemberluxTVApis::DEFAULT_CATALOGUE_KEY
                                   << int(FakeFamily::MainApi) << QByteArray("x-api-auth-token")
                                   << Call([](const QString& base) {
                                          return Discard(PemberluxTVApis(base).GetTopics(1, {}));
                                      });
        // This row and the catalogue row address the same family, MainApi, so the header name is
        // what tells their two keys apart.
        QTest::newRow("workspace") << QString::fromLatin1(Config::WORKSPACE_KEY)
                                   << &WorkspaceApis::WorkspaceKey << WorkspaceApis::DEFAULT_WORKSPACE_KEY
                                   << int(FakeFamily::MainApi) << QByteArray("x-workspaces-auth-token")
                                   << Call([](const QString& base) {
                                          return Discard(WorkspaceApis(base).GetItem(7, {}));
                                      });
    }
    void eachDeployedKeyIsSent()
    {
        QFETCH(QString, name);
        QFETCH(Getter, get);
        QFETCH(QString, defaultKey);
        QFETCH(int, family);
        QFETCH(QByteArray, header);
        QFETCH(Call, call);
        const QString deployed = DEPLOYED_KEYS.value(name).toString();
        QCOMPARE(get(), deployed);
        // Guards the test itself: were the deployed key equal to the default, the header check
        // below would pass even if the file had been ignored.
        QVERIFY(deployed != defaultKey);

        FakeServiceFixture fixture;
        try {
            // The local service knows only the default keys: the answer does not matter here.
            TestSupport::Run(call(fixture.Service().BaseUrl(FakeFamily(family))));
        } catch (const std::exception& error) {
            QVERIFY2(!QString::fromUtf8(error.what()).contains(deployed), "the key shows in the error");
        }
        const auto sent = fixture.Log().Last(FakeFamily(family));
        // Without a logged request there is nothing to dereference; this also catches a call that
        // failed before it reached the service.
        QVERIFY(sent);
        QCOMPARE(sent->Header(header), deployed.toLatin1());
        // Looks for all four deployed keys, not just the one this row sends.
        VerifyNoKeyLogged(Values(DEPLOYED_KEYS));
    }

    // One wrong entry rejects the whole file, its good keys and addresses too; what is
    // logged names the entry and shows no key of the file.
    void aWrongKeyRejectsTheFile_data()
    {
        QTest::addColumn<QString>("entry");
        // A QJsonValue rather than an object, because the last row puts plain text where the
        // object of keys belongs.
        QTest::addColumn<QJsonValue>("keys");
        QTest::addColumn<QString>("secret");
        // Works on a copy and overwrites one entry, so each such file has three valid keys and a
        // single reason to be rejected.
        const auto with = [](const char* name, const QJsonValue& value) {
            QJsonObject keys = OTHER_KEYS;
            keys.insert(QLatin1String(name), value);
            return QJsonValue(keys);
        };
        QTest::newRow("not a text") << "Keys.UploadKey" << with(Config::UPLOAD_KEY, 417) << QString();
        QTest::newRow("empty") << "Keys.WebPlayerKey" << with(Config::WEB_PLAYER_KEY, QString()) << QString();
        QTest::newRow("white space only")
            << "Keys.CatalogueKey" << with(Config::CATALOGUE_KEY, QStringLiteral(" \t ")) << QString();
        // Carriage return and line feed would end the header line and begin another one. The
        // secret is the part before the break, so a message that quotes just the beginning of the
        // value is caught as well.
        QTest::newRow("a line break")
            << "Keys.CatalogueKey"
            << with(Config::CATALOGUE_KEY, QStringLiteral("C4E1F7A2\r\nAuthorization: x"))
            << QStringLiteral("C4E1F7A2");
        QTest::newRow("a space") << "Keys.WorkspaceKey"
                                 << with(Config::WORKSPACE_KEY, QStringLiteral("2f9a4c1d 6b3e-4a7f"))
                                 << QStringLiteral("2f9a4c1d");
        // The secret leaves out the accented letter, so the value is found in a message even if
        // that letter was escaped or replaced.
        QTest::newRow("not ASCII") << "Keys.UploadKey" << with(Config::UPLOAD_KEY, QStringLiteral("qjvé"))
                                   << QStringLiteral("qjv");
        // All four valid keys stay in place and a fifth entry is added, so the unknown name is the
        // only thing wrong.
        QJsonObject misspelt = OTHER_KEYS;
        misspelt.insert(QStringLiteral("UploadKeys"), QStringLiteral("kqz"));
        QTest::newRow("an unknown name") << "UploadKeys" << QJsonValue(misspelt) << QStringLiteral("kqz");
        QTest::newRow("not an object") << "\"Keys\"" << QJsonValue(QStringLiteral("one-key-for-all"))
                                       << QStringLiteral("one-key-for-all");
    }
    void aWrongKeyRejectsTheFile()
    {
        QFETCH(QString, entry);
        QFETCH(QJsonValue, keys);
        QFETCH(QString, secret);
        // A separate file name keeps the valid deployment intact for the test that loads it again.
        const QString wrong = _dir.filePath(QStringLiteral("wrong.json"));
        // The address is a usable value beside the bad keys. It must not be taken over, which the
        // comparison with the value read before the load proves.
        WriteDeployment(wrong, QJsonObject{{QStringLiteral("Keys"), keys},
                                           {QStringLiteral("NotificationUrl"),
                                            QStringLiteral("http://127.0.0.1:41009")}});
        const QString notifications = Config::NotificationUrl();

        QVERIFY(!Config::LoadDeployment(wrong));

        // Neither OTHER_KEYS nor the defaults may be in force now. As the two sets differ in every
        // entry, even a single key adopted before the bad entry was met would show here.
        VerifyDeployedKeys();
        QCOMPARE(Config::NotificationUrl(), notifications);
        // Also guards first() in the next line against an empty list.
        QCOMPARE(Logged().size(), 1);
        QVERIFY2(Logged().first().contains(entry), qPrintable(Logged().first()));
        VerifyNoKeyLogged(Values(OTHER_KEYS) << secret);
    }

    // A key given at run time lasts until the next deployment, which brings its own keys
    // or, naming none, the defaults.
    void theNextDeploymentReplacesARunTimeKey()
    {
        UploadApis::SetUploadKey(QStringLiteral("rtk"));
        QCOMPARE(UploadApis::UploadKey(), QStringLiteral("rtk"));
        // An empty object is a valid deployment. It removes the run-time key and also the
        // workspace key of the earlier file: an entry left out falls back to its default and does
        // not keep its last value.
        QVERIFY(Config::LoadDeployment(QJsonObject{}));
        QCOMPARE(UploadApis::UploadKey(), UploadApis::DEFAULT_UPLOAD_KEY);
        QCOMPARE(WorkspaceApis::WorkspaceKey(), WorkspaceApis::DEFAULT_WORKSPACE_KEY);
        // Shows that a file overrides the defaults again, and restores the shared keys that the
        // other tests rely on.
        QVERIFY(Config::LoadDeployment(_deployment));
        VerifyDeployedKeys();
        VerifyNoKeyLogged(Values(DEPLOYED_KEYS) << QStringLiteral("rtk"));
    }
};

// Runs on a QCoreApplication, without a GUI. The include below it supplies the meta-object code,
// needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_DeploymentKeys)
#include "tst_DeploymentKeys.moc"
