// A context of a test's own: its services are built with its settings and kept in its own
// slots, apart from the application's.
#include "core/App.h"
#include "core/AppContext.h"
#include "core/Settings.h"
#include "services/LocalCacheService.h"
#include "services/LoginServices.h"
#include "services/PushNotificationsServices.h"
#include "services/UserServices.h"
#include "tests/support/PageTestBed.h"

#include <QTest>

class TestAppContext : public QObject
{
    Q_OBJECT

private slots:
    void servicesAreBuiltWithTheContextsSettings_data()
    {
        QTest::addColumn<QString>("region");
        QTest::newRow("AU") << QStringLiteral("AU");
        QTest::newRow("NZ") << QStringLiteral("NZ");
    }
    void servicesAreBuiltWithTheContextsSettings()
    {
        QFETCH(QString, region);
        PageTestBed bed(region);
        UserLoginDetail record;
        record.User = std::make_shared<OnlineUser>();
        record.LoginToken = LoginToken();
        bed.AppSettings().SetCachedUserLoginDetail(record);
        QCOMPARE(bed.Context().GetPushNotificationServices()->Region(), region);
        // Nothing was installed with the application object, and its slots stay empty.
        QVERIFY(!App::InstalledServices());
        QVERIFY_THROWS_EXCEPTION(InvalidOperationException, App::GetUserServices());
    }

    void eachContextHasItsOwnSlots()
    {
        PageTestBed first;
        PageTestBed second;
        const auto users = first.Context().GetUserServices();
        QCOMPARE(first.Context().GetUserServices(), users);
        QVERIFY(second.Context().GetUserServices() != users);
        // The sign-in service of a context shares that context's user service.
        QVERIFY(first.Context().GetLoginServices());
        QCOMPARE(first.Context().GetUserServices(), users);

        const auto cache = first.Context().GetLocalCacheService();
        first.Context().ReleaseServiceInstances();
        QVERIFY(first.Context().GetUserServices() != users);
        QCOMPARE(first.Context().GetLocalCacheService(), cache);
    }
};

QTEST_GUILESS_MAIN(TestAppContext)
#include "tst_AppContext.moc"
