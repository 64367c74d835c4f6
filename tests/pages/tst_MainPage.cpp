// The shell page's hand-over of notifications: which kind a notification is, which links
// are opened, and what the page does with a notification it is navigated to with.
#include "core/App.h"
#include "core/Settings.h"
#include "pages/MainPage.h"
#include "pages/PageTypes.h"
#include "platform/ui/FakeLauncher.h"
#include "platform/ui/Frame.h"
#include "tests/support/PageTestBed.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

UserLoginDetail Record()
{
    UserLoginDetail record;
    auto user = std::make_shared<OnlineUser>();
    user->SetUsername(QStringLiteral("teacher@harbourside.example"));
    user->SetDisplayName(QStringLiteral("Ms Harbour"));
    record.User = user;
    LoginToken token;
    token.access_token = QStringLiteral("token");
    record.LoginToken = token;
    return record;
}

std::shared_ptr<PushNotificationData> Notification(const QString& type, const QString& link)
{
    auto notification = std::make_shared<PushNotificationData>();
    notification->SetNotificationType(type);
    notification->SetLink(link);
    return notification;
}

QString NotificationJson(const QString& type, const QString& link)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("NotificationType"), type}, {QStringLiteral("Link"), link}})
            .toJson(QJsonDocument::Compact));
}

} // namespace

class TestMainPage : public QObject
{
    Q_OBJECT

private:
    FakeLauncher _launcher;
    // The page's settings and services: nothing of the application's own is used.
    PageTestBed _bed;

    MainPage* Navigate(Frame& frame, const QVariant& parameter, const QStringList& menu = {})
    {
        // The menu would be built while the page is shown; here it is given beforehand.
        PageRegistry::Register(&MainPage::staticMetaObject, [this, menu] {
            auto* page = new MainPage(_bed.Context());
            for (const QString& entry : menu)
                page->MainMenuItems().Add(entry);
            return page;
        });
        frame.Navigate(QString::fromLatin1(App::MAIN_PAGE), parameter);
        return qobject_cast<MainPage*>(frame.Content());
    }

private slots:
    void initTestCase() { _bed.AppSettings().SetCachedUserLoginDetail(Record()); }

    void init() { _launcher.Opened.clear(); }

    void kindOfNotification_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("kind");
        const int none = int(MainPage::NotificationKind::None);
        const int workspace = int(MainPage::NotificationKind::Workspace);
        const int commonry = int(MainPage::NotificationKind::Commonry);
        const int marketing = int(MainPage::NotificationKind::Marketing);
        QTest::newRow("workspace") << "WORKSPACE_ITEM_ADDED" << QString() << workspace;
        QTest::newRow("workspace in lower case") << "new workspace item" << QString() << workspace;
        QTest::newRow("commonry") << "COMMONRY" << QString() << commonry;
        QTest::newRow("workspace wins over commonry") << "COMMONRY_TO_WORKSPACE" << QString() << workspace;
        QTest::newRow("commonry wins over marketing") << "MarketingCommonry"
                                                      << "https://a.example/" << commonry;
        QTest::newRow("marketing") << "Marketing"
                                   << "https://a.example/" << marketing;
        QTest::newRow("marketing in capitals") << "MARKETING"
                                               << "https://a.example/" << marketing;
        QTest::newRow("marketing without link") << "Marketing" << QString() << none;
        QTest::newRow("marketing with empty link") << "Marketing" << QStringLiteral("") << none;
        QTest::newRow("other") << "Reminder"
                               << "https://a.example/" << none;
        QTest::newRow("no type") << QString() << QString() << none;
    }
    void kindOfNotification()
    {
        QFETCH(QString, type);
        QFETCH(QString, link);
        QFETCH(int, kind);
        QCOMPARE(int(MainPage::KindOf(type, link)), kind);
    }

    void openableLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://offers.example/spring?x=1" << true;
        QTest::newRow("http") << "http://offers.example/" << true;
        QTest::newRow("scheme in capitals") << "HTTPS://offers.example/" << true;
        QTest::newRow("mail") << "mailto:someone@example.org" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("custom scheme") << "pemberlux://open" << false;
        QTest::newRow("relative") << "/offers/spring" << false;
        QTest::newRow("no host") << "https://" << false;
        QTest::newRow("not an address") << "spring offer" << false;
    }
    void openableLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        QCOMPARE(MainPage::IsOpenableLink(link), opened);

        Frame frame;
        MainPage* page = Navigate(frame, {});
        QVERIFY(page);
        page->PushNotification_Click(Notification(QStringLiteral("Marketing"), link));
        if (opened) {
            QTRY_COMPARE(_launcher.Opened.size(), 1);
            QCOMPARE(_launcher.Opened[0], QUrl(link));
        } else {
            QTest::qWait(20);
            QCOMPARE(_launcher.Opened.size(), 0);
        }
    }

    void menuEntriesOfNotifications_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<QString>("selected");
        const QStringList menu{QStringLiteral("My library"), QStringLiteral("Commonry"),
                               QStringLiteral("Workspace")};
        QTest::newRow("workspace") << "WORKSPACE" << menu << "Workspace";
        QTest::newRow("commonry") << "COMMONRY" << menu << "Commonry";
        QTest::newRow("no workspace entry")
            << "WORKSPACE" << QStringList{QStringLiteral("My library")} << QString();
        QTest::newRow("other kind") << "Reminder" << menu << QString();
    }
    void menuEntriesOfNotifications()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, menu);
        QFETCH(QString, selected);
        Frame frame;
        MainPage* page = Navigate(frame, NotificationJson(type, {}), menu);
        QVERIFY(page);
        if (selected.isNull()) {
            QTest::qWait(20);
            QVERIFY(page->SelectedMainMenuItem().isNull());
        } else {
            QTRY_COMPARE(page->SelectedMainMenuItem(), selected);
        }
    }

    void plainNavigationSelectsTheFirstEntry()
    {
        Frame frame;
        MainPage* page =
            Navigate(frame, QString(), {QStringLiteral("My library"), QStringLiteral("Workspace")});
        QVERIFY(page);
        QCOMPARE(page->SelectedMainMenuItem(), QStringLiteral("My library"));
    }

    void parameterThatIsNoNotificationIsIgnored()
    {
        Frame frame;
        MainPage* page = Navigate(frame, QStringLiteral("{not json"), {QStringLiteral("Workspace")});
        QVERIFY(page);
        QTest::qWait(20);
        QVERIFY(page->SelectedMainMenuItem().isNull());
        QCOMPARE(_launcher.Opened.size(), 0);
    }

    void userNameAndCacheMode()
    {
        Frame frame;
        MainPage* page = Navigate(frame, {});
        QVERIFY(page);
        QCOMPARE(page->UserDisplayName(), QStringLiteral("Ms Harbour"));
        QCOMPARE(page->GetNavigationCacheMode(), NavigationCacheMode::Required);
    }

    void pageTypesAreRegisteredUnderTheNamesTheLaunchUses()
    {
        PageTypes::Register();
        QCOMPARE(PageRegistry::Find(QString::fromLatin1(App::LOGIN_PAGE))->className(), "LoginPage");
        QCOMPARE(PageRegistry::Find(QString::fromLatin1(App::MAIN_PAGE))->className(), "MainPage");
    }
};

QTEST_GUILESS_MAIN(TestMainPage)
#include "tst_MainPage.moc"
