// Runs against a real Secret Service (gnome-keyring in a D-Bus session of its own, started
// by keyring-session.sh).
#include "core/Settings.h"
#include "platform/storage/KeychainProtectedStore.h"
#include "platform/storage/LocalSettings.h"
#include "platform/storage/ProtectedStoreException.h"
#include "tests/support/TestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Every file below the folder that holds the text in clear.
QStringList FilesContaining(const QString& folder, const QByteArray& text)
{
    // Raw bytes are searched, so a text is found whatever the format of the file around it.
    // Without QDir::Hidden, dot files and what lies in dot folders would be left out of the walk.
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            found.append(file.fileName());
    }
    return found;
}
} // namespace

class tst_KeyringProtectedStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure here in initTestCase stops the test functions from running, so nothing is
        // written to or removed from the keyring of the user's own session.
        if (qEnvironmentVariableIsEmpty("PEMBERLUX_KEYRING_SESSION"))
            QFAIL("run through tests/platform/keyring-session.sh: it needs a Secret Service of its own");
    }

    void writeReadRemove()
    {
        KeychainProtectedStore store(QStringLiteral("Pemberlux test"));
        // Nothing has been stored under this service name yet, and a missing entry reads as
        // nullopt, not as an error or an empty text.
        QCOMPARE(TestSupport::Run(store.Read(QStringLiteral("AccountPassword"))), std::nullopt);
        TestSupport::Run(store.Write(QStringLiteral("AccountPassword"), QStringLiteral("first")));
        // The second write to the same key must replace the first. Its letters and tick mark lie
        // outside ASCII, so a wrong text encoding on the way in or out would show in the read
        // below.
        TestSupport::Run(store.Write(QStringLiteral("AccountPassword"), QStringLiteral("pässwörd ✓")));
        QCOMPARE(TestSupport::Run(store.Read(QStringLiteral("AccountPassword"))),
                 std::optional<QString>(QStringLiteral("pässwörd ✓")));

        // Entries of another service, or under another key, are apart.
        KeychainProtectedStore other(QStringLiteral("Pemberlux other test"));
        QCOMPARE(TestSupport::Run(other.Read(QStringLiteral("AccountPassword"))), std::nullopt);
        QCOMPARE(TestSupport::Run(store.Read(QStringLiteral("login_detail"))), std::nullopt);

        TestSupport::Run(store.Remove(QStringLiteral("AccountPassword")));
        QCOMPARE(TestSupport::Run(store.Read(QStringLiteral("AccountPassword"))), std::nullopt);
        // Removing what is not there is not a failure.
        TestSupport::Run(store.Remove(QStringLiteral("AccountPassword")));
    }

    // The settings keep the password and the sign-in record across runs in the keyring, and
    // nowhere in clear.
    void settingsOverTheKeyring()
    {
        QTemporaryDir dir;
        LocalSettings container(dir.filePath(QStringLiteral("settings.json")));
        // One store serves both Settings objects below and is read directly at the end. Its
        // service name differs from those of the test above, so the entries cannot mix.
        auto store = std::make_shared<KeychainProtectedStore>(QStringLiteral("Pemberlux settings test"));
        UserLoginDetail detail;
        detail.User = std::make_shared<OnlineUser>();
        detail.User->SetUsername(QStringLiteral("erin@school.example"));
        ::LoginToken token;
        token.access_token = QStringLiteral("keyring-bearer-5d1e");
        detail.LoginToken = token;
        {
            // Protected values are loaded before they are used, and the flush is awaited before
            // the object goes, so that the next block finds them stored.
            Settings settings(container, store);
            TestSupport::Run(settings.LoadProtectedAsync());
            QVERIFY(settings.IsProtectedStoreAvailable());
            settings.SetPassword(QStringLiteral("keyring-pass-8c0f"));
            settings.SetCachedUserLoginDetail(detail);
            TestSupport::Run(settings.FlushAsync());
        }
        {
            // A new object stands for the next run. It shares just the container and the store
            // with the first, so what it returns must have come from one of them.
            Settings settings(container, store);
            TestSupport::Run(settings.LoadProtectedAsync());
            QCOMPARE(settings.Password(), QStringLiteral("keyring-pass-8c0f"));
            QCOMPARE(settings.CachedUserLoginDetail()->LoginToken->access_token,
                     QStringLiteral("keyring-bearer-5d1e"));
            // Clearing is done through the setters: nullopt for the sign-in record, an empty text
            // for the password.
            settings.SetCachedUserLoginDetail(std::nullopt);
            settings.SetPassword(QString());
            TestSupport::Run(settings.FlushAsync());
        }
        // Read past Settings, straight from the store: a cleared value must leave no entry at all.
        // An entry holding an empty text would give a filled optional and fail here.
        QCOMPARE(TestSupport::Run(store->Read(QStringLiteral("login_detail"))), std::nullopt);
        QCOMPARE(TestSupport::Run(store->Read(QStringLiteral("AccountPassword"))), std::nullopt);

        // No clear-text copy anywhere: not in the settings, not in an insecure fallback file.
        for (const QString& folder :
             {dir.path(), QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)}) {
            QCOMPARE(FilesContaining(folder, "keyring-pass-8c0f"), QStringList());
            QCOMPARE(FilesContaining(folder, "keyring-bearer-5d1e"), QStringList());
        }
    }
};

// No window is needed, so a core application without a display is enough.
QTEST_GUILESS_MAIN(tst_KeyringProtectedStore)
#include "tst_KeyringProtectedStore.moc"
