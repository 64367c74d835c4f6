// Without a Secret Service (no session bus at all) the keychain store fails fast with a
// clear error, and the settings keep working for the session.
#include "core/Settings.h"
#include "platform/storage/KeychainProtectedStore.h"
#include "platform/storage/ProtectedStoreException.h"
#include "tests/support/TestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Each wait has a limit of 20000, so a store that hangs instead of failing does not block the run.
class tst_KeychainWithoutKeyring : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Make sure no bus of the machine's session is reached.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    void operationsFail()
    {
        KeychainProtectedStore store(QStringLiteral("Pemberlux test"));
        // Reading, writing and removing must each report the lack of a keyring through the same
        // exception type, so callers can handle one failure.
        QVERIFY_THROWS_EXCEPTION(ProtectedStoreException,
                                 TestSupport::Run(store.Read(QStringLiteral("AccountPassword")), 20000));
        QVERIFY_THROWS_EXCEPTION(
            ProtectedStoreException,
            TestSupport::Run(store.Write(QStringLiteral("AccountPassword"), QStringLiteral("x")), 20000));
        QVERIFY_THROWS_EXCEPTION(ProtectedStoreException,
                                 TestSupport::Run(store.Remove(QStringLiteral("AccountPassword")), 20000));
    }

    void settingsKeepWorking()
    {
        QTemporaryDir dir;
        LocalSettings container(dir.filePath(QStringLiteral("settings.json")));
        Settings settings(container, std::make_shared<KeychainProtectedStore>());
        // Expected warnings are announced before the call that logs them; QTest also fails the
        // test if an announced one never comes, so these lines check that the user's log names
        // each value that was lost.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not read \"AccountPassword\""));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No keyring is available"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not read \"login_detail\""));
        // Loading completes normally: the settings catch the store's failures and only note that
        // it is unavailable.
        TestSupport::Run(settings.LoadProtectedAsync(), 20000);
        QVERIFY(!settings.IsProtectedStoreAvailable());

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not keep \"AccountPassword\""));
        settings.SetRememberCredentials(true);
        settings.SetPassword(QStringLiteral("no-keyring-pass-3b7a"));
        // The failed write does not surface here either; flushing gives it time to end before the
        // files are searched.
        TestSupport::Run(settings.FlushAsync(), 20000);
        // The password is still served from memory for this session.
        QCOMPARE(settings.Password(), QStringLiteral("no-keyring-pass-3b7a"));

        // QtKeychain's insecure fallback would have written it to a settings file.
        for (const QString& folder :
             {dir.path(), QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)}) {
            // Hidden files and subfolders are included, as a fallback file could sit in either.
            QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                QVERIFY(file.open(QIODevice::ReadOnly));
                // The password is a distinctive string, so finding it in a file means that this
                // test's value was written there in plain text.
                QVERIFY2(!file.readAll().contains("no-keyring-pass-3b7a"), qPrintable(file.fileName()));
            }
        }
    }
};

QTEST_GUILESS_MAIN(tst_KeychainWithoutKeyring)
#include "tst_KeychainWithoutKeyring.moc"
